// From a click on the navigation to the section's heading in view and focused, in each
// role, on the largest demonstration dossier, in Chromium against `ombrivel serve`.
//
//   OMBRIVEL_BINARY=build/ombrivel node bench/section_heading_in_view.mjs
//
// Prints, per role, the median and worst over ROUNDS passes through the navigation; a
// click whose heading never comes into view within 3 s is counted as "jamais".
import { chromium } from 'playwright-core';
import { startServer, settle } from '../tests/e2e/harness.mjs';

const ROUNDS = Number(process.env.ROUNDS || 5);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const server = await startServer();
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  page.on('dialog', (d) => d.accept());
  await page.goto(server.url);
  await page.waitForSelector('.shell');
  await page.getByRole('button', { name: /^Particulier/ }).click();
  await settle(page);
  // The demonstration with the most documents.
  await page.evaluate(() => window.ombrivelSwitchSection('demo'));
  await settle(page);
  const cards = page.getByRole('button', { name: 'Charger ce dossier fictif' });
  let best = 0, bestCount = -1;
  for (let i = 0; i < await cards.count(); i++) {
    await cards.nth(i).click();
    await settle(page);
    const n = await page.evaluate(() => document.querySelectorAll('.doc-table tbody tr').length || 0);
    await page.evaluate(() => window.ombrivelSwitchSection('vault'));
    await settle(page);
    const rows = await page.locator('.doc-table tbody tr').count();
    if (rows > bestCount) { best = i; bestCount = rows; }
    await page.evaluate(() => window.ombrivelSwitchSection('demo'));
    await settle(page);
  }
  await cards.nth(best).click();
  await settle(page);

  const roles = [
    { role: 'particulier', names: ['Importer', 'Coffre local', 'Dossier intelligent', 'Référentiel droits', 'Je suis perdu', 'Exporter', 'Accueil'] },
    { role: 'pro', names: ['Dossiers', 'Analyse IA', 'CERFA', 'Décisions', 'Référentiel droits', 'Exports', 'Accueil'] },
  ];
  console.log(`documents: ${bestCount}`);
  for (const { role, names } of roles) {
    if (role === 'pro') {
      await page.getByRole('button', { name: 'Basculer Pro' }).click();
      await settle(page);
      // The welcome splash of the professional role passes first.
      await page.waitForTimeout(3500);
      await settle(page);
    }
    const times = [];
    let never = 0;
    for (let r = 0; r < ROUNDS; r++) {
      for (const name of names) {
        const button = page.locator('nav').getByRole('button', { name: new RegExp('^' + name) }).first();
        const start = Date.now();
        await button.click();
        try {
          await page.waitForFunction(() => {
            const el = document.activeElement;
            if (!el || !/^H[12]$/.test(el.tagName)) return false;
            const top = el.getBoundingClientRect().top;
            return top >= -1 && top < window.innerHeight - 20;
          }, null, { timeout: 3000, polling: 'raf' });
          times.push(Date.now() - start);
        } catch (e) {
          never += 1;
        }
        await settle(page);
      }
    }
    console.log(`${role}: clicks ${times.length + never}; click to heading in view and focused: median ${median(times)} ms, worst ${Math.max(...times)} ms; jamais: ${never}`);
  }
} finally {
  await browser.close();
  await server.stop();
}
