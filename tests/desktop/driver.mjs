// Drives the real desktop window (GTK + WebKitGTK) through WebKitWebDriver, the
// WebDriver service that ships with WebKitGTK. The program runs with --automation so
// the driver may take its one window; clicks and typing arrive as real input events,
// and a chosen file goes through WebKit's own file-chooser path.
// Meant to run under an X server (xvfb-run); screenshots are of the whole screen.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const binary = process.env.OMBRIVEL_BINARY || join(root, 'build', 'ombrivel');
export const artifacts = join(root, 'test-results', 'desktop');
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class DesktopWindow {
  // `env`: the environment of the driver, which the program inherits.
  // `args`: more program arguments (test-only options such as --print-to-file).
  static async launch({ dataDir, env = process.env, args = [] } = {}) {
    const port = await freePort();
    // Its own process group, so that closing ends the driver and the program it started
    // even when the session could not be closed politely.
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'], detached: true, env });
    let driverLog = '';
    driver.stderr.on('data', (c) => { driverLog += c; });
    const w = new DesktopWindow(`http://127.0.0.1:${port}`, driver);
    w.dataDir = dataDir || mkdtempSync(join(tmpdir(), 'ombrivel-desktop-'));
    w.ownsData = !dataDir;
    for (let i = 0; ; ++i) {
      try { await fetch(`${w.base}/status`); break; } catch (e) {
        if (i > 100) throw new Error('WebKitWebDriver did not start: ' + driverLog);
        await sleep(100);
      }
    }
    const session = await w.call('POST', '/session', {
      // Dialogs stay open until answerDialog sees them (the default would dismiss them).
      capabilities: { alwaysMatch: { unhandledPromptBehavior: 'ignore', 'webkitgtk:browserOptions': {
        // The update check points at a closed local port: these tests never reach the maker's site.
        binary, args: ['--automation', '--data-dir', w.dataDir, '--update-site', '127.0.0.1:9', ...args] } } },
    });
    w.session = `/session/${session.sessionId}`;
    await w.waitFor(() => w.script('return !!document.querySelector(".shell") && !!window.ombrivelIdle'));
    return w;
  }

  constructor(base, driver) { this.base = base; this.driver = driver; this.dialogs = []; this.answers = []; }

  async call(method, path, body) {
    if (process.env.OMBRIVEL_DESKTOP_DEBUG) console.error(method, path, JSON.stringify(body ?? '').slice(0, 120));
    const response = await fetch(this.base + path, {
      method, headers: { 'content-type': 'application/json' }, body: body ? JSON.stringify(body) : undefined,
      signal: AbortSignal.timeout(120000),  // a stuck window fails the test instead of hanging it
    });
    const json = await response.json();
    if (!response.ok) {
      const error = new Error(`${method} ${path}: ${json.value?.error} ${json.value?.message || ''}`);
      error.code = json.value?.error;
      throw error;
    }
    return json.value;
  }

  cmd(method, path, body) { return this.call(method, this.session + path, body); }
  script(source, ...args) { return this.cmd('POST', '/execute/sync', { script: source, args }); }

  async waitFor(check, { timeout = 30000, label = 'condition' } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.answerDialog()) continue;
      if (await check().catch(() => false)) return;
      if (Date.now() > end) throw new Error('timed out waiting for ' + label);
      await sleep(100);
    }
  }

  // Answers the page's dialogs in order: `answers` holds true (accept), false (dismiss)
  // or a text (typed into a prompt, then accepted); with none left, dialogs are accepted.
  async answerDialog() {
    let text;
    try { text = await this.cmd('GET', '/alert/text'); } catch (e) {
      if (e.code === 'no such alert') return false;
      throw e;
    }
    this.dialogs.push(text);
    const answer = this.answers.length ? this.answers.shift() : true;
    if (typeof answer === 'string') await this.cmd('POST', '/alert/text', { text: answer });
    await this.cmd('POST', answer === false ? '/alert/dismiss' : '/alert/accept', {});
    return true;
  }

  // Waits until the application has no event in flight, answering dialogs meanwhile.
  async settle({ timeout = 60000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.answerDialog()) continue;
      try {
        if (await this.script('return window.ombrivelIdle()')) return;
      } catch (e) {
        if (e.code !== 'unexpected alert open') throw e;
        continue;
      }
      if (Date.now() > end) throw new Error('the application did not settle');
      await sleep(100);
    }
  }

  // The first element matching `selector` whose text starts with `text` (or the first
  // match when no text is given).
  async find(selector, text = '') {
    let element = null;
    await this.waitFor(async () => {
      element = await this.script(
        'const [sel, text] = arguments; return [...document.querySelectorAll(sel)]' +
        '.find((e) => e.textContent.trim().replace(/\\s+/g, " ").startsWith(text)) || null', selector, text);
      return element !== null;
    }, { label: `${selector} "${text}"` });
    return element[ELEMENT];
  }

  async click(selector, text = '') {
    const id = await this.find(selector, text);
    await this.cmd('POST', `/element/${id}/click`, {});
    await this.settle();
  }

  async type(selector, value) {
    const id = await this.find(selector);
    await this.cmd('POST', `/element/${id}/clear`, {});
    await this.cmd('POST', `/element/${id}/value`, { text: value });
  }

  // Chooses files in a file input, as the chooser would hand them to the page.
  async chooseFiles(selector, paths) {
    const id = await this.find(selector);
    await this.cmd('POST', `/element/${id}/value`, { text: paths.join('\n') });
  }

  text() { return this.script('return document.body.innerText'); }

  async section(name) {
    await this.script('window.ombrivelSwitchSection(arguments[0])', name);
    await this.settle();
  }

  // A picture of the window as a person sees it, taken from the X screen.
  async screenshot(name) {
    const file = join(artifacts, name + '.png');
    mkdirSync(artifacts, { recursive: true });
    await this.capture(file);
    return file;
  }

  // The window scrolled from `selector` to the end of the page, one screen at a time,
  // the pictures put end to end.
  async screenshotScrolled(name, selector) {
    mkdirSync(artifacts, { recursive: true });
    const view = await this.script(
      'document.querySelector(arguments[0]).scrollIntoView({block: "start"});' +
      'return {y: Math.round(scrollY), height: innerHeight, end: document.documentElement.scrollHeight}', selector);
    const parts = [];
    let pictured = view.y;  // page offset down to which the pictures already reach
    for (let i = 0; i < 40; ++i) {
      const y = await this.script('return Math.round(scrollY)');
      const file = join(artifacts, `${name}.part${i}.png`);
      await this.capture(file, Math.max(0, pictured - y));  // a last, shorter step overlaps
      parts.push(file);
      pictured = y + view.height;
      if (pictured >= view.end) break;
      await this.script('scrollBy(0, innerHeight)');
    }
    const file = join(artifacts, name + '.png');
    execFileSync('convert', [...parts, '-append', file]);
    parts.forEach((p) => rmSync(p, { force: true }));
    return file;
  }

  // The window's area of the screen (less `skipTop` rows) into a PNG file.
  async capture(file, skipTop = 0) {
    // Two animation frames, so the window shows the drawing the page already holds.
    await this.cmd('POST', '/execute/async', {
      script: 'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)))', args: [] });
    const r = await this.cmd('GET', '/window/rect');
    const crop = `${r.width}x${r.height - skipTop}+${r.x}+${r.y + skipTop}`;
    execFileSync('import', ['-window', 'root', '-crop', crop, '+repage', file]);
  }

  async close() {
    try { if (this.session) await this.cmd('DELETE', ''); } catch { /* the window may be gone already */ }
    this.session = null;
    const group = (signal) => { try { process.kill(-this.driver.pid, signal); } catch { /* already gone */ } };
    // The program may outlive its session; a program left running would keep this
    // test process alive through the output it inherited.
    group('SIGTERM');
    const exited = new Promise((r) => (this.driver.exitCode !== null || this.driver.signalCode !== null ? r() : this.driver.once('exit', r)));
    await Promise.race([exited, sleep(5000)]);
    group('SIGKILL');
    this.driver.stderr.destroy();
    if (this.ownsData) rmSync(this.dataDir, { recursive: true, force: true });
  }
}

// A session bus of the test's own (dbus-daemon), so that GLib's one-instance hand-over
// is tried without touching the person's session. Its address, or a failure within
// ten seconds rather than a wait without end.
export async function privateSessionBus() {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('dbus-daemon gave no address within 10 s')), 10000);
    bus.stdout.on('data', (c) => { out += c; if (out.includes('\n')) { clearTimeout(timer); resolve(out.trim()); } });
    bus.on('error', (e) => { clearTimeout(timer); reject(e); });
    bus.on('exit', (code) => { clearTimeout(timer); reject(new Error('dbus-daemon exited ' + code)); });
  });
  return { bus, address };
}
