// A walk through every screen a person can reach, in both roles, on a demonstration
// dossier, and through the 31 guidance packs: no internal code name (snake_case) is
// ever shown.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sections = ['home', 'import', 'mobile', 'vault', 'dossier', 'rights', 'lost', 'export', 'summary', 'timeline',
  'alerts', 'decision', 'certificate', 'demo', 'privacy', 'limits', 'guide', 'about', 'checklist', 'diagnostic',
  'updates', 'help'];

test('no code-like token on any screen of the walk', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);
    await page.getByRole('button', { name: 'Dossier de démonstration' }).click();
    await settle(page);
    const found = [];
    const scan = async (where) => {
      const text = await page.evaluate(() => document.querySelector('main').innerText);
      for (const m of text.matchAll(/\b[a-z]+_[a-z_]+\b/g)) found.push(`${where}: ${m[0]}`);
    };
    for (const role of ['home', 'pro']) {
      for (const s of sections) {
        await page.evaluate((x) => window.ombrivelSwitchSection(x), s);
        await settle(page);
        await scan(`${role} ${s}`);
      }
      if (role === 'home') {
        for (let p = 1; p <= 31; p += 1) {
          await page.evaluate((x) => window.ombrivelOpenRightsPack(x), p);
          await settle(page);
          await scan(`pack ${p}`);
        }
        await page.getByRole('button', { name: 'Basculer Pro' }).click();
        await settle(page);
      }
    }
    assert.deepEqual(found, []);
  } finally {
    await server.stop();
  }
});
