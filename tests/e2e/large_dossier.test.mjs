// A dossier of real size, restored from a backup: 500 letters. Every section of the
// person's navigation still lands on its heading, and the documents table comes a
// hundred rows at a time (the timings are in bench/large_dossier_navigation.mjs).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary, startServer, launchBrowser, openPage, settle } from './harness.mjs';
import { writeLargeBackup, openRestoredVault, navigateTimed, HOME_SECTIONS } from './large_vault.mjs';

const PASSWORD = 'un mot de passe';
let browser, dir, backup;
before(async () => {
  browser = await launchBrowser();
  dir = mkdtempSync(join(tmpdir(), 'ombrivel-large-'));
  backup = writeLargeBackup(binary, dir, PASSWORD, 500, 2000);
});
after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

test('a 500-document dossier: every section lands on its heading, the table pages', { timeout: 240000 }, async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    await openRestoredVault(page, backup, PASSWORD);
    for (const name of HOME_SECTIONS) await navigateTimed(page, name);  // throws when a heading is never reached

    await page.evaluate(() => window.ombrivelSwitchSection('vault'));
    await settle(page);
    const rows = page.locator('.doc-table tbody tr');
    assert.equal(await rows.count(), 100);
    assert.match(await rows.first().innerText(), /Document 0 /);
    await page.getByText("100 documents affichés sur 500, les plus récents d'abord.").waitFor();
    for (const expected of [200, 300, 400, 500]) {
      await page.getByRole('button', { name: /^Afficher 100 documents de plus$/ }).click();
      await settle(page);
      assert.equal(await rows.count(), expected);
    }
    assert.equal(await page.getByRole('button', { name: /documents de plus/ }).count(), 0);
    assert.match(await rows.last().innerText(), /Document 499 /);
  } finally {
    await server.stop();
  }
});
