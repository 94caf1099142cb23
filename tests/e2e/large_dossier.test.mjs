// A dossier of real size: 500 letters of 20 000 characters, restored from a backup
// into a new vault. Once each section has been drawn, moving between sections answers
// within 100 ms (click to the section's heading focused and in view).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary, startServer, launchBrowser, openPage, settle, createHomeVault } from './harness.mjs';
import { largeVault } from './large_vault.mjs';

const PASSWORD = 'un mot de passe';

let browser, dir, backupPath;
before(async () => {
  browser = await launchBrowser();
  dir = mkdtempSync(join(tmpdir(), 'ombrivel-large-'));
  const run = spawnSync(binary, ['engine', 'encryptVault'], {
    input: JSON.stringify({ password: PASSWORD, vault: largeVault(500, 20000) }),
    maxBuffer: 1 << 30,
  });
  assert.equal(run.status, 0, String(run.stderr));
  backupPath = join(dir, 'sauvegarde-500.json');
  writeFileSync(backupPath, JSON.stringify({
    schema: 'ombrivel.local-vault.backup.v1',
    app: 'Ombrivel Logiciel',
    encryptedVault: JSON.parse(String(run.stdout)),
  }));
});
after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// Milliseconds from the click to the section's heading focused and in view.
async function navigate(page, name) {
  const button = page.locator('nav').getByRole('button', { name: new RegExp('^' + name) }).first();
  const start = Date.now();
  await button.click();
  await page.waitForFunction(() => {
    const el = document.activeElement;
    if (!el || !/^H[12]$/.test(el.tagName) || !el.closest('#section-main')) return false;
    const top = el.getBoundingClientRect().top;
    return top >= -1 && top < window.innerHeight - 20;
  }, null, { timeout: 30000, polling: 'raf' });
  const elapsed = Date.now() - start;
  await settle(page);
  return elapsed;
}

test('navigation in a 500-document dossier answers within 100 ms', { timeout: 300000 }, async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page, PASSWORD);
    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Importer sauvegarde' }).click();
    await (await chooser).setFiles(backupPath);
    await page.getByRole('heading', { name: 'Déverrouiller votre coffre' }).waitFor({ timeout: 60000 });
    await page.locator('#master-password').fill(PASSWORD);
    await page.getByRole('button', { name: 'Déverrouiller', exact: true }).click();
    await page.getByText('Coffre déverrouillé').waitFor({ timeout: 60000 });
    await settle(page);

    const names = ['Importer', 'Coffre local', 'Dossier intelligent', 'Référentiel droits', 'Je suis perdu',
      'Exporter', 'Mobile', 'Accueil'];
    const first = {};
    for (const name of names) first[name] = await navigate(page, name);
    const rows = await page.evaluate(() => window.ombrivelSwitchSection('vault'));
    await settle(page);
    assert.equal(await page.locator('.doc-table tbody tr').count(), 500, 'the whole dossier is shown');

    const worst = {};
    for (let round = 0; round < 3; round++)
      for (const name of names) worst[name] = Math.max(worst[name] || 0, await navigate(page, name));
    console.log('# first visit (ms):', JSON.stringify(first));
    console.log('# later visits, worst of 3 (ms):', JSON.stringify(worst));
    for (const name of names) assert.ok(worst[name] <= 100, `${name}: ${worst[name]} ms`);
  } finally {
    await server.stop();
  }
});
