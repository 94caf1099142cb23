// A settings file that was emptied (a full disk, a copy cut short) must be reported by
// the window itself, to someone who started it from a menu, and left as it was, never
// taken for a first launch that offers to create a new vault over it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary } from './driver.mjs';
import { X11 } from './x11.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test('an empty settings file: the window says it is damaged, opens nothing and leaves the file', async () => {
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-damaged-'));
  const settings = join(dataDir, 'settings.sqlite3');
  writeFileSync(settings, '');
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/ombrivel-test-bus' };
  const x = await X11.connect();
  const child = spawn(binary, ['--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'pipe'], env });
  let stderr = '';
  child.stderr.on('data', (c) => { stderr += c; });
  const exited = new Promise((r) => child.on('exit', (code) => r(code)));
  try {
    let shown = [];
    const end = Date.now() + 30000;
    while ((shown = (await x.windows()).filter((w) => w.pid === child.pid)).length === 0) {
      if (Date.now() > end) throw new Error('no message window; stderr: ' + stderr);
      await sleep(100);
    }
    assert.deepEqual(shown.filter((w) => w.title === 'Ombrivel Desktop'), [], 'no application window');
    assert.match(stderr, /le fichier des réglages est vide, il a été endommagé/);
    for (const w of shown) await x.close(w.id);
    assert.equal(await Promise.race([exited, sleep(15000).then(() => 'still running')]), 1);
    assert.equal(statSync(settings).size, 0);
  } finally {
    child.kill('SIGKILL');
    x.end();
    rmSync(dataDir, { recursive: true, force: true });
  }
});
