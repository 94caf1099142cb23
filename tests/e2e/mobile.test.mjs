// The phone's way in and out, in the browser: the fictitious example, a pasted
// two-packet list, a pasted dictation, an oversized file, the summary for the phone
// (file and clipboard) and the pairing QR code.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations, createHomeVault } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const openMobile = async (page) => {
  await page.evaluate(() => window.ombrivelSwitchSection('mobile'));
  await settle(page);
  await page.getByRole('heading', { name: 'Recevoir depuis mon téléphone.' }).waitFor();
};

const bundle = (tag) => ({
  schema: 'ombrivel.mobile-transfer.v1',
  appVersion: '0.1.100',
  transfer_type: 'mobile_bundle',
  documents: [
    { name: `${tag}-courrier-1.txt`, ocr_text: `Caisse d'allocations familiales, courrier ${tag}.` },
    { name: `${tag}-courrier-2.txt`, ocr_text: `Caisse primaire d'assurance maladie, courrier ${tag}.` },
  ],
  dictation: { raw: `Je marche peu depuis janvier (${tag}).` },
});

test('without a vault: the screen is readable and the example opens the motor demonstration', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);
    await openMobile(page);
    await page.getByRole('button', { name: 'J’ai reçu un fichier → ouvrir le coffre' }).waitFor();
    await page.getByText('Aucun import mobile enregistré dans ce coffre.').waitFor();
    await expectNoAxeViolations(page, assert, 'mobile screen without a vault');

    await page.getByRole('button', { name: 'Charger exemple mobile fictif' }).click();
    await settle(page);
    await page.locator('.doc-table').getByText('Notification CDAPH mobile fictive OCR bruitee.txt').first().waitFor();
  } finally {
    await server.stop();
  }
});

test('with a vault: pasted packets and dictation, an oversized file, the summary both ways, the QR code', async () => {
  const server = await startServer();
  const dialogs = [];
  try {
    const page = await openPage(browser, server.url);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    page.on('dialog', (d) => { dialogs.push(d.message()); d.accept(); });
    await createHomeVault(page);
    await openMobile(page);
    await page.getByRole('button', { name: 'J’ai reçu un fichier → importer' }).waitFor();
    await expectNoAxeViolations(page, assert, 'mobile screen with a vault');

    // Two bundles pasted as one list: six documents.
    await page.locator('#mobile-payload-text').fill(JSON.stringify([bundle('p1'), bundle('p2')]));
    await page.getByRole('button', { name: 'Importer le paquet collé' }).click();
    await settle(page);
    await page.getByRole('heading', { name: 'Dossier intelligent' }).first().waitFor();
    for (const name of ['p1-courrier-1.txt', 'p1-courrier-2.txt', 'p2-courrier-1.txt', 'p2-courrier-2.txt']) {
      await page.locator('.doc-table').getByText(name).first().waitFor();
    }
    assert.equal(await page.locator('.doc-table tbody tr').count(), 6);

    // A dictation pasted as plain text.
    await openMobile(page);
    await page.locator('#mobile-dictation-text').fill('Je ne peux plus porter mes courses seule depuis mars.');
    await page.getByRole('button', { name: 'Ajouter comme note dossier' }).click();
    await settle(page);
    await page.locator('.doc-table').getByText('Dictée mobile - message utilisateur.txt').first().waitFor();
    assert.equal(await page.locator('.doc-table tbody tr').count(), 7);

    // A file of 25 MiB + 1 byte is refused from its size.
    await openMobile(page);
    dialogs.length = 0;
    await page.locator('#mobile-file-input').setInputFiles([
      { name: 'gros.ombrivel-transfer', mimeType: 'application/json', buffer: Buffer.alloc(26214401, 0x20) },
    ]);
    await settle(page);
    // Said beside the file button, in its live region, not in a dialog box.
    assert.deepEqual(dialogs, []);
    assert.equal(await page.locator('#mobile-notice-file').textContent(), 'Paquet mobile trop volumineux (25.0 Mo).');
    assert.equal(await page.locator('#mobile-notice-file').getAttribute('aria-live'), 'polite');

    // Nothing pasted: said beside the paste button.
    await page.getByRole('button', { name: 'Importer le paquet collé' }).click();
    await settle(page);
    assert.deepEqual(dialogs, []);
    assert.equal(await page.locator('#mobile-notice-packet').textContent(), 'Aucun paquet mobile à importer depuis le texte collé.');
    assert.equal(await page.locator('#mobile-notice-file').textContent(), '', 'one notice at a time');

    // The summary for the phone, as a file and through the clipboard.
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Exporter résumé vers mobile' }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^ombrivel-desktop-vers-mobile-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\.ombrivel-transfer$/);
    await settle(page);
    await page.getByRole('button', { name: 'Copier résumé vers mobile' }).click();
    await settle(page);
    const copied = JSON.parse(await page.evaluate(() => navigator.clipboard.readText()));
    assert.equal(copied.schema, 'ombrivel.desktop-summary.v1');
    assert.equal(copied.dossier.documentsCount, 7);
    await page.getByText(/^Copie presse-papiers · /).waitFor();
    await page.getByText(/^Fichier exporté · /).waitFor();
    await page.getByText('Saisie mobile / dictée collée · 1 élément(s)').waitFor();
    await page.getByText('Ombrivel Mobile - document 1 · 6 élément(s)').waitFor();

    // Pairing: the host opens its receiver (the reception itself: qr_receiver.test.mjs).
    await page.getByRole('button', { name: 'Patient → mon PC' }).click();
    await settle(page);
    await page.locator('#local-qr-transfer-card svg').waitFor();
    await page.getByText(/^Réception directe active : /).waitFor();
    await expectNoAxeViolations(page, assert, 'mobile screen with a pairing session');
  } finally {
    await server.stop();
  }
});

test('a page without a host shows the pairing for pairing only, with its own address', async () => {
  const server = await startServer({ extraArgs: ['--no-host'] });
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await openMobile(page);
    await page.getByRole('button', { name: 'Patient → logiciel pro' }).click();
    await settle(page);
    await page.getByText("QR d'appairage prêt · utilisez le fichier mobile si le réseau bloque").waitFor();
    await page.getByText('Patient vers logiciel professionnel Ombrivel', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Copier session QR' }).waitFor();
  } finally {
    await server.stop();
  }
});
