// Page glue. It knows nothing of the dossier: it forwards clicks, field input and
// chosen files to the application, and applies what comes back (the new drawing,
// dialogs, downloads, timers, the chime, number animations).
(function () {
  'use strict';

  const root = document.getElementById('app');
  const busy = document.getElementById('busy');
  const chooser = document.getElementById('file-chooser');
  const meta = (name) => (document.querySelector('meta[name="' + name + '"]') || {}).content || '';
  const desktop = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ombrivel;
  const token = meta('ombrivel-token') || new URLSearchParams(location.search).get('token') || '';

  async function send(message) {
    const file = message.type === 'answer' && message.value && message.value.file;
    if (desktop) {
      if (file) message = { type: 'answer', value: await fileAnswer(message.value) };
      const reply = await desktop.postMessage(JSON.stringify(message));
      return JSON.parse(reply);
    }
    // A chosen file goes as its own bytes, its name and type in the address: a backup
    // of tens of megabytes is neither read into the page nor escaped into a message.
    const response = file
      ? await fetch('/bridge?' + new URLSearchParams({ answer: 'file', name: file.name, type: file.type }), {
        method: 'POST',
        headers: { 'Content-Type': 'application/octet-stream', 'X-Ombrivel-Token': token },
        body: file,
        cache: 'no-store',
      })
      : await fetch('/bridge', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Ombrivel-Token': token },
        body: JSON.stringify(message),
        cache: 'no-store',
      });
    if (!response.ok) throw new Error((await response.text()) || ('HTTP ' + response.status));
    return response.json();
  }

  // The answer to a file question as a message carries it: {name, type, size, text}.
  async function fileAnswer(chosen) {
    const file = chosen.file;
    return { name: file.name, type: file.type, size: file.size, text: await file.text() };
  }

  // Events run one after another, like a page's own event thread.
  let chain = Promise.resolve();
  let pending = 0;
  function post(message) {
    pending += 1;
    chain = chain.then(() => run(message)).catch((error) => {
      window.alert('Ombrivel ne répond pas. Détail : ' + (error && error.message ? error.message : error));
    }).finally(() => { pending -= 1; });
    return chain;
  }
  // True when no event is queued or running (used by the end-to-end tests).
  window.ombrivelIdle = () => pending === 0;
  // Resolves once every event posted so far has been applied (used by the benchmarks).
  window.ombrivelSettled = () => chain;

  async function run(message) {
    const timer = setTimeout(() => { busy.textContent = 'Traitement en cours…'; root.setAttribute('aria-busy', 'true'); }, 300);
    try {
      let step = await send(message);
      for (;;) {
        apply(step);
        if (!step.ask) break;
        const value = await answer(step.ask);
        step = await send({ type: 'answer', value: value });
      }
    } finally {
      clearTimeout(timer);
      busy.textContent = '';
      root.removeAttribute('aria-busy');
    }
  }

  function apply(step) {
    if (typeof step.html === 'string') {
      const next = document.createElement('div');
      next.id = 'app';
      next.innerHTML = step.html;
      window.morphdom(root, next, {
        onBeforeElUpdated(fromEl, toEl) {
          // The field being typed in keeps its own value, focus and caret.
          if (fromEl === document.activeElement && (fromEl.tagName === 'INPUT' || fromEl.tagName === 'TEXTAREA')) {
            return false;
          }
          // No isEqualNode shortcut: fields hold live values that their attributes
          // do not show, so an "equal" subtree may still need its values synced.
          return true;
        },
      });
    }
    if (Array.isArray(step.navLog)) window.__OMBRIVEL_NAV_LOGS__ = step.navLog.slice();
    (step.effects || []).forEach(applyEffect);
  }

  function answer(ask) {
    switch (ask.kind) {
      case 'alert': window.alert(ask.message); return Promise.resolve(true);
      case 'confirm': return Promise.resolve(window.confirm(ask.message));
      case 'prompt': {
        const value = ask.defaultValue || '';
        // A whole letter does not fit a one-line prompt: it gets a text area.
        if (value.length > 120 || value.includes('\n')) return promptLong(ask.message, value);
        return Promise.resolve(window.prompt(ask.message, value));
      }
      case 'file': return chooseFile(ask.accept || '');
      case 'readFile': return readBatchFile(ask.index);
      case 'clipboard': return writeClipboard(ask.text || '');
      // A long import shows where it is; the answer says whether to go on.
      case 'progress': return Promise.resolve(!cancelRequested);
      default: return Promise.resolve(null);
    }
  }

  // The page's own dialog for a long text: a resizable text area; Ctrl+Enter validates,
  // Escape cancels (null, as a cancelled prompt gives).
  function promptLong(message, value) {
    return new Promise((resolve) => {
      const dialog = document.createElement('dialog');
      dialog.className = 'long-prompt';
      dialog.setAttribute('aria-labelledby', 'long-prompt-label');
      const label = document.createElement('label');
      label.id = 'long-prompt-label';
      label.htmlFor = 'long-prompt-text';
      label.textContent = message;
      const area = document.createElement('textarea');
      area.id = 'long-prompt-text';
      area.rows = 14;
      area.value = value;
      const actions = document.createElement('div');
      actions.className = 'actions';
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'btn btn-primary';
      ok.textContent = 'Valider';
      const cancel = document.createElement('button');
      cancel.type = 'button';
      cancel.className = 'btn';
      cancel.textContent = 'Annuler';
      actions.append(ok, cancel);
      dialog.append(label, area, actions);
      document.body.appendChild(dialog);
      let answered = false;
      const finish = (result) => {
        if (answered) return;
        answered = true;
        dialog.close();
        dialog.remove();
        resolve(result);
      };
      ok.addEventListener('click', () => finish(area.value));
      cancel.addEventListener('click', () => finish(null));
      dialog.addEventListener('cancel', (event) => { event.preventDefault(); finish(null); });
      area.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) { event.preventDefault(); finish(area.value); }
      });
      dialog.showModal();
      area.focus();
      area.setSelectionRange(0, 0);
    });
  }

  function chooseFile(accept) {
    return new Promise((resolve) => {
      chooser.value = '';
      chooser.accept = accept;
      const done = () => {
        chooser.removeEventListener('change', done);
        chooser.removeEventListener('cancel', cancel);
        const file = chooser.files && chooser.files[0];
        // Read only as it is sent (see send).
        resolve(file ? { file: file } : null);
      };
      const cancel = () => {
        chooser.removeEventListener('change', done);
        chooser.removeEventListener('cancel', cancel);
        resolve(null);
      };
      chooser.addEventListener('change', done);
      chooser.addEventListener('cancel', cancel);
      chooser.click();
    });
  }

  // The asynchronous clipboard first; the older copy command where it is refused
  // (a page without a secure origin). The answer says whether the text is there.
  async function writeClipboard(text) {
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        await navigator.clipboard.writeText(text);
        return true;
      }
    } catch (e) { /* try the older way */ }
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try { copied = document.execCommand('copy'); } catch (e) { copied = false; }
    area.remove();
    return copied;
  }

  // Files dropped or chosen for a batch; the application asks for each one's bytes in
  // turn, so a refused file is never read.
  let batchFiles = [];
  async function readBatchFile(index) {
    const file = batchFiles[index];
    if (!file) return null;
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      let binary = '';
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(binary);
    } catch (e) {
      return null;
    }
  }
  // Set by the import's cancel button: the running import hears it at its next page
  // (the button's click cannot wait behind the import like other events).
  let cancelRequested = false;

  function postFiles(action, fileList) {
    const files = Array.from(fileList || []);
    if (!files.length) return;
    batchFiles = files;
    cancelRequested = false;
    post({ type: 'action', action: action, args: { files: files.map((f) => ({ name: f.name, type: f.type, size: f.size })) } });
  }

  // --- effects ---------------------------------------------------------------
  function applyEffect(effect) {
    switch (effect.type) {
      case 'classes':
        document.body.classList.toggle('high-contrast', !!effect.highContrast);
        document.body.classList.toggle('cognitive', !!effect.cognitive);
        document.body.classList.toggle('role-pro', effect.role === 'pro');
        document.body.classList.toggle('role-home', effect.role !== 'pro');
        break;
      case 'timer':
        setTimeout(() => post({ type: 'timer', id: effect.id, args: effect.args || {} }), effect.ms);
        break;
      case 'download': download(effect); break;
      case 'clipboard':
        if (navigator.clipboard) navigator.clipboard.writeText(effect.text).catch(() => {});
        break;
      // The desktop window prints through its own print operation (dialog and PDF).
      case 'print':
        if (desktop) desktop.postMessage(JSON.stringify({ type: 'print' })).catch(() => {});
        else window.print();
        break;
      case 'chime': chime(); break;
      case 'animateNumbers': animateNumbers(); break;
      case 'scroll': {
        const target = document.getElementById(effect.target);
        // People who ask for less motion get the jump without the glide.
        if (target) target.scrollIntoView({ behavior: lessMotion() ? 'auto' : 'smooth', block: effect.block || 'start' });
        break;
      }
      // One element redrawn alone (the live check's result while the person types).
      case 'replace': {
        const target = document.getElementById(effect.target);
        if (target) window.morphdom(target, effect.html);
        break;
      }
      case 'text': {
        const target = document.getElementById(effect.target);
        if (target) target.textContent = effect.text;
        break;
      }
      case 'focusSection': focusSection(); break;
      case 'focus': {
        const target = document.getElementById(effect.target);
        if (target) target.focus();
        break;
      }
      default: break;
    }
  }

  // The first heading of what is shown takes the focus (without a second scroll jump)
  // and comes into view: sighted, keyboard and screen-reader users land on the same place.
  function focusSection() {
    // A printable report takes the place of the whole area, the section's box included.
    const heading = document.querySelector('#section-main h1, #section-main h2')
      || document.querySelector('#section-area h1, #section-area h2') || document.querySelector('main h1, main h2');
    if (!heading) return;
    heading.setAttribute('tabindex', '-1');
    heading.focus({ preventScroll: true });
    heading.scrollIntoView({ block: 'start' });
  }

  function download(effect) {
    const blob = new Blob([effect.content], { type: effect.mediaType });
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = effect.fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  function chime() {
    try {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      const ctx = new Ctx();
      const gain = ctx.createGain();
      const t = ctx.currentTime;
      gain.gain.setValueAtTime(0.0001, t);
      gain.gain.exponentialRampToValueAtTime(0.03, t + 0.035);
      gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.42);
      gain.connect(ctx.destination);
      [523.25, 659.25, 783.99].forEach((freq, n) => {
        const osc = ctx.createOscillator();
        osc.type = 'sine';
        osc.frequency.value = freq;
        osc.connect(gain);
        osc.start(t + 0.075 * n);
        osc.stop(t + 0.075 * n + 0.24);
      });
    } catch (e) { /* no sound is fine */ }
  }

  function lessMotion() {
    return !!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
  }

  function animateNumbers() {
    // People who ask for less motion get the final figures at once (already in the markup).
    if (lessMotion()) return;
    root.querySelectorAll('[data-count-to]').forEach((el) => {
      if (el.dataset.counting) return;
      el.dataset.counting = '1';
      const from = Number(el.dataset.countFrom || 0);
      const to = Number(el.dataset.countTo);
      const duration = Number(el.dataset.countDuration || 1200);
      const suffix = el.dataset.countSuffix || '';
      const start = performance.now();
      const frame = (now) => {
        const t = Math.min(1, (now - start) / duration);
        const eased = 1 - Math.pow(1 - t, 3);
        el.textContent = Math.round(from + (to - from) * eased) + suffix;
        if (t < 1) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
  }

  // --- events ----------------------------------------------------------------
  function argsOf(el) {
    const args = {};
    Object.keys(el.dataset).forEach((key) => {
      if (key.startsWith('arg') && key.length > 3) args[key[3].toLowerCase() + key.slice(4)] = el.dataset[key];
    });
    return args;
  }

  document.addEventListener('click', (event) => {
    if (event.target.closest('.skip-link')) { event.preventDefault(); focusSection(); return; }
    const stop = event.target.closest('[data-cancel-import]');
    if (stop) {
      cancelRequested = true;
      stop.disabled = true;
      stop.textContent = 'Annulation en cours…';
      return;
    }
    const zone = event.target.closest('[data-drop]');
    if (zone && !event.target.matches('input[type=file]')) {
      const input = zone.querySelector('input[type=file][data-files]');
      if (input) { input.value = ''; input.click(); }
      return;
    }
    // A button that opens the hidden file input it names.
    const picker = event.target.closest('[data-pick]');
    if (picker) {
      const input = document.getElementById(picker.dataset.pick);
      if (input) { input.value = ''; input.click(); }
      return;
    }
    const el = event.target.closest('[data-action], [data-section]');
    if (!el || el.tagName === 'FORM') return;
    event.preventDefault();
    if (el.dataset.action) {
      const args = argsOf(el);
      // A button may carry the content of a text area with it (data-include="id").
      if (el.dataset.include) {
        const field = document.getElementById(el.dataset.include);
        args.text = field ? field.value : '';
      }
      post({ type: 'action', action: el.dataset.action, args: args });
    } else {
      post({ type: 'section', section: el.dataset.section, source: root.contains(el) ? 'bindEvents' : 'global' });
    }
  });

  document.addEventListener('submit', (event) => {
    const form = event.target.closest('form[data-action]');
    if (!form) return;
    event.preventDefault();
    const args = argsOf(form);
    form.querySelectorAll('[data-secret]').forEach((input) => {
      args[input.dataset.secret] = input.value;
      input.value = '';
    });
    post({ type: 'action', action: form.dataset.action, args: args });
  });

  document.addEventListener('keydown', (event) => {
    // Ctrl+L: "Verrouiller", from any screen (not while a dialog waits for its answer).
    if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && (event.key === 'l' || event.key === 'L')) {
      event.preventDefault();
      if (!document.querySelector('dialog[open]')) post({ type: 'action', action: 'lockVault', args: {} });
      return;
    }
    const zone = event.target.closest && event.target.closest('[data-drop]');
    if (zone && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      const input = zone.querySelector('input[type=file][data-files]');
      if (input) { input.value = ''; input.click(); }
    }
  });
  // A file dropped outside the zone must not replace the page with the file itself.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    const zone = event.target.closest && event.target.closest('[data-drop]');
    if (zone) zone.classList.add('dragover');
  });
  document.addEventListener('dragleave', (event) => {
    const zone = event.target.closest && event.target.closest('[data-drop]');
    if (zone) zone.classList.remove('dragover');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const zone = event.target.closest && event.target.closest('[data-drop]');
    if (!zone) return;
    zone.classList.remove('dragover');
    postFiles(zone.dataset.drop, event.dataTransfer && event.dataTransfer.files);
  });

  function fieldEvent(kind) {
    return (event) => {
      const el = event.target;
      if (kind === 'change' && el.dataset && el.dataset.files) { postFiles(el.dataset.files, el.files); return; }
      if (!el.dataset || !el.dataset.field || (el.dataset.on || 'change') !== kind) return;
      const value = el.type === 'checkbox' ? String(el.checked) : el.value;
      post({ type: 'input', field: el.dataset.field, value: value });
    };
  }
  document.addEventListener('input', fieldEvent('input'));
  document.addEventListener('change', fieldEvent('change'));

  // --- the automatic lock -------------------------------------------------------
  // The application keeps the time and locks by itself; the page only tells it that
  // the person is there (input that sends no event of its own), at most once a second,
  // and asks now and then for a drawing it has not seen (the locked screen).
  let lastActivity = 0;
  let lastPointer = '';
  function activity() {
    const now = Date.now();
    if (now - lastActivity < 1000) return;
    lastActivity = now;
    send({ type: 'activity' }).catch(() => {});
  }
  ['keydown', 'pointerdown', 'wheel', 'touchstart'].forEach((type) => {
    document.addEventListener(type, activity, { capture: true, passive: true });
  });
  // A redrawing under a mouse that stays still may report a move: only a real one counts.
  document.addEventListener('pointermove', (event) => {
    const at = event.screenX + ',' + event.screenY;
    if (at === lastPointer) return;
    lastPointer = at;
    activity();
  }, { capture: true, passive: true });
  let tickQueued = false;
  setInterval(() => {
    if (tickQueued) return;
    tickQueued = true;
    // In line with the events, so a drawing never lands on top of a newer one.
    chain = chain.then(async () => {
      try { apply(await send({ type: 'tick' })); } catch (e) { /* the next tick tries again */ }
    }).finally(() => { tickQueued = false; });
  }, 1000);

  // --- page hooks --------------------------------------------------------------
  window.ombrivelSwitchSection = (section) => post({ type: 'section', section: String(section), source: 'hook' });
  window.ombrivelOpenRightsPack = (pack) => post({ type: 'action', action: 'openRightsPack', args: { pack: String(pack) } });
  window.ombrivelNavDebug = () => (window.__OMBRIVEL_NAV_LOGS__ || []).slice();
  // The desktop shell calls this when it has an event of its own for the application (a
  // file opened with the program); the event itself travels from the shell, not the page.
  if (desktop) window.ombrivelHostEvent = () => post({ type: 'host' });
  if (desktop || meta('ombrivel-host') === '1') {
    window.ombrivelHost = {
      invoke: async (command, args) => {
        const reply = await send({ type: 'invoke', command: command, args: args === undefined ? {} : args });
        if (!reply.ok) throw reply.error;
        return reply.value;
      },
    };
  }

  // Where the page is served from, for the pairing record (nothing under the desktop's
  // own ombrivel:// scheme, which no phone can reach).
  const web = location.protocol === 'http:' || location.protocol === 'https:';
  // Lets the desktop shell know the first drawing is on screen (start-up timing, and the
  // files given on the command line wait for it): a page served with the drawing in it
  // says so at once, any other once its start is answered.
  const drawn = () => { if (desktop) desktop.postMessage(JSON.stringify({ type: 'drawn' })).catch(() => {}); };
  const servedDrawn = root.hasAttribute('data-drawn');
  if (servedDrawn) drawn();
  post({ type: 'start', pageHost: web ? location.hostname : '', pagePort: web ? Number(location.port) || 0 : 0 }).then(() => {
    if (!servedDrawn) drawn();
  });
})();
