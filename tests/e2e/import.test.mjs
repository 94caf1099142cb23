// Importing a batch in the browser: one readable PDF, an empty file and a .docx; then
// the text review of the imported document.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations, createHomeVault } from './harness.mjs';
import { textPdf } from './pdf_fixture.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test('a mixed batch keeps the readable PDF, refuses two files and opens the dossier', async () => {
  const server = await startServer();
  const dialogs = [];
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', async (d) => {
      dialogs.push(d.message());
      if (d.type() === 'prompt') await d.accept('Notification MDPH : refus de la prestation de compensation du handicap, recours possible dans un delai de deux mois.');
      else await d.accept();
    });
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Importer' }).click();
    await page.getByRole('button', { name: 'Importer des fichiers par glisser-déposer ou sélection' }).waitFor();
    await expectNoAxeViolations(page, assert, 'import screen');

    const pdf = textPdf([
      'MDPH du Rhone - Notification de decision',
      'La CDAPH a decide un refus de l allocation aux adultes handicapes.',
      'Vous pouvez former un recours dans un delai de deux mois.',
    ]);
    await page.locator('input[type=file][data-files]').setInputFiles([
      { name: 'vide.txt', mimeType: 'text/plain', buffer: Buffer.alloc(0) },
      { name: 'lettre.docx', mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', buffer: Buffer.from('PK docx') },
      { name: 'notification.pdf', mimeType: 'application/pdf', buffer: pdf },
    ]);
    await page.getByRole('heading', { name: 'Dossier intelligent' }).first().waitFor({ timeout: 30000 });
    await settle(page);
    assert.equal(dialogs[0], 'Autoriser l\'analyse locale de ces documents pour les classer ? Aucun envoi serveur.');
    const warning = dialogs.find((m) => m.startsWith('Import terminé avec avertissements :'));
    assert.ok(warning, 'warning box shown');
    assert.ok(warning.includes('vide.txt ignoré : fichier vide.'));
    assert.ok(warning.includes('lettre.docx ignoré : format non supporte pour la lecture locale.'));
    await page.getByText(/document\(s\) importé\(s\), OCR texte réussi : \d+, refusé\(s\) : 2/).first().waitFor();
    // The dossier screen reads the imported letter in every panel.
    for (const heading of ['Pourquoi ces scores ?', 'Points solides', 'Points à traiter', 'Lecture documentaire profonde',
      'Contradictions à vérifier', 'Versionnement documentaire', 'Graphe relationnel du dossier']) {
      await page.getByRole('heading', { name: heading }).first().waitFor();
    }
    await page.getByText('Voir le texte OCR brut à vérifier (peut contenir des erreurs)').first().waitFor();
    await expectNoAxeViolations(page, assert, 'dossier screen after import');
    const row = page.locator('.doc-table tbody tr');
    assert.equal(await row.count(), 1);
    assert.match(await row.first().innerText(), /notification\.pdf/);

    // A whole letter is reviewed in the page's own multi-line dialog.
    await row.first().getByRole('button', { name: 'Relire notification.pdf' }).click();
    const review = page.locator('dialog.long-prompt');
    await review.waitFor();
    assert.match(await review.locator('label').innerText(), /^Texte reconnu ou extrait à analyser\./);
    await review.getByRole('button', { name: 'Valider' }).click();
    await settle(page);
    await page.getByText('Texte du document relu : notification.pdf').first().waitFor();
  } finally {
    await server.stop();
  }
});

test('a file dropped on the drop zone is imported; one dropped elsewhere is ignored', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Importer' }).click();
    await settle(page);
    const drop = (selector) => page.evaluate((sel) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['Courrier MDPH : refus de la PCH, recours dans un delai de deux mois.'],
        'lettre-deposee.txt', { type: 'text/plain' }));
      const target = document.querySelector(sel);
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
      }
    }, selector);
    await drop('.topbar');
    await settle(page);
    assert.equal(await page.getByText('lettre-deposee.txt').count(), 0, 'a drop outside the zone imports nothing');
    await drop('[data-drop] strong');
    await settle(page);
    await page.getByRole('heading', { name: 'Dossier intelligent' }).first().waitFor();
    assert.match(await page.locator('.doc-table tbody tr').first().innerText(), /lettre-deposee\.txt/);
  } finally {
    await server.stop();
  }
});
