// Importing a scanned letter in the browser: a PDF whose two pages are only pictures is
// read by OCR, the import line names each page as it is read, and the letter is filed
// under its kind; a second import is cancelled from its page line and keeps nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { scannedPdf } from './scan_fixture.mjs';
import { startServer, launchBrowser, openPage, settle, createHomeVault } from './harness.mjs';

let browser;
let scanned;      // two pages
let longScanned;  // four pages: the cancel button is clicked well before the end

before(async () => {
  browser = await launchBrowser();
  scanned = scannedPdf(2);
  longScanned = scannedPdf(4);
});
after(async () => { await browser?.close(); });

// Every text the page line showed, recorded as it changes (each lasts one page's reading).
async function recordPageLines(page) {
  await page.evaluate(() => {
    window.__pageLines = [];
    new MutationObserver(() => {
      const line = document.getElementById('import-progress-line');
      if (line && window.__pageLines[window.__pageLines.length - 1] !== line.textContent) {
        window.__pageLines.push(line.textContent);
      }
    }).observe(document.getElementById('app'), { childList: true, subtree: true, characterData: true });
  });
}

test('a scanned PDF is read page by page and filed as a decision', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Importer' }).click();
    await settle(page);
    await recordPageLines(page);
    await page.locator('input[type=file][data-files]').setInputFiles([
      { name: 'courrier.pdf', mimeType: 'application/pdf', buffer: scanned },
    ]);
    await page.getByRole('heading', { name: 'Dossier intelligent' }).first().waitFor({ timeout: 120000 });
    await settle(page);
    const lines = await page.evaluate(() => window.__pageLines);
    assert.ok(lines.length >= 1, 'the page line was shown');
    for (const line of lines) assert.match(line, /^Page [12]\/2 · courrier\.pdf$/);
    const row = page.locator('.doc-table tbody tr');
    assert.equal(await row.count(), 1);
    const text = await row.first().innerText();
    assert.match(text, /courrier\.pdf/);
    assert.match(text, /Décision \/ recours/);
    assert.match(text, /MDPH/);
  } finally {
    await server.stop();
  }
});

test('cancelling from the page line keeps nothing', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Importer' }).click();
    await settle(page);
    await page.locator('input[type=file][data-files]').setInputFiles([
      { name: 'courrier.pdf', mimeType: 'application/pdf', buffer: longScanned },
    ]);
    const cancel = page.getByRole('button', { name: "Annuler l'import" });
    await cancel.waitFor({ timeout: 120000 });
    await cancel.click();
    await page.getByText('Import annulé : aucun document ajouté').first().waitFor({ timeout: 120000 });
    await settle(page);
    // No document and no import report: the batch left no trace in the vault.
    await page.getByText('Aucun import analysé dans ce coffre pour le moment.').waitFor();
    assert.equal(await page.getByRole('button', { name: "Annuler l'import" }).count(), 0);
  } finally {
    await server.stop();
  }
});
