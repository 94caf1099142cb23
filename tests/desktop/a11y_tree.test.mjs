// What a blind person's screen reader gets from the real desktop window: the window's
// accessibility tree read over the AT-SPI bus (a private session bus, its own
// accessibility bus and registry), keys sent as real X input (xdotool), nothing
// through WebDriver. Every button and field has a name, headings carry their levels,
// the status line (a polite live region) holds what each action did, the page's
// questions are dialogs the bus reads out, and a whole first visit is made with Tab,
// Enter and the arrow keys alone.
// Needs Debian's at-spi2-core, python3-pyatspi and xdotool (scripts/setup.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { binary, privateSessionBus } from './driver.mjs';
import { textPdf } from '../e2e/pdf_fixture.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const PASSWORD = 'un mot de passe';

// The processes of a process group still running (zombies left to init do not count).
function groupMembers(pgid) {
  const alive = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(fields[2]) === pgid && fields[0] !== 'Z') alive.push(`${entry} ${stat.slice(stat.indexOf('('), stat.lastIndexOf(')') + 1)}`);
  }
  return alive;
}

async function endGroup(child) {
  if (!child) return;
  const signal = (s) => { try { process.kill(-child.pid, s); } catch { /* already gone */ } };
  signal('SIGTERM');
  for (let i = 0; i < 50 && groupMembers(child.pid).length; ++i) await sleep(100);
  signal('SIGKILL');
  for (let i = 0; i < 20 && groupMembers(child.pid).length; ++i) await sleep(100);
}

// The pyatspi reader beside this file, one JSON command per line, answered in order.
class TreeReader {
  constructor(env) {
    this.child = spawn('/usr/bin/python3', [join(here, 'a11y_tree.py'), 'ombrivel'],
      { env, detached: true, stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.child.stderr.on('data', (c) => { this.stderr += c; });
    this.waiting = [];
    createInterface({ input: this.child.stdout }).on('line', (line) => this.waiting.shift()?.(JSON.parse(line)));
    this.ready = new Promise((resolve) => this.waiting.push(resolve));
  }

  ask(command) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the tree reader did not answer ' + JSON.stringify(command) +
        '\n' + this.stderr.slice(-2000))), 30000);
      this.waiting.push((answer) => { clearTimeout(timer); resolve(answer); });
      this.child.stdin.write(JSON.stringify(command) + '\n');
    });
  }
}

const describe = (node) => node ? `${node.role} « ${node.name || node.text || ''} »` : 'rien';

class ScreenReaderSession {
  // Fills `this` as it goes, so that close() ends whatever was started before a failure.
  async start() {
    const s = this;
    s.dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-a11y-data-'));
    s.home = mkdtempSync(join(tmpdir(), 'ombrivel-a11y-home-'));
    // The folder the file chooser opens on (GTK's startup-mode 'cwd'), holding the one
    // letter the person imports: choosing it takes arrows and Enter, no typed path.
    s.letters = join(s.home, 'courriers');
    mkdirSync(s.letters);
    writeFileSync(join(s.letters, 'notification.pdf'), textPdf([
      'MDPH du Rhone - Notification de decision',
      'La CDAPH a decide un refus de l allocation aux adultes handicapes.',
      'Vous pouvez former un recours dans un delai de deux mois.',
    ]));
    mkdirSync(join(s.home, 'config', 'glib-2.0', 'settings'), { recursive: true });
    writeFileSync(join(s.home, 'config', 'glib-2.0', 'settings', 'keyfile'),
      '[org/gtk/settings/file-chooser]\nstartup-mode=\'cwd\'\n');

    // The X server first: without it the program only says it has no display.
    try {
      execFileSync('xdotool', ['getdisplaygeometry'], { stdio: 'pipe' });
    } catch (e) {
      throw new Error(`no X server answers on DISPLAY=${process.env.DISPLAY}: ${e.stderr}`);
    }
    const { bus, address } = await privateSessionBus();
    s.bus = bus;
    const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address, GSETTINGS_BACKEND: 'keyfile',
      XDG_CONFIG_HOME: join(s.home, 'config'), XDG_DATA_HOME: join(s.home, 'data'), XDG_CACHE_HOME: join(s.home, 'cache') };
    // Either of these keeps GTK's bridge off the accessibility bus.
    delete env.NO_AT_BRIDGE;
    if (env.GTK_A11Y === 'none') delete env.GTK_A11Y;
    delete env.AT_SPI_BUS_ADDRESS;
    s.env = env;
    // The accessibility bus a desktop session starts; it starts the registry on its bus.
    s.launcher = spawn('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'],
      { env, detached: true, stdio: 'ignore' });
    // GTK looks for that bus once, at start: the program must not come before it.
    for (let i = 0; ; ++i) {
      const owned = execFileSync('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/',
        'org.freedesktop.DBus.NameHasOwner', 'string:org.a11y.Bus'], { env, encoding: 'utf8' });
      if (/boolean true/.test(owned)) break;
      if (i > 100) throw new Error('the accessibility bus did not start');
      await sleep(100);
    }
    // On a busy machine GTK was seen failing, now and then, to open the X display that
    // xdotool had just reached; the program then says so and ends at once. Such a start
    // is tried again, twice at most (any other failure shows in the checks below).
    for (let attempt = 1; ; ++attempt) {
      s.program = spawn(binary, ['--data-dir', s.dataDir, '--update-site', '127.0.0.1:9'],
        { env, cwd: s.letters, detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
      s.programLog = '';
      s.program.stderr.on('data', (c) => { s.programLog += c; });
      const ended = await Promise.race([new Promise((r) => s.program.once('exit', () => r(true))), sleep(3000).then(() => false)]);
      if (!ended || !/Aucun affichage graphique/.test(s.programLog) || attempt === 3) break;
      await sleep(1000);
    }
    s.reader = new TreeReader(env);
    await s.reader.ready;
    await s.waitTree((t) => t.documents.length > 0 && t.headings.some((h) => h.level === '2'), 'the first drawing', 30000);
    // Keys go to the window that has the X input focus; Xvfb has no window manager.
    let window = '';
    for (let i = 0; i < 50 && !window; ++i) {
      try {
        window = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(s.program.pid), '--name', 'Ombrivel'],
          { encoding: 'utf8' }).trim().split('\n')[0];
      } catch { await sleep(100); }
    }
    assert.ok(window, 'the window is on the X screen');
    s.window = window;
    execFileSync('xdotool', ['windowfocus', '--sync', window]);
    s.focusCount = (await s.reader.ask({ cmd: 'focus', after: -1, ms: 0 })).count;
  }

  tree() { return this.reader.ask({ cmd: 'tree' }); }

  async waitTree(check, label, timeout = 20000) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      last = await this.tree();
      if (!last.error && check(last)) return last;
      if (Date.now() > end) {
        if (process.env.OMBRIVEL_A11Y_DEBUG) {
          console.error((await this.reader.ask({ cmd: 'dump' })).lines.join('\n'));
          execFileSync('import', ['-window', 'root', join(tmpdir(), 'ombrivel-a11y-failure.png')]);
        }
        throw new Error(`timed out waiting for ${label}; headings: ${(last.headings || []).map((h) => h.text).join(' | ')}; ` +
          `dialogs: ${(last.dialogs || []).map((d) => d.name + ': ' + d.text).join(' | ')}; ` +
          `window texts: ${(last.labels || []).join(' | ')}; ${last.error || ''}; program: ${this.programLog.slice(-1500)}`);
      }
      await sleep(300);
    }
  }

  // One key as real X input; answers what the focus moved to (or where it stayed).
  async key(name, { settle = 1500 } = {}) {
    // Moves the page made by itself (focus put on a new screen's heading) are not this key's.
    this.focusCount = (await this.reader.ask({ cmd: 'focus', after: -1, ms: 0 })).count;
    execFileSync('xdotool', ['key', '--clearmodifiers', name]);
    const answer = await this.reader.ask({ cmd: 'focus', after: this.focusCount, ms: settle });
    this.focusCount = answer.count;
    return answer.node;
  }

  // Types into the focused field and reads it back: a loaded machine can drop a key
  // between xdotool and the window, so a short field is typed again.
  async type(text) {
    for (let i = 0; i < 3; ++i) {
      execFileSync('xdotool', ['type', '--delay', '60', text]);
      await sleep(300);
      const { text: value } = await this.reader.ask({ cmd: 'value' });
      if ([...(value ?? '')].length === [...text].length) return;
      execFileSync('xdotool', ['key', '--clearmodifiers', 'ctrl+a', 'BackSpace']);
    }
    throw new Error('the field did not take the typed text');
  }

  // Tab (or another moving key) until the focus is on what `wanted` accepts.
  async moveTo(wanted, label, { key = 'Tab', max = 60 } = {}) {
    const path = [];
    for (let i = 0; i < max; ++i) {
      const node = await this.key(key, { settle: 1000 });
      path.push(describe(node));
      if (node && wanted(node)) return node;
    }
    if (process.env.OMBRIVEL_A11Y_DEBUG) {
      execFileSync('import', ['-window', 'root', join(tmpdir(), 'ombrivel-a11y-failure.png')]);
      console.error('X focus:', execFileSync('xdotool', ['getwindowfocus', 'getwindowname'], { encoding: 'utf8' }), 'window', this.window);
    }
    throw new Error(`${label}: not reached with ${key} in ${max} presses; the focus went through: ${path.join(', ')}`);
  }

  // A window manager gives the focus to a window that opens (the file chooser); Xvfb
  // has none, so the test does it.
  async focusNewWindow() {
    let windows = [];
    for (let i = 0; i < 50; ++i) {
      try {
        windows = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(this.program.pid), '--name', ''],
          { encoding: 'utf8' }).trim().split('\n').filter((w) => w && w !== this.window);
      } catch { windows = []; }
      if (windows.length) break;
      await sleep(100);
    }
    assert.ok(windows.length, 'a new window is on the X screen');
    execFileSync('xdotool', ['windowfocus', '--sync', windows[windows.length - 1]]);
    return (await this.reader.ask({ cmd: 'focus', after: this.focusCount, ms: 1500 })).node;
  }

  async focused() { return (await this.reader.ask({ cmd: 'focus', after: -1, ms: 0 })).node; }

  async close() {
    if (process.env.OMBRIVEL_A11Y_DEBUG) console.error(this.reader?.stderr.split('\n').filter((l) => !/'main'|master-password/.test(l)).join('\n'));
    await endGroup(this.program);
    await endGroup(this.reader?.child);
    await endGroup(this.launcher);
    this.bus?.kill('SIGKILL');
    const left = [this.program, this.reader?.child, this.launcher].filter(Boolean).flatMap((c) => groupMembers(c.pid));
    if (this.dataDir) rmSync(this.dataDir, { recursive: true, force: true });
    if (this.home) rmSync(this.home, { recursive: true, force: true });
    return left;
  }
}

// What a screen reader would read out badly in one drawing: a control without a name,
// a heading without a level or text, a heading that skips a level on the way down.
function treeFaults(tree, where) {
  const faults = [];
  for (const c of tree.controls) {
    if (!c.name.trim()) faults.push(`${where} : ${c.role} sans nom (${c.tag}${c.id ? '#' + c.id : ''})`);
  }
  let previous = 0;
  for (const h of tree.headings) {
    const level = Number(h.level);
    if (!(level >= 1 && level <= 6)) faults.push(`${where} : titre « ${h.text} » sans niveau`);
    else if (previous && level > previous + 1) faults.push(`${where} : titre « ${h.text} » de niveau ${level} après un niveau ${previous}`);
    if (!h.text.trim() && !h.name.trim()) faults.push(`${where} : titre vide (${h.tag})`);
    if (level) previous = level;
  }
  if (tree.headings.filter((h) => h.level === '1').length !== 1) {
    faults.push(`${where} : ${tree.headings.filter((h) => h.level === '1').length} titres de niveau 1`);
  }
  return faults;
}

const named = (text) => (node) => node.name.startsWith(text) || (node.text || '').startsWith(text);
const headingNamed = (text) => (node) => node.role === 'heading' && named(text)(node);
const statusSays = (pattern) => (tree) => tree.live.some((r) => pattern.test(r.text));

test('a screen reader reads every drawing of a first visit, made with Tab, Enter and the arrows alone', async () => {
  let s;
  const faults = [];
  const check = (tree, where) => faults.push(...treeFaults(tree, where));
  try {
    s = new ScreenReaderSession();
    await s.start();
    check(await s.tree(), 'choix du profil');

    // Choose the role.
    await s.moveTo((n) => n.role === 'toggle button' && named('Particulier')(n), 'le bouton Particulier');
    await s.key('Return');
    let tree = await s.waitTree(statusSays(/Profil particulier/), 'the role announced in the status line');
    check(tree, 'création du coffre');

    // Create the vault: the password field is reached by Tab and named.
    await s.moveTo((n) => n.role === 'password text', 'le champ du mot de passe');
    assert.equal((await s.focused()).name, 'Mot de passe maître');
    await s.type(PASSWORD);
    await s.key('Return');
    tree = await s.waitTree(statusSays(/Coffre créé/), 'the vault announced as created');
    check(tree, 'accueil avec coffre');

    // Import a letter: the drop zone opens the window's file chooser; the letter is
    // the only file of the folder it opens on.
    await s.moveTo(named('Importer'), 'la navigation vers Importer');
    await s.key('Return');
    tree = await s.waitTree((t) => t.headings.some(headingNamed('Importer des documents')), 'the import screen');
    check(tree, 'import');
    await s.moveTo(named('Importer des fichiers'), 'la zone d\'import');
    await s.key('Return');
    await s.waitTree((t) => t.dialogs.some((d) => d.role === 'file chooser'), 'the file chooser');
    await s.focusNewWindow();
    await s.moveTo(named('notification.pdf'), 'le courrier dans le sélecteur de fichiers', { key: 'Down', max: 5 });
    await s.key('Return');
    // The question before any reading is a dialog a screen reader reads out and the
    // keyboard answers.
    tree = await s.waitTree((t) => t.dialogs.some((d) => /Autoriser l'analyse locale/.test(d.text)),
      'the consent question read out');
    assert.ok(tree.controls.some((c) => c.role === 'push button' && c.name === 'Annuler'), 'the question says Annuler');
    await s.focusNewWindow();
    await s.reader.ask({ cmd: 'announcements' });
    await s.key('Return');
    tree = await s.waitTree(statusSays(/1 document\(s\) importé\(s\)/), 'the import in the status line', 40000);
    check(tree, 'après import');
    // Spoken without the focus moving: the bus signalled the new message in the live region.
    // Its events reach the reader on their own time, possibly after the tree shows the
    // line: they are gathered for a while.
    const spoken = [];
    const said = () => spoken.some((a) => a.live === 'polite' && /1 document\(s\) importé\(s\)/.test(a.text));
    for (const end = Date.now() + 10000; !said() && Date.now() < end;) {
      spoken.push(...(await s.reader.ask({ cmd: 'announcements' })).announcements);
      if (!said()) await new Promise((r) => setTimeout(r, 250));
    }
    assert.ok(said(), `the import is signalled by the live region: ${JSON.stringify(spoken)}`);

    // Open the dossier and read the letter's explanation: its heading sits under the
    // panel's, and its text is in the tree.
    await s.moveTo((n) => n.role === 'push button' && n.name === 'Dossier intelligent', 'la navigation vers le dossier');
    await s.key('Return');
    tree = await s.waitTree((t) => t.headings.some(headingNamed('Lecture humaine des documents difficiles')),
      'the dossier screen', 30000);
    check(tree, 'dossier');
    const panel = tree.headings.findIndex(headingNamed('Lecture humaine des documents difficiles'));
    const letter = tree.headings[panel + 1];
    assert.ok(letter && Number(letter.level) === Number(tree.headings[panel].level) + 1,
      `the letter's explanation is a heading under its panel: ${JSON.stringify(tree.headings.slice(panel, panel + 2))}`);
    const reading = (await s.reader.ask({ cmd: 'read', heading: letter.name })).text;
    assert.match(reading ?? '', /Document : notification\.pdf/);
    assert.match(reading, /Ce que ce document veut dire : \S/);

    // Lock the vault from the vault screen.
    await s.moveTo((n) => n.role === 'push button' && n.name === 'Coffre local', 'la navigation vers le coffre');
    await s.key('Return');
    tree = await s.waitTree((t) => t.headings.some(headingNamed('Coffre-fort local')), 'the vault screen');
    check(tree, 'coffre');
    await s.moveTo((n) => n.role === 'push button' && n.name === 'Verrouiller', 'le bouton Verrouiller');
    await s.key('Return');
    tree = await s.waitTree((t) => t.controls.some((c) => c.role === 'password text') &&
      t.controls.some((c) => c.name.startsWith('Déverrouiller')), 'the locked window');
    check(tree, 'coffre verrouillé');
    assert.deepEqual(faults, []);
  } finally {
    const left = await s?.close();
    assert.deepEqual(left ?? [], [], 'every process the test started has ended');
  }
});
