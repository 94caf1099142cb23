// The bridge round trip as Chromium sees it, against `ombrivel serve`: 50 clicks on the
// navigation (each one event: a POST /bridge, the new drawing, the morph), and 50 bare
// bridge messages that the session answers at once (the transport alone).
//
//   OMBRIVEL_BINARY=build/ombrivel node bench/bridge_round_trip.mjs
//
// Prints the medians: the /bridge request as the browser timed it, and click to idle.
import { chromium } from 'playwright-core';
import { startServer, settle } from '../tests/e2e/harness.mjs';

const CLICKS = 50;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => x.toFixed(1) + ' ms';

const server = await startServer();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  await page.goto(server.url);
  await page.waitForSelector('.shell');
  await page.getByRole('button', { name: /^Particulier/ }).click();
  await settle(page);

  const nav = page.locator('nav');
  const targets = [nav.getByRole('button', { name: 'Importer' }), nav.getByRole('button', { name: 'Accueil' })];
  await page.evaluate(() => performance.clearResourceTimings());
  const clickToIdle = [];
  for (let i = 0; i < CLICKS; i++) {
    const start = Date.now();
    await targets[i % 2].click();
    await settle(page);
    clickToIdle.push(Date.now() - start);
  }
  const clickRequests = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.name.endsWith('/bridge')).map((e) => e.responseEnd - e.startTime));

  const bare = await page.evaluate(async (n) => {
    const token = document.querySelector('meta[name="ombrivel-token"]').content;
    const times = [];
    for (let i = 0; i < n; i++) {
      const start = performance.now();
      const r = await fetch('/bridge', {
        method: 'POST', cache: 'no-store', body: '{"type":"answer"}',
        headers: { 'Content-Type': 'application/json', 'X-Ombrivel-Token': token },
      });
      await r.text();
      times.push(performance.now() - start);
    }
    return times;
  }, CLICKS);

  console.log(`bridge request per click (median of ${clickRequests.length}): ${ms(median(clickRequests))}`);
  console.log(`click to idle (median of ${CLICKS}): ${ms(median(clickToIdle))}`);
  console.log(`bare bridge message (median of ${CLICKS}): ${ms(median(bare))}`);
} finally {
  await browser.close();
  await server.stop();
}
