// Starts `ombrivel serve` on a fresh data directory and drives Debian's Chromium
// through playwright-core, as a person would.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { AxeBuilder } from '@axe-core/playwright';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const binary = process.env.OMBRIVEL_BINARY || join(root, 'build', 'ombrivel');

export async function startServer({ dataDir, extraArgs = [] } = {}) {
  const dir = dataDir || mkdtempSync(join(tmpdir(), 'ombrivel-e2e-'));
  const child = spawn(binary, ['serve', '--port', '0', '--data-dir', dir, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('server did not start: ' + out)), 15000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/(http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => reject(new Error('server exited ' + code + ': ' + out)));
  });
  return {
    url,
    dataDir: dir,
    async stop({ keepData = false } = {}) {
      const exited = () => child.exitCode !== null || child.signalCode !== null;
      if (!exited()) {
        child.kill('SIGTERM');
        await new Promise((r) => (exited() ? r() : child.once('exit', r)));
      }
      if (!keepData && !dataDir) rmSync(dir, { recursive: true, force: true });
    },
  };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

export async function openPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 }, acceptDownloads: true });
  const page = await context.newPage();
  page.on('pageerror', (e) => { throw e; });
  await page.goto(url);
  await page.waitForSelector('.shell');
  return page;
}

// From the first launch: the home role, then a new vault with that password.
export async function createHomeVault(page, password = 'un mot de passe') {
  await page.getByRole('button', { name: /^Particulier/ }).click();
  await settle(page);
  await page.locator('#master-password').fill(password);
  await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
  await settle(page);
}

// Waits until the page has no event in flight.
export async function settle(page) {
  await page.waitForFunction(() => window.ombrivelIdle && window.ombrivelIdle());
}

export async function expectNoAxeViolations(page, assert, label) {
  const results = await new AxeBuilder({ page }).analyze();
  const summary = results.violations.map((v) => `${v.id}: ${v.nodes.length} (${v.nodes[0]?.target})`);
  assert.deepEqual(summary, [], `axe violations on ${label}`);
}
