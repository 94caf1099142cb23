// In the real desktop window: a copy of the application in a temporary folder updates
// itself from a local HTTPS site standing in for the maker's (test CA and signing key
// made here), restarts into the new build and says so; a mis-signed build is refused
// and the copy stays as it was. The vault opens afterwards in both cases. Installed by
// the package manager (OMBRIVEL_BINARY=/usr/bin/ombrivel, as scripts/package_check.sh
// runs it), the window leaves even a well-signed build to the package manager.
//
// The window is started by the test and the WebDriver attaches to it (--target), so a
// new driver can attach again to the same process once it has restarted itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, chmodSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, readlinkSync, writeFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { DesktopWindow, binary, root } from './driver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const support = join(root, 'tests', 'unit', 'support');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

// The local site: a test CA, a certificate for 127.0.0.1, and the update server.
async function startSite(dir) {
  execFileSync(join(support, 'make_test_ca.sh'), [dir]);
  mkdirSync(join(dir, 'root', 'ombrivel-desktop', 'lab'), { recursive: true });
  const log = join(dir, 'requests.log');
  const child = spawn('python3', ['-u', join(support, 'update_server.py'), '--root', join(dir, 'root'),
    '--cert', join(dir, 'server.pem'), '--key', join(dir, 'server.key'), '--log', log], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve) => child.stdout.once('data', (d) => resolve(Number(String(d).trim()))));
  // The paths asked for so far, one a line.
  const requests = () => { try { return readFileSync(log, 'utf8'); } catch { return ''; } };
  return { child, port, host: `127.0.0.1:${port}`, root: join(dir, 'root'), ca: join(dir, 'ca.pem'), requests };
}

// A throw-away Ed25519 key: the private half in `dir`, the public one as base64 of its 32 bytes.
function makeKey(dir) {
  const key = join(dir, 'signing.pem');
  execFileSync('openssl', ['genpkey', '-algorithm', 'ed25519', '-out', key]);
  const der = execFileSync('openssl', ['pkey', '-in', key, '-pubout', '-outform', 'DER']);
  return { key, publicKey: der.subarray(der.length - 32).toString('base64') };
}

function sign(key, file) {
  return execFileSync('openssl', ['pkeyutl', '-sign', '-inkey', key, '-rawin', '-in', file]).toString('base64');
}

// The same program with its version text raised: a newer build, as far as any check can tell.
function newerBuild(from, to) {
  const bytes = readFileSync(from);
  const old = Buffer.from('0.1.159-lab'), next = Buffer.from('0.1.160-lab');
  let at = 0, count = 0;
  while ((at = bytes.indexOf(old, at)) !== -1) { next.copy(bytes, at); at += old.length; ++count; }
  assert.ok(count > 0);
  writeFileSync(to, bytes);
}

function publish(site, { file, signedFile, key, version }) {
  const size = readFileSync(file).length;
  const manifest = { version, notes: 'Build de test signé.', date: '2026-07-01', platforms: {
    'linux-x86_64': { url: `https://${site.host}/build.bin`, size, signature: sign(key, signedFile) } } };
  copyFileSync(file, join(site.root, 'build.bin'));
  writeFileSync(join(site.root, 'ombrivel-desktop', 'lab', 'latest.json'), JSON.stringify(manifest));
}

// Starts the copy at `exe` with a remote-inspection port, and attaches a driver to it.
async function launch(exe, args, inspectorPort) {
  const app = spawn(exe, ['--automation', ...args], {
    env: { ...process.env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}` }, stdio: ['ignore', 'ignore', 'inherit'] });
  return { app, window: await attach(inspectorPort) };
}

async function attach(inspectorPort) {
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`, `--target=127.0.0.1:${inspectorPort}`],
      { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    const w = new DesktopWindow(`http://127.0.0.1:${port}`, driver);
    w.dataDir = null;
    w.ownsData = false;
    try {
      for (let i = 0; ; ++i) {
        try { await fetch(`${w.base}/status`); break; } catch (e) { if (i > 100) throw e; await sleep(100); }
      }
      const session = await w.call('POST', '/session', {
        capabilities: { alwaysMatch: { unhandledPromptBehavior: 'ignore', 'webkitgtk:browserOptions': {} } } });
      w.session = `/session/${session.sessionId}`;
      await w.waitFor(() => w.script('return !!document.querySelector(".shell") && !!window.ombrivelIdle'));
      return w;
    } catch (e) {
      await w.close();
      if (attempt > 40) throw e;
      await sleep(500);
    }
  }
}

const version = (exe) => execFileSync(exe, ['--version']).toString().trim();

async function openUpdates(window) {
  await window.section('updates');
  return window.script('return document.querySelector("#update-state").innerText');
}

for (const signedRight of [true, false]) {
  test(signedRight ? 'the window updates itself to a signed newer build and restarts into it'
                   : 'a mis-signed build is refused and the window keeps its version', async () => {
    const work = mkdtempSync(join(tmpdir(), 'ombrivel-update-'));
    const site = await startSite(work);
    const { key, publicKey } = makeKey(work);
    mkdirSync(join(work, 'app'));
    const exe = join(work, 'app', 'ombrivel');
    copyFileSync(binary, exe);
    chmodSync(exe, 0o755);
    const next = join(work, 'next.bin');
    newerBuild(binary, next);
    const args = ['--data-dir', join(work, 'data'), '--update-site', site.host, '--update-ca', site.ca,
      '--update-key', publicKey];
    const inspector = await freePort();
    let run;
    try {
      // Nothing published yet: the automatic check fails, the vault is created.
      run = await launch(exe, args, inspector);
      let w = run.window;
      await w.click('button', 'Particulier');
      await w.type('#master-password', 'un mot de passe');
      await w.click('button', 'Créer le coffre');
      await w.find('nav button', 'Importer');

      publish(site, { file: next, signedFile: signedRight ? next : binary, key, version: '0.1.160-lab' });
      await w.section('updates');
      // The page goes away with the process when the update restarts it: the click
      // may not come back.
      await w.click('button', 'Vérifier les mises à jour').catch(() => {});
      if (signedRight) {
        await w.close();
        for (let i = 0; version(exe) !== 'Ombrivel Desktop 0.1.160-lab'; ++i) {
          if (i > 600) assert.fail('the copy was not replaced');
          await sleep(100);
        }
        assert.deepEqual(readFileSync(exe), readFileSync(next));
        // The same process runs the new file once it has restarted: until then its
        // executable is the replaced (deleted) one.
        const running = () => { try { return readlinkSync(`/proc/${run.app.pid}/exe`); } catch { return ''; } };
        for (let i = 0; running() !== exe; ++i) {
          if (i > 600) assert.fail('the window did not restart: ' + running());
          await sleep(100);
        }
        w = run.window = await attach(inspector);
        const state = await openUpdates(w);
        assert.match(state, /Ombrivel 0\.1\.160-lab est installé\. Mise à jour finalisée après redémarrage\./);
        await w.screenshot('update-installed');
      } else {
        await w.waitFor(async () => /Mise à jour impossible pour le moment/.test(await openUpdates(w)),
          { label: 'the refusal', timeout: 60000 });
        const state = await openUpdates(w);
        assert.match(state, /Signature de la mise a jour invalide/);
        assert.equal(version(exe), 'Ombrivel Desktop 0.1.159-lab');
        assert.deepEqual(readFileSync(exe), readFileSync(binary));
        await w.screenshot('update-refused');
        await w.section('vault');
        await w.click('button', 'Verrouiller');
      }
      // The vault opens with what was saved before the attempt.
      await w.section('home');
      await w.type('#master-password', 'un mot de passe');
      await w.click('button[type=submit]', 'Déverrouiller');
      await w.section('timeline');
      assert.match(await w.text(), /État du dossier sauvegardé avant mise à jour/);
    } finally {
      await run?.window?.close();
      run?.app.kill('SIGTERM');
      site.child.kill('SIGTERM');
      rmSync(work, { recursive: true, force: true });
    }
  });
}

const installed = binary.startsWith('/usr/');
test('installed by the package manager, the window leaves a signed newer build to it', {
  skip: !installed && 'needs the installed program (OMBRIVEL_BINARY=/usr/bin/ombrivel)',
}, async () => {
  const work = mkdtempSync(join(tmpdir(), 'ombrivel-update-'));
  const site = await startSite(work);
  const { key, publicKey } = makeKey(work);
  const next = join(work, 'next.bin');
  newerBuild(binary, next);
  const before = readFileSync(binary);
  const beside = () => readdirSync(dirname(binary)).filter((f) => f.startsWith('.ombrivel-update-'));
  const args = ['--data-dir', join(work, 'data'), '--update-site', site.host, '--update-ca', site.ca,
    '--update-key', publicKey];
  const inspector = await freePort();
  let run;
  try {
    run = await launch(binary, args, inspector);
    const w = run.window;
    await w.click('button', 'Particulier');
    await w.type('#master-password', 'un mot de passe');
    await w.click('button', 'Créer le coffre');
    await w.find('nav button', 'Importer');

    publish(site, { file: next, signedFile: next, key, version: '0.1.160-lab' });
    await w.section('updates');
    await w.click('button', 'Vérifier les mises à jour');
    await w.waitFor(async () => /gestionnaire de paquets/.test(await openUpdates(w)),
      { label: 'the package manager named', timeout: 60000 });
    assert.match(await openUpdates(w), new RegExp(`L'application installée \\(${binary}\\) n'est pas modifiable`));
    await w.screenshot('update-installed-by-package');
    assert.deepEqual(readFileSync(binary), before);
    assert.deepEqual(beside(), [], 'a temporary file was left beside the installed program');
    assert.match(site.requests(), /latest\.json/, 'the check reached the site');
    assert.doesNotMatch(site.requests(), /build\.bin/, 'the build was downloaded anyway');
  } finally {
    await run?.window?.close();
    run?.app.kill('SIGTERM');
    site.child.kill('SIGTERM');
    rmSync(work, { recursive: true, force: true });
  }
});
