// One `ombrivel serve` per data directory: a second one on the same directory would
// keep its own vault in memory and its saves would erase the first one's imports.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, binary } from './harness.mjs';

// Runs the program to its end (or kills it after `timeout` ms, which then fails the
// caller's exit-code check).
function run(args, { input = '', timeout = 15000 } = {}) {
  return new Promise((resolve) => {
    const child = spawn(binary, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    child.stdin.end(input);
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (c) => { stdout += c; });
    child.stderr.on('data', (c) => { stderr += c; });
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.on('exit', (code, signal) => { clearTimeout(timer); resolve({ code, signal, stdout, stderr }); });
  });
}

test('a second serve on the same data directory is refused; the first keeps answering', async () => {
  const root = mkdtempSync(join(tmpdir(), 'ombrivel-one-instance-'));
  const dataDir = join(root, 'données');
  symlinkSync(dataDir, join(root, 'lien'));
  const first = await startServer({ dataDir });
  let other;
  try {
    for (const dir of [dataDir, join(root, 'lien')]) {
      const second = await run(['serve', '--port', '0', '--data-dir', dir]);
      assert.equal(second.code, 1, `second serve on ${dir}: ${second.signal ?? ''} ${second.stderr}`);
      assert.equal(second.stderr, `Ce dossier Ombrivel est déjà ouvert dans une autre fenêtre (données : ${dir}). ` +
        'Fermez-la avant d\'en ouvrir une autre.\n');
      assert.equal(second.stdout, '', 'no address printed: no port was bound');
    }
    const page = await fetch(first.url);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /<html/i);

    // The engine command never opens the data directory, so it is not kept out.
    const engine = await run(['engine', 'slugify', '--data-dir', dataDir], { input: '{"text":"Notification MDPH"}' });
    assert.equal(engine.code, 0, engine.stderr);

    other = await startServer({ dataDir: join(root, 'autre') });
    assert.equal((await fetch(other.url)).status, 200);

    // Once the first has ended, its directory opens again.
    await first.stop();
    const again = await startServer({ dataDir });
    await again.stop();
  } finally {
    await other?.stop();
    await first.stop();
    rmSync(root, { recursive: true, force: true });
  }
});
