#!/usr/bin/python3
# Reads the desktop window's accessibility tree over the AT-SPI bus, as a screen
# reader does: walks the web document, and follows focus changes and live regions
# through the bus's events. Driven by the desktop test over stdin/stdout,
# one JSON command per line in, one JSON answer per line out:
#   {"cmd": "tree"}                      named controls, headings, live regions, dialogs
#   {"cmd": "focus", "after": N, "ms": T} the focused object once the focus count
#                                        passes N (or the current one after T ms)
#   {"cmd": "value"}                     the focused field's text
#   {"cmd": "announcements"}             what live regions signalled since the last call
#   {"cmd": "read", "heading": H}        the text of the block a heading starts
#   {"cmd": "dump"}                      the whole tree, one line a node (debugging)
# Runs under Debian's /usr/bin/python3 (python3-pyatspi).
import json
import os
import sys

import pyatspi
from gi.repository import GLib

DEBUG = bool(os.environ.get('A11Y_DEBUG'))
APP_NAME = sys.argv[1] if len(sys.argv) > 1 else 'ombrivel'

# Roles a person operates; each must carry a name.
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LINK, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_MENU_ITEM,
}

announcements = []
focus = {'count': 0, 'node': None, 'at': 0}
QUIET_US = 250000  # a move is over once the focus has not moved for this long
waiters = []


def attributes(acc):
    try:
        return dict(item.split(':', 1) for item in acc.getAttributes())
    except Exception:
        return {}


def text_of(acc, limit=400):
    try:
        t = acc.queryText()
        return t.getText(0, min(t.characterCount, limit))
    except Exception:
        return ''


def deep_text(acc, limit=600, depth=0):
    # The text a live region or dialog holds, children included (a paragraph's text
    # sits in the node itself; a list's in its items).
    out = text_of(acc, limit).replace('\ufffc', ' ').strip()
    if depth > 6 or len(out) >= limit:
        return out
    try:
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                part = deep_text(child, limit - len(out), depth + 1)
                if part and part not in out:
                    out = (out + ' ' + part).strip()
    except Exception:
        pass
    return out


def describe(acc):
    if acc is None:
        return None
    try:
        attrs = attributes(acc)
        states = acc.getState()
        return {
            'role': acc.getRoleName(),
            'name': acc.name or '',
            'tag': attrs.get('tag', ''),
            'id': attrs.get('id', ''),
            'level': attrs.get('level', ''),
            'live': attrs.get('live', ''),
            'editable': states.contains(pyatspi.STATE_EDITABLE),
            'expanded': states.contains(pyatspi.STATE_EXPANDED),
            'showing': states.contains(pyatspi.STATE_SHOWING),
        }
    except Exception as e:  # the object went away between the event and the question
        return {'role': 'gone', 'name': str(e)}


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def walk(acc, visit, depth=0):
    if acc is None or depth > 60:
        return
    try:
        visit(acc)
        for i in range(acc.childCount):
            walk(acc.getChildAtIndex(i), visit, depth + 1)
    except Exception:
        pass


def tree():
    app = application()
    if app is None:
        desktop = pyatspi.Registry.getDesktop(0)
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount) if desktop.getChildAtIndex(i)]
        return {'error': 'application not on the bus (there: %s)' % ', '.join(names)}
    found = {'controls': [], 'headings': [], 'live': [], 'dialogs': [], 'documents': [], 'labels': []}

    def visit(acc):
        role = acc.getRole()
        if role == pyatspi.ROLE_DOCUMENT_WEB:
            found['documents'].append(acc.name or '')
        if role in CONTROLS or (role == pyatspi.ROLE_TEXT and acc.getState().contains(pyatspi.STATE_EDITABLE)):
            found['controls'].append(describe(acc))
        elif role == pyatspi.ROLE_HEADING:
            d = describe(acc)
            d['text'] = deep_text(acc, 200)
            found['headings'].append(d)
        elif role == pyatspi.ROLE_LABEL and attributes(acc).get('toolkit') != 'WebKitGTK':
            # The window's own texts (a question drawn over the page), not the page's.
            found['labels'].append(acc.name or text_of(acc))
        elif role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FILE_CHOOSER):
            d = describe(acc)
            d['text'] = deep_text(acc, 600)
            found['dialogs'].append(d)
        attrs = attributes(acc)
        if attrs.get('live') in ('polite', 'assertive'):
            d = describe(acc)
            d['text'] = deep_text(acc, 600)
            found['live'].append(d)

    try:
        app.clearCache()
    except Exception:
        pass
    walk(app, visit)
    return found


def on_focus(event):
    if event.detail1 != 1:
        return
    focus['count'] += 1
    focus['at'] = GLib.get_monotonic_time()
    focus['acc'] = event.source
    focus['node'] = describe(event.source)
    if focus['node'] is not None:
        focus['node']['text'] = deep_text(event.source, 200) if focus['node'].get('role') != 'document web' else ''
    release()


def on_descendant(event):
    # Lists and tables (the file chooser's) move a focused row inside a focused widget.
    if isinstance(event.any_data, pyatspi.Accessible) and event.source.getState().contains(pyatspi.STATE_FOCUSED):
        focus['count'] += 1
        focus['at'] = GLib.get_monotonic_time()
        focus['node'] = describe(event.any_data)
        if focus['node'] is not None:
            focus['node']['text'] = deep_text(event.any_data, 200)
        release()


def on_change(event):
    # Debugging aid (A11Y_DEBUG=1): what the page signals as it changes.
    sys.stderr.write('event %s %r %s\n' % (event.type, event.any_data if isinstance(event.any_data, str) else '',
                                           attributes(event.source)))


def on_live(event):
    # What a screen reader speaks of a live region: a child added to it, or text
    # inserted into it.
    try:
        attrs = attributes(event.source)
        live = attrs.get('container-live') or attrs.get('live')
        if live not in ('polite', 'assertive'):
            return
        added = event.any_data if isinstance(event.any_data, str) else deep_text(event.any_data, 400)
        if added and added.strip():
            announcements.append({'live': live, 'text': added.strip()})
    except Exception:
        pass


def answer(value):
    sys.stdout.write(json.dumps(value, ensure_ascii=False) + '\n')
    sys.stdout.flush()


def release(force=False):
    global waiters
    keep = []
    for w in waiters:
        now = GLib.get_monotonic_time()
        if force or (focus['count'] > w['after'] and now - focus['at'] >= QUIET_US) or now >= w['until']:
            answer({'count': focus['count'], 'node': focus['node']})
        else:
            keep.append(w)
    waiters = keep


def tick():
    release()
    return True


def on_command(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        command = json.loads(line)
    except ValueError:
        answer({'error': 'bad command'})
        return True
    kind = command.get('cmd')
    if kind == 'tree':
        try:
            answer(tree())
        except Exception as e:
            answer({'error': str(e)})
    elif kind == 'focus':
        waiters.append({'after': int(command.get('after', -1)),
                        'until': GLib.get_monotonic_time() + 1000 * int(command.get('ms', 0))})
        release()
    elif kind == 'announcements':
        answer({'announcements': announcements[:]})
        announcements.clear()
    elif kind == 'dump':
        lines = []

        def visit(acc):
            depth = 0
            parent = acc
            while parent is not None and depth < 60:
                parent = parent.parent
                depth += 1
            lines.append('  ' * depth + '%s %r' % (acc.getRoleName(), (acc.name or text_of(acc, 80))[:80]))
        try:
            walk(application(), visit)
        except Exception as e:
            lines.append('error: %s' % e)
        answer({'lines': lines})
    elif kind == 'read':
        # What a screen reader reads from a heading down to the end of its block.
        found = []

        def visit(acc):
            if not found and acc.getRole() == pyatspi.ROLE_HEADING and (acc.name or '').startswith(command['heading']):
                found.append(acc)
        app = application()
        walk(app, visit)
        answer({'text': deep_text(found[0].parent, 4000) if found else None})
    elif kind == 'value':
        # The focused field's text as it stands now (a password reads as bullets).
        answer({'text': text_of(focus['acc'], 1000) if focus.get('acc') is not None else None})
    else:
        answer({'error': 'unknown command'})
    return True


# A page blocked in a question does not answer for its document; the walk goes on
# without it rather than wait the library's 25 s a call.
pyatspi.setTimeout(2000, 15000)
pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
pyatspi.Registry.registerEventListener(on_descendant, 'object:active-descendant-changed')
pyatspi.Registry.registerEventListener(on_live, 'object:children-changed:add', 'object:text-changed:insert')
if DEBUG:
    pyatspi.Registry.registerEventListener(on_change, 'object:text-changed:insert', 'object:children-changed:add')
GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_command)
GLib.timeout_add(50, tick)
answer({'ready': True})
pyatspi.Registry.start()
