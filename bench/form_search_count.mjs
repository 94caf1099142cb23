// From a keystroke in the forms search ("Recherche intelligente") to its result said
// beside the field: the count's live region holding the new count, in Chromium against
// `ombrivel serve`, professional role.
//
//   OMBRIVEL_BINARY=build/ombrivel node bench/form_search_count.mjs
//
// Types ROUNDS queries one key at a time and prints the median and worst time from a key
// to the count of that query. A build without the count line prints "sans compteur".
import { chromium } from 'playwright-core';
import { startServer, settle } from '../tests/e2e/harness.mjs';

const ROUNDS = Number(process.env.ROUNDS || 3);
const QUERIES = ['mdph', 'invalidite', 'aah', 'retraite', 'zzz'];
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const server = await startServer();
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  page.on('dialog', (d) => d.accept());
  await page.goto(server.url);
  await page.waitForSelector('.shell');
  await page.getByRole('button', { name: /^Pro/ }).click();
  await settle(page);
  await page.evaluate(() => window.ombrivelSwitchSection('certificate'));
  await settle(page);
  if (!(await page.locator('#forms-search-count').count())) {
    console.log('sans compteur : cette version ne dit pas le résultat près du champ');
  } else {
    const field = page.locator('#forms-search');
    const times = [];
    for (let r = 0; r < ROUNDS; r++) {
      for (const query of QUERIES) {
        await field.fill('');
        await settle(page);
        for (const key of query) {
          const before = await page.locator('#forms-search-count').textContent();
          const start = Date.now();
          await page.keyboard.type(key);
          await page.waitForFunction((b) => document.getElementById('forms-search-count').textContent !== b || window.ombrivelIdle(),
            before, { polling: 'raf' });
          await settle(page);
          times.push(Date.now() - start);
        }
      }
    }
    console.log(`keystrokes: ${times.length}; key to count said: median ${median(times)} ms, worst ${Math.max(...times)} ms`);
  }
} finally {
  await browser.close();
  await server.stop();
}
