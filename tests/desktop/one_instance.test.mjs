// A second launch of the window on a data directory that a window already has open
// must not open a second vault beside it: with a session bus it is handed to the first
// window, which comes to the front; without one, the directory's lock turns it away.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow, binary, privateSessionBus } from './driver.mjs';
import { X11 } from './x11.mjs';

const TITLE = 'Ombrivel Desktop';
const busy = (dir) => `Ce dossier Ombrivel est déjà ouvert dans une autre fenêtre (données : ${dir}). ` +
  'Fermez-la avant d\'en ouvrir une autre.';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(check, label, timeout = 30000) {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('timed out waiting for ' + label);
    await sleep(100);
  }
}

// The program started as a person would start it, with its output kept.
function start(args, env) {
  const child = spawn(binary, args, { stdio: ['ignore', 'pipe', 'pipe'], env });
  const run = { child, pid: child.pid, stdout: '', stderr: '', code: undefined };
  child.stdout.on('data', (c) => { run.stdout += c; });
  child.stderr.on('data', (c) => { run.stderr += c; });
  run.exited = new Promise((r) => child.on('exit', (code, signal) => { run.code = code ?? signal; r(run.code); }));
  run.stop = () => { if (run.code === undefined) child.kill('SIGKILL'); return run.exited; };
  return run;
}

async function titled(x, title) { return (await x.windows()).filter((w) => w.title === title); }

test('without a session bus, a second window on the same data directory says why and exits; the first stays', async () => {
  // An address where no bus answers: GLib then lets every launch run on its own.
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/ombrivel-test-bus' };
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-once-'));
  const x = await X11.connect();
  let window;
  let second;
  let serve;
  try {
    window = await DesktopWindow.launch({ dataDir, env });
    second = start(['--data-dir', dataDir], env);
    // The line and its end may come in two writes.
    await until(() => second.stderr.includes(busy(dataDir) + '\n') || second.code !== undefined, 'the refusal');
    assert.ok(second.stderr.includes(busy(dataDir) + '\n'), second.stderr);

    // What it shows is the message, never a second application window; closing the
    // message ends it.
    let shown = [];
    await until(async () => (shown = (await x.windows()).filter((w) => w.pid === second.pid)).length > 0,
      'the message window');
    assert.deepEqual(shown.filter((w) => w.title === TITLE), []);
    for (const w of shown) await x.close(w.id);
    await Promise.race([second.exited, sleep(15000)]);
    assert.equal(second.code, 1, second.stderr);

    assert.equal((await titled(x, TITLE)).length, 1);
    assert.ok(await window.script('return !!document.querySelector(".shell") && window.ombrivelIdle()'));
    // The window holds the directory for itself: the browser mode is kept out too.
    serve = start(['serve', '--port', '0', '--data-dir', dataDir], env);
    await Promise.race([serve.exited, sleep(15000)]);
    assert.equal(serve.code, 1, serve.stdout + serve.stderr);
    assert.equal(serve.stderr, busy(dataDir) + '\n');
  } finally {
    await second?.stop();
    await serve?.stop();
    await window?.close();
    x.end();
    rmSync(dataDir, { recursive: true, force: true });
  }
});

test('with a session bus, a second window on the same data directory brings the first to the front and exits 0', async () => {
  const { bus, address } = await privateSessionBus();
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address };
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-once-'));
  const x = await X11.connect();
  let window;
  let other;
  let second;
  try {
    window = await DesktopWindow.launch({ dataDir, env });
    const [first] = await titled(x, TITLE);
    assert.ok(first, 'the first window is shown');
    // Something else in front of it, as another program's window would be.
    const cover = await x.cover(1280, 900);
    const above = async (a, b) => { const ids = (await x.windows()).map((w) => w.id); return ids.indexOf(a) > ids.indexOf(b); };
    assert.ok(await above(cover, first.id));

    second = start(['--data-dir', dataDir], env);
    await Promise.race([second.exited, sleep(15000)]);
    assert.equal(second.code, 0, second.stderr);
    assert.ok(!second.stderr.includes('déjà ouvert'), second.stderr);
    await until(() => above(first.id, cover), 'the first window in front', 10000);
    assert.equal((await titled(x, TITLE)).length, 1);
    assert.ok(await window.script('return !!document.querySelector(".shell") && window.ombrivelIdle()'));

    // Another data directory is another application: its window opens beside.
    other = await DesktopWindow.launch({ env });
    assert.equal((await titled(x, TITLE)).length, 2);
  } finally {
    await second?.stop();
    await other?.close();
    await window?.close();
    x.end();
    bus.kill('SIGTERM');
    rmSync(dataDir, { recursive: true, force: true });
  }
});
