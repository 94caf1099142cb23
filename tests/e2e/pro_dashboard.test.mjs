// The professional role: the dashboard on a new empty vault, the professional welcome
// once the vault is locked, and the presentation started from that welcome — each
// screen checked with axe-core.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const splashGone = (page) => page.getByText(/^Bonjour /).waitFor({ state: 'detached', timeout: 8000 });
const caseNames = (page) => page.locator('.case-row .case-name').allInnerTexts();

test('pro dashboard, welcome after locking, presentation from the welcome', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.getByRole('button', { name: /^Pro/ }).click();
    await settle(page);
    await splashGone(page);

    await page.locator('#master-password').fill('mot de passe cabinet');
    await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
    await settle(page);
    await page.getByRole('heading', { name: 'Dossiers à traiter' }).waitFor();
    assert.deepEqual(await caseNames(page), ['Dossier local actif']);
    await expectNoAxeViolations(page, assert, 'pro dashboard, empty vault');

    await page.evaluate(() => window.ombrivelSwitchSection('vault'));
    await settle(page);
    await page.getByRole('button', { name: 'Verrouiller' }).click();
    await settle(page);
    await page.getByRole('heading', { name: 'Un accueil professionnel avant le coffre' }).waitFor();
    await page.getByRole('heading', { name: 'Déverrouiller le coffre du cabinet' }).waitFor();
    await expectNoAxeViolations(page, assert, 'pro welcome');

    await page.getByRole('button', { name: 'Lancer la présentation Pro' }).click();
    await settle(page);
    await splashGone(page);
    await page.getByRole('heading', { name: 'Dossiers à traiter' }).waitFor();
    assert.deepEqual(await caseNames(page), ['Dossier démo actif', 'Profil fictif mobilité / MDPH',
      'Profil fictif invalidité CPAM', 'Profil fictif aidant familial']);
    await page.getByText('Présentation Pro · données fictives').waitFor();
    await expectNoAxeViolations(page, assert, 'pro dashboard, presentation');

    await page.getByRole('button', { name: 'Contraste' }).click();
    await settle(page);
    await expectNoAxeViolations(page, assert, 'pro dashboard, high contrast');
  } finally {
    await server.stop();
  }
});
