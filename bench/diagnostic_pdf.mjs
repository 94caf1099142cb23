// The printable dossier diagnostic of a large dossier as Chromium sees it, against
// `ombrivel serve`: DOCUMENTS letters of 12 000 characters imported as one phone packet,
// then the click on "Générer diagnostic imprimable" timed to idle (the whole build of
// the 28 boxes and their markup), then the page printed to PDF by Chromium (print
// style applied) for its page count and size.
//
//   OMBRIVEL_BINARY=build/ombrivel DOCUMENTS=500 node bench/diagnostic_pdf.mjs
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, statSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, settle } from '../tests/e2e/harness.mjs';

const DOCUMENTS = Number(process.env.DOCUMENTS || 500);
const CHARS = 12000;
const phrases = [
  'La MDPH demande des pièces complémentaires pour étudier le dossier.',
  'Certificat médical : marche limitée à environ 200 mètres avec une canne, douleur 6/10, fatigue.',
  'Décision de rejet de la PCH ; délai de recours de deux mois à compter de la notification.',
  'La CPAM vous informe de la fin de vos indemnités journalières au 12/05/2025.',
  'Projet de vie : sorties rares, habillage avec aide, quotidien organisé autour des soins.',
];
const text = (i) => { let out = ''; for (let k = i; out.length < CHARS; k++) out += phrases[k % phrases.length] + ' '; return out.slice(0, CHARS); };
const packet = {
  schema: 'ombrivel.mobile-transfer.v1', appVersion: '0.1.123', transfer_type: 'mobile_document_capture',
  source: 'Ombrivel Mobile', createdAt: new Date().toISOString(),
  documents: Array.from({ length: DOCUMENTS }, (_, i) => ({ name: `Courrier ${i + 1}.txt`, mimeType: 'text/plain', size: CHARS, ocr_text: text(i) })),
};

const server = await startServer();
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'] });
const folder = mkdtempSync(join(tmpdir(), 'ombrivel-diag-pdf-'));
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  page.on('dialog', (d) => d.accept());
  await page.goto(server.url);
  await page.waitForSelector('.shell');
  await page.getByRole('button', { name: /^Particulier/ }).click();
  await settle(page);
  await page.locator('#master-password').fill('mot de passe du banc');
  await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
  await settle(page);
  await page.evaluate(() => window.ombrivelSwitchSection('mobile'));
  await settle(page);
  await page.locator('#mobile-payload-text').fill(JSON.stringify(packet));
  await page.getByRole('button', { name: 'Importer le paquet collé' }).click();
  await page.waitForFunction(() => window.ombrivelIdle && window.ombrivelIdle(), null, { timeout: 600000 });
  await page.evaluate(() => window.ombrivelSwitchSection('export'));
  await page.waitForFunction(() => window.ombrivelIdle && window.ombrivelIdle(), null, { timeout: 600000 });
  const start = Date.now();
  await page.getByRole('button', { name: 'Générer diagnostic imprimable' }).click();
  await page.waitForFunction(() => window.ombrivelIdle && window.ombrivelIdle(), null, { timeout: 600000 });
  const elapsed = Date.now() - start;
  const boxes = await page.locator('#section-area .report-box').count();
  const pdf = join(folder, 'diagnostic.pdf');
  await page.emulateMedia({ media: 'print' });
  await page.pdf({ path: pdf, format: 'A4', printBackground: false });
  const pages = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }).match(/Pages:\s+(\d+)/)[1];
  console.log(`documents: ${DOCUMENTS}, boxes: ${boxes}`);
  console.log(`click to diagnostic shown: ${elapsed} ms`);
  console.log(`PDF (Chromium, A4): ${pages} pages, ${(statSync(pdf).size / 1024).toFixed(0)} Ko`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(folder, { recursive: true, force: true });
}
