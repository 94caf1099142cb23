// One keystroke in the live coherence check as Chromium sees it, against `ombrivel
// serve`, with 100 documents of 12 000 characters in the vault: the input event, the
// POST /bridge, the evaluation against every document, the result area redrawn alone.
// Beside it, the bare bridge round trip (the transport alone) as the floor.
//
//   OMBRIVEL_BINARY=build/ombrivel node bench/live_coherence_keystroke.mjs
//
// Prints the first keystroke after a drawing (it reads the documents' side), the median
// and the worst of the following ones, and the ratio of the median to the floor.
import { chromium } from 'playwright-core';
import { startServer, settle } from '../tests/e2e/harness.mjs';

const DOCUMENTS = Number(process.env.DOCUMENTS || 100);
const CHARS = 12000;
const SENTENCE = 'la personne marche 500 m sans aide, sans douleur particulière, je conduis.';
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => x.toFixed(2) + ' ms';

const phrases = [
  'Certificat médical : marche limitée à environ 200 mètres avec une canne, douleur 6/10, fatigue.',
  'La MDPH demande des pièces complémentaires pour étudier le dossier.',
  'Conduite impossible depuis 2024 ; aide humaine pour la toilette et les courses.',
  'Douleurs neuropathiques : difficultés de préhension, tenir un objet avec les mains est pénible.',
  'Projet de vie : sorties rares, habillage avec aide, quotidien organisé autour des soins.',
];
function text(i) {
  let out = '';
  for (let k = i; out.length < CHARS; k++) out += phrases[k % phrases.length] + ' ';
  return out.slice(0, CHARS);
}
const packet = {
  schema: 'ombrivel.mobile-transfer.v1',
  appVersion: '0.1.123',
  transfer_type: 'mobile_document_capture',
  source: 'Ombrivel Mobile',
  createdAt: new Date().toISOString(),
  documents: Array.from({ length: DOCUMENTS }, (_, i) => ({
    name: `Piece ${i + 1} certificat medical.txt`, mimeType: 'text/plain', size: CHARS, ocr_text: text(i),
  })),
};

const server = await startServer();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  page.on('dialog', (d) => { if (process.env.DEBUG) console.error('dialog:', d.message().slice(0, 300)); d.accept(); });
  await page.goto(server.url);
  await page.waitForSelector('.shell');
  await page.getByRole('button', { name: /^Pro/ }).click();
  await settle(page);
  await page.getByText(/^Bonjour /).waitFor({ state: 'detached', timeout: 8000 });
  await page.locator('#master-password').fill('mot de passe du banc');
  await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
  await settle(page);
  await page.evaluate(() => window.ombrivelSwitchSection('mobile'));
  await settle(page);
  await page.locator('#mobile-payload-text').fill(JSON.stringify(packet));
  await page.getByRole('button', { name: 'Importer le paquet collé' }).click();
  await settle(page);
  await page.evaluate(() => window.ombrivelSwitchSection('certificate'));
  await settle(page);
  const documents = await page.evaluate(() => document.querySelectorAll('.detected-documents li').length);

  const times = await page.evaluate(async (sentence) => {
    const area = document.getElementById('live-coherence-draft');
    area.focus();
    const out = [];
    for (const ch of sentence) {
      area.value += ch;
      const start = performance.now();
      area.dispatchEvent(new Event('input', { bubbles: true }));
      await window.ombrivelSettled();
      out.push(performance.now() - start);
    }
    return out;
  }, SENTENCE);
  const verdict = await page.locator('#live-coherence-result strong').first().innerText();

  const bare = await page.evaluate(async (n) => {
    const token = document.querySelector('meta[name="ombrivel-token"]').content;
    const out = [];
    for (let i = 0; i < n; i++) {
      const start = performance.now();
      const r = await fetch('/bridge', {
        method: 'POST', cache: 'no-store', body: '{"type":"answer"}',
        headers: { 'Content-Type': 'application/json', 'X-Ombrivel-Token': token },
      });
      await r.text();
      out.push(performance.now() - start);
    }
    return out;
  }, 50);

  const rest = times.slice(1);
  console.log(`documents in the vault: ${documents} (medical ones listed by the assistant), verdict: ${verdict}`);
  console.log(`first keystroke after a drawing: ${ms(times[0])}`);
  console.log(`keystroke, median of ${rest.length}: ${ms(median(rest))}; worst: ${ms(Math.max(...rest))}`);
  console.log(`bare bridge round trip, median of 50: ${ms(median(bare))}`);
  console.log(`ratio keystroke / bare round trip: ${(median(rest) / median(bare)).toFixed(2)}`);
} finally {
  await browser.close();
  await server.stop();
}
