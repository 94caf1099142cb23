// A walk through every screen, in both roles and in each state a person meets (no
// vault, an empty vault, each demonstration, a pairing, after an error), and through
// the 31 guidance packs: no internal word is ever shown — no code name (snake_case or
// MDPH_CASE), no true/false/null/undefined, no English state word.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sections = ['home', 'import', 'mobile', 'vault', 'dossier', 'rights', 'lost', 'export', 'summary', 'timeline',
  'alerts', 'decision', 'certificate', 'demo', 'privacy', 'limits', 'guide', 'about', 'checklist', 'diagnostic',
  'updates', 'help', 'settings'];
const scenarios = ['motor', 'terrain', 'chronic', 'caregiver', 'appeal'];

const internalWords = [
  /\b[a-z]+_[a-z_]+\b/g,
  /\b[A-Z]{2,}_[A-Z_]+\b/g,
  /\b(?:true|false|null|undefined|NaN)\b/g,
  /\b(?:error|listening|unlocked|locked|unavailable)\b/gi,
];

test('no internal word on any screen, in every state and both roles', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    const found = new Set();
    const scan = async (where) => {
      const text = await page.evaluate(() => document.body.innerText);
      for (const pattern of internalWords) {
        for (const m of text.matchAll(pattern)) {
          const around = text.slice(Math.max(0, m.index - 40), m.index + m[0].length + 20).replace(/\s+/g, ' ');
          found.add(`${where}: ${m[0]} (« ${around} »)`);
        }
      }
    };
    const go = async (section) => { await page.evaluate((x) => window.ombrivelSwitchSection(x), section); await settle(page); };
    const click = async (locator) => { await locator.first().click(); await settle(page); };
    const role = async () => ((await page.getByRole('button', { name: 'Basculer Particulier' }).count()) ? 'pro' : 'home');
    // Every section, then the other role's every section, back in the first role.
    const walk = async (state) => {
      for (let turn = 0; turn < 2; turn += 1) {
        const who = await role();
        for (const s of sections) { await go(s); await scan(`${state}, ${who}, ${s}`); }
        await click(page.getByRole('button', { name: /^Basculer / }));
      }
    };

    await scan('first launch');
    await click(page.getByRole('button', { name: /^Particulier/ }));
    await walk('no vault');

    // An error: a vault created, locked, then a wrong password.
    await go('home');
    await page.locator('#master-password').fill('un mot de passe');
    await click(page.getByRole('button', { name: 'Créer le coffre', exact: true }));
    await walk('empty vault');
    await go('vault');
    await click(page.locator('[data-action="lockVault"]'));
    await go('home');
    await page.locator('#master-password').fill('pas le bon');
    await click(page.getByRole('button', { name: 'Déverrouiller', exact: true }));
    await scan('wrong password');
    await page.locator('#master-password').fill('un mot de passe');
    await click(page.getByRole('button', { name: 'Déverrouiller', exact: true }));

    // A pairing waiting for the phone.
    await go('mobile');
    await click(page.locator('[data-action="startQrPairing"]'));
    await walk('pairing');
    await go('diagnostic');
    await click(page.locator('[data-action="runLocalDiagnostic"]'));
    await scan('pairing, local diagnostic report');

    for (const scenario of scenarios) {
      await go('demo');
      await click(page.locator(`[data-action="loadDemo"][data-arg-scenario="${scenario}"]`));
      await walk(`demonstration ${scenario}`);
    }
    for (let p = 1; p <= 31; p += 1) {
      await page.evaluate((x) => window.ombrivelOpenRightsPack(x), p);
      await settle(page);
      await scan(`pack ${p}`);
    }
    assert.deepEqual([...found], []);
  } finally {
    await server.stop();
  }
});
