// The vault in the browser: create, lock, unlock with the wrong then the right
// password, export a backup, delete, restore it, unlock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function typePassword(page, password, button) {
  await page.locator('#master-password').fill(password);
  await page.getByRole('button', { name: button, exact: true }).click();
  await settle(page);
}

test('create, lock, unlock, back up, delete, restore, unlock', async () => {
  const server = await startServer();
  const dialogs = [];
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', async (d) => { dialogs.push(d.message()); await d.accept(); });
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);

    await typePassword(page, 'court', 'Créer le coffre');
    assert.equal(dialogs.at(-1), 'Mot de passe maître : 8 caractères minimum pour ce prototype.');

    await typePassword(page, 'un mot de passe', 'Créer le coffre');
    await page.getByText('Coffre créé').waitFor();
    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    await page.getByRole('heading', { name: 'Coffre-fort local' }).waitFor();
    await expectNoAxeViolations(page, assert, 'vault screen');

    await page.getByRole('button', { name: 'Verrouiller' }).click();
    await page.getByRole('heading', { name: 'Déverrouiller votre coffre' }).waitFor();
    await typePassword(page, 'mauvais mot de passe', 'Déverrouiller');
    assert.equal(dialogs.at(-1), 'Impossible de déverrouiller le coffre. Mot de passe incorrect ou coffre corrompu.');
    await typePassword(page, 'un mot de passe', 'Déverrouiller');
    await page.getByText('Coffre déverrouillé').waitFor();

    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Exporter sauvegarde chiffrée' }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^ombrivel-coffre-local-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.json$/);
    const backupPath = join(mkdtempSync(join(tmpdir(), 'ombrivel-backup-')), download.suggestedFilename());
    await download.saveAs(backupPath);
    const backup = JSON.parse(readFileSync(backupPath, 'utf8'));
    assert.equal(backup.schema, 'ombrivel.local-vault.backup.v1');
    assert.equal(backup.app, 'Ombrivel Logiciel');
    assert.ok(Array.isArray(JSON.parse(backup.encryptedVault).payload));
    assert.ok(readFileSync(backupPath, 'utf8').includes('\n  "schema"'), 'two-space indentation');

    await page.getByRole('button', { name: 'Supprimer coffre' }).click();
    await page.getByRole('heading', { name: 'Créer votre coffre local chiffré' }).waitFor();
    assert.match(dialogs.at(-1), /^Supprimer définitivement le coffre local prototype/);

    await page.evaluate(() => window.ombrivelSwitchSection('home'));
    await typePassword(page, 'autre mot de passe', 'Créer le coffre');
    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Importer sauvegarde' }).click();
    await (await chooser).setFiles(backupPath);
    await page.getByRole('heading', { name: 'Déverrouiller votre coffre' }).waitFor();
    assert.equal(dialogs.at(-1), 'Sauvegarde importée. Déverrouillez maintenant le coffre avec son mot de passe maître.');
    await typePassword(page, 'un mot de passe', 'Déverrouiller');
    await page.getByText('Coffre déverrouillé').waitFor();
  } finally {
    await server.stop();
  }
});

test('a damaged backup file is refused with a French message', async () => {
  const server = await startServer();
  const dialogs = [];
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', async (d) => { dialogs.push(d.message()); await d.accept(); });
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);
    await typePassword(page, 'un mot de passe', 'Créer le coffre');
    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    const bad = join(mkdtempSync(join(tmpdir(), 'ombrivel-bad-')), 'faux.json');
    writeFileSync(bad, JSON.stringify({ schema: 'autre', encryptedVault: '{}' }));
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Importer sauvegarde' }).click();
    await (await chooser).setFiles(bad);
    await settle(page);
    assert.equal(dialogs.at(-1), 'Fichier de sauvegarde Ombrivel invalide.');
    await page.getByRole('heading', { name: 'Coffre-fort local' }).waitFor();
  } finally {
    await server.stop();
  }
});
