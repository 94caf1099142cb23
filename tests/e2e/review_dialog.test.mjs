// Reviewing a whole letter's text: the page's own dialog with a multi-line text area,
// driven by the keyboard alone (Ctrl+Enter validates, Escape cancels and changes nothing).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test('the review of a document text is a multi-line dialog used by keyboard', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);
    await page.getByRole('button', { name: 'Dossier de démonstration' }).click();
    await settle(page);
    await page.evaluate(() => window.ombrivelSwitchSection('dossier'));
    await settle(page);

    const review = () => page.locator('.doc-table [data-action="reviewDocument"]').first();
    await review().click();
    const area = page.locator('dialog.long-prompt textarea');
    await area.waitFor();
    assert.equal(await area.evaluate((el) => el === document.activeElement), true, 'the text area has the focus');
    assert.ok((await area.inputValue()).length > 120);
    await expectNoAxeViolations(page, assert, 'review dialog');

    // Escape: nothing changes.
    const before = await page.locator('.doc-table').innerText();
    await page.keyboard.press('Escape');
    await settle(page);
    assert.equal(await page.locator('dialog.long-prompt').count(), 0);
    assert.equal(await page.locator('.doc-table').innerText(), before);

    // A new text on two lines, validated with Ctrl+Enter.
    await review().click();
    await area.waitFor();
    await area.fill('');
    await page.keyboard.type('Courrier relu : la MDPH demande un certificat médical récent.');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('Délai de réponse : deux mois.');
    await page.keyboard.press('Control+Enter');
    await settle(page);
    assert.equal(await page.locator('dialog.long-prompt').count(), 0);
    await page.getByText(/Texte du document relu : /).first().waitFor();
  } finally {
    await server.stop();
  }
});
