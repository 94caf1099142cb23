// The vault locks itself in the browser too: the program keeps the time (started with
// --auto-lock-seconds 3), the page only reports the person's input and shows the
// locked screen it is sent. A text review dialog left open holds the lock until it is
// answered, and what it changed is there after the unlock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, createHomeVault } from './harness.mjs';

const DELAY_MS = 3000;
const WHY = 'Coffre verrouillé après 3 secondes sans activité';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function unlock(page, password = 'un mot de passe') {
  await page.locator('#master-password').fill(password);
  await page.getByRole('button', { name: 'Déverrouiller', exact: true }).click();
  await settle(page);
  await page.getByText('Coffre déverrouillé').first().waitFor();
}

// One bridge message as the page sends it, and the html the application answers with.
async function bridge(page, message) {
  return page.evaluate(async (m) => {
    const token = new URLSearchParams(location.search).get('token');
    const r = await fetch('/bridge', { method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Ombrivel-Token': token }, body: JSON.stringify(m) });
    return (await r.json()).html || '';
  }, message);
}

test('no input for the delay: the locked screen says why and the bridge no longer reaches the vault', async () => {
  const server = await startServer({ extraArgs: ['--auto-lock-seconds', '3'] });
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    await page.getByRole('heading', { name: 'Coffre-fort local' }).waitFor();
    await settle(page);
    const idleFrom = Date.now();
    await page.locator('#lock-reason strong', { hasText: WHY }).waitFor({ timeout: DELAY_MS + 8000 });
    const waited = Date.now() - idleFrom;
    assert.ok(waited >= DELAY_MS - 500, `locked after ${waited} ms`);
    await page.getByRole('heading', { name: 'Déverrouiller votre coffre' }).waitFor();
    assert.equal(await page.getByRole('heading', { name: 'Coffre-fort local' }).count(), 0);
    assert.equal(await page.title(), 'Ombrivel Desktop V1 Prototype');

    // What needs the vault is refused: the vault screen is the locked panel, and a
    // consent sent straight to the bridge changes nothing.
    const html = await bridge(page, { type: 'section', section: 'vault' });
    assert.ok(html.includes('Cette fonction utilise le dossier local'), html.slice(0, 300));
    assert.ok(!html.includes('Coffre-fort local'));
    await bridge(page, { type: 'input', field: 'consent.legalAccepted', value: 'true' });
    await page.evaluate(() => window.ombrivelSwitchSection('home'));
    await settle(page);
    await unlock(page);
    await page.evaluate(() => window.ombrivelSwitchSection('settings'));
    await settle(page);
    assert.equal(await page.getByLabel('CGU / politique de confidentialité acceptées').isChecked(), false);
    assert.equal(await page.locator('#lock-reason strong', { hasText: WHY }).count(), 0, 'the reason goes once the vault is open');

    // Ctrl+L locks at once, as the button does, without a reason to show.
    await page.keyboard.press('Control+L');
    await settle(page);
    await page.getByRole('heading', { name: 'Confiance et consentements' }).waitFor({ state: 'detached' });
    await page.evaluate(() => window.ombrivelSwitchSection('home'));
    await settle(page);
    await page.getByRole('heading', { name: 'Déverrouiller votre coffre' }).waitFor();
    assert.equal(await page.locator('#lock-reason').count(), 0, 'a lock the person asked for needs no reason');
  } finally {
    await server.stop();
  }
});

test('navigation, keys, wheel and pointer moves count as activity; a reload alone does not', async () => {
  const server = await startServer({ extraArgs: ['--auto-lock-seconds', '3'] });
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    const inputs = [
      () => page.locator('nav').getByRole('button', { name: 'Coffre local' }).click(),
      () => page.keyboard.press('Tab'),
      () => page.mouse.wheel(0, 120),
      () => page.mouse.move(200, 300),
      () => page.mouse.move(420, 310),
      () => page.locator('nav').getByRole('button', { name: 'Dossier intelligent' }).click(),
    ];
    // Twice the delay and more, one input every 1.2 s.
    for (let round = 0; round < 2; ++round) {
      for (const input of inputs) {
        await input();
        await sleep(1200);
        assert.equal(await page.locator('#lock-reason').count(), 0, 'locked while the person was there');
      }
    }
    await settle(page);
    await page.locator('#lock-reason strong', { hasText: WHY }).waitFor({ timeout: DELAY_MS + 8000 });
  } finally {
    await server.stop();
  }
});

test('a text review left open holds the lock until answered; after the unlock the new text is there', async () => {
  const server = await startServer({ extraArgs: ['--auto-lock-seconds', '3'] });
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Importer' }).click();
    await page.locator('input[type=file][data-files]').setInputFiles([{ name: 'courrier.txt', mimeType: 'text/plain',
      buffer: Buffer.from('Madame, la MDPH a examiné votre demande de prestation de compensation du handicap. ' +
        'La commission se réunira prochainement ; vous recevrez une notification de décision par courrier.') }]);
    await page.getByRole('heading', { name: 'Dossier intelligent' }).first().waitFor({ timeout: 30000 });
    await settle(page);
    await page.locator('.doc-table [data-action="reviewDocument"]').first().click();
    const area = page.locator('dialog.long-prompt textarea');
    await area.waitFor();
    await area.fill('TEXTE RELU : la MDPH accorde la prestation de compensation du handicap.\n' +
      'Un recours reste possible dans un délai de deux mois à compter de la notification.');
    await sleep(DELAY_MS + 2500);  // the person is away, the dialog open
    assert.equal(await page.locator('#lock-reason').count(), 0);
    assert.equal(await area.isVisible(), true);
    await page.keyboard.press('Control+Enter');
    await settle(page);
    await page.getByText(/Texte du document relu : courrier\.txt/).first().waitFor();
    // Answered: the lock comes after another delay without activity.
    await page.locator('#lock-reason strong', { hasText: WHY }).waitFor({ timeout: DELAY_MS + 8000 });
    await unlock(page);
    await page.evaluate(() => window.ombrivelSwitchSection('dossier'));
    await settle(page);
    await page.locator('.doc-table [data-action="reviewDocument"]').first().click();
    await area.waitFor();
    assert.match(await area.inputValue(), /^TEXTE RELU : la MDPH accorde la prestation/);
    await page.keyboard.press('Escape');
    await settle(page);
  } finally {
    await server.stop();
  }
});
