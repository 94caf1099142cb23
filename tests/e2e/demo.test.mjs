// The demonstration from a fresh start: home cards, the dossier screen with content in
// its panels, the decision screen with its C005 panel, the guidance screens, the printable
// diagnostic, leaving the demonstration — with axe-core in both roles and both display modes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const go = async (page, section) => { await page.evaluate((s) => window.ombrivelSwitchSection(s), section); await settle(page); };

test('demonstration dossiers: home, dossier, decision with C005, guidance screens, printable diagnostic, leaving', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);
    await page.getByRole('button', { name: 'Dossier de démonstration' }).click();
    await settle(page);
    await page.getByText('Démo · données fictives').waitFor();
    await page.getByText('Dossier prêt au dépôt').first().waitFor();
    await expectNoAxeViolations(page, assert, 'demo home');

    await go(page, 'dossier');
    assert.ok((await page.locator('.doc-table tbody tr').count()) > 0, 'documents listed');
    await expectNoAxeViolations(page, assert, 'demo dossier');

    await go(page, 'demo');
    const appealCard = page.locator('.panel, article, section').filter({ hasText: 'Recours / dossier incomplet' }).last();
    await appealCard.getByRole('button', { name: 'Charger ce dossier fictif' }).click();
    await settle(page);
    await page.getByText('Mode démo activé : Recours / dossier incomplet').first().waitFor();
    await go(page, 'decision');
    await page.getByText('Signal de vigilance C005').waitFor();
    await expectNoAxeViolations(page, assert, 'decision with C005');

    for (const section of ['privacy', 'limits', 'guide', 'about', 'checklist', 'timeline', 'lost', 'summary']) {
      await go(page, section);
      await expectNoAxeViolations(page, assert, section);
    }

    // The printable diagnostic takes the place of the summary, then gives way to the export section.
    await page.getByRole('button', { name: 'Exporter diagnostic PDF' }).click();
    await settle(page);
    await page.getByRole('heading', { name: 'Rapport de démonstration Ombrivel' }).waitFor();
    assert.equal(await page.locator('#section-area .report-box').count(), 28);
    assert.equal(await page.locator('.sidebar').count(), 1, 'the frame around the section stays');
    await expectNoAxeViolations(page, assert, 'printable diagnostic');
    await page.getByRole('button', { name: 'Retour', exact: true }).click();
    await settle(page);
    await page.getByRole('heading', { name: 'Export diagnostic dossier' }).waitFor();

    // Professional role, then the two display modes.
    await page.getByRole('button', { name: 'Basculer Pro' }).click();
    await settle(page);
    await page.getByText(/^Bonjour /).waitFor({ state: 'detached', timeout: 8000 });
    await go(page, 'dossier');
    await page.getByText('Synthèse dossier Pro').first().waitFor();
    await expectNoAxeViolations(page, assert, 'pro dossier');
    await page.getByRole('button', { name: 'Contraste' }).click();
    await settle(page);
    await expectNoAxeViolations(page, assert, 'pro dossier, high contrast');
    await page.getByRole('button', { name: 'Mode simple' }).click();
    await settle(page);
    await go(page, 'decision');
    await expectNoAxeViolations(page, assert, 'pro decision, high contrast and simple mode');

    await page.getByRole('button', { name: 'Quitter démo' }).click();
    await settle(page);
    assert.equal(await page.getByText('Présentation Pro · données fictives').count() + await page.getByText('Démo · données fictives').count(), 0);
  } finally {
    await server.stop();
  }
});
