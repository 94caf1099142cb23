// A dossier of real size, restored from a backup: 500 letters. Every section of the
// person's navigation still lands on its heading, and the documents table comes a
// hundred rows at a time; the other long lists draw a first batch and the rest on demand
// (the timings are in bench/large_dossier_navigation.mjs).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary, startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';
import { writeLargeBackup, openRestoredVault, navigateTimed, switchToPro, HOME_SECTIONS } from './large_vault.mjs';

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

// The long lists of the same dossier draw their first batch. On the alerts, the keyboard
// reaches the buttons under the list; each press shows more and puts the focus on the
// first alert it revealed, so reading goes on from there; the last shows them all, which
// find-in-page then finds. The dossier's deep reading and the certificate's medical
// pieces page the same way, in the professional's role as in the person's.
test('a 500-document dossier: long lists show a first batch, then the rest on demand', { timeout: 240000 }, async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    await openRestoredVault(page, backup, PASSWORD);
    const main = page.locator('#section-main');

    await page.evaluate(() => window.ombrivelSwitchSection('alerts'));
    await settle(page);
    const alerts = main.locator('.alert-item');
    assert.equal(await alerts.count(), 50);
    const line = (await main.locator('.list-more p').innerText()).match(/^50 alertes affichées sur (\d+)\.$/);
    assert.ok(line, 'the line under the list says how many are shown');
    const total = Number(line[1]);
    assert.ok(total > 100, `more than two batches of alerts (${total})`);
    await expectNoAxeViolations(page, assert, 'alerts cut short');

    const next = main.getByRole('button', { name: 'Afficher les 50 alertes suivantes' });
    const all = main.getByRole('button', { name: `Afficher toutes les alertes (${total})` });
    // From the heading the navigation focused, Tab reaches the first button.
    for (let i = 0; i < 5 && !(await next.evaluate((b) => b === document.activeElement)); i++) await page.keyboard.press('Tab');
    assert.ok(await next.evaluate((b) => b === document.activeElement), 'the next button is reached by the keyboard');
    await page.keyboard.press('Enter');
    await settle(page);
    assert.equal(await alerts.count(), 100);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'alertes-50');
    assert.equal(await page.evaluate(() => document.activeElement === document.querySelectorAll('#section-main .alert-item')[50]), true);

    // Find-in-page does not see the alerts of the last letter yet, then does once all are shown.
    const find = (text) => page.evaluate((t) => { window.getSelection().removeAllRanges(); return window.find(t); }, text);
    const lastLetter = 'Document 499 Courrier CPAM.pdf';
    assert.equal(await find(lastLetter), false);
    await all.focus();
    await page.keyboard.press('Enter');
    await settle(page);
    assert.equal(await alerts.count(), total);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'alertes-100');
    assert.equal(await main.locator('.list-more').count(), 0);
    assert.equal(await find(lastLetter), true);

    // Kept when the person comes back to the alerts.
    await page.evaluate(() => window.ombrivelSwitchSection('home'));
    await settle(page);
    await page.evaluate(() => window.ombrivelSwitchSection('alerts'));
    await settle(page);
    assert.equal(await alerts.count(), total);

    const pages = [
      { role: 'particulier', section: 'dossier', rows: '.doc-table tbody tr', button: 'Afficher les 50 documents suivants',
        anchor: 'lecture-documents-50' },
      { role: 'pro', section: 'certificate', rows: '.detected-documents li', button: 'Afficher les 50 pièces suivantes',
        anchor: 'pieces-medicales-50' },
      { role: 'pro', section: 'dossier', rows: '.doc-table tbody tr', button: 'Afficher tous les documents (500)',
        anchor: 'lecture-documents-100', start: 100, total: 500 },
    ];
    for (const p of pages) {
      if (p.role === 'pro' && !(await page.evaluate(() => document.body.classList.contains('role-pro')))) await switchToPro(page);
      await page.evaluate((s) => window.ombrivelSwitchSection(s), p.section);
      await settle(page);
      const rows = main.locator(p.rows);
      assert.equal(await rows.count(), p.start || 50, `${p.role} ${p.section}: first batch`);
      await main.getByRole('button', { name: p.button }).click();
      await settle(page);
      assert.equal(await rows.count(), p.total || 100, `${p.role} ${p.section}: after « ${p.button} »`);
      assert.equal(await page.evaluate(() => document.activeElement.id), p.anchor);
    }
  } finally {
    await server.stop();
  }
});
