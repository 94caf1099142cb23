// Where the person lands: after a click on the navigation, choosing a role, creating a
// vault, loading a demonstration, switching role and following the skip link, the
// focus is on the heading of what is now shown, and that heading is in view. A dossier
// just opened lands on its own title, not on a panel further down that offers the
// demonstration again; the printable diagnostic lands on the report's title. At both
// window sizes the documents table fits its box.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// The focused element: a heading inside the shown section, visible in the window.
async function landed(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    const box = el.getBoundingClientRect();
    return {
      heading: /^H[12]$/.test(el.tagName) && (!!el.closest('#section-main, #section-area') || el.id === 'opened-dossier'),
      text: el.textContent.trim(),
      inView: box.top >= -1 && box.top < window.innerHeight - 20,
    };
  });
}

async function expectLanded(page, label, text) {
  const at = await landed(page);
  assert.ok(at.heading, `${label}: focus on a heading of the section (got "${at.text}")`);
  assert.ok(at.inView, `${label}: the heading is in view`);
  if (text) assert.equal(at.text, text, label);
}

test('focus follows the person through the first steps, in both sizes of window', async () => {
  for (const viewport of [{ width: 1280, height: 820 }, { width: 800, height: 600 }]) {
    const server = await startServer();
    try {
      const page = await openPage(browser, server.url);
      await page.setViewportSize(viewport);
      page.on('dialog', (d) => d.accept());
      const size = `${viewport.width}×${viewport.height}`;

      await page.getByRole('button', { name: /^Particulier/ }).click();
      await settle(page);
      await expectLanded(page, `${size} role chosen`);

      await page.locator('#master-password').fill('un mot de passe');
      await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
      await settle(page);
      await expectLanded(page, `${size} vault created`, 'Votre dossier');

      for (const name of ['Importer', 'Coffre local', 'Dossier intelligent', 'Référentiel droits', 'Je suis perdu', 'Mobile', 'Accueil']) {
        const button = page.locator('nav').getByRole('button', { name: new RegExp('^' + name) }).first();
        await button.click();
        await settle(page);
        await expectLanded(page, `${size} navigation ${name}`);
      }

      await page.evaluate(() => window.ombrivelSwitchSection('demo'));
      await settle(page);
      await page.getByRole('button', { name: 'Charger ce dossier fictif' }).first().click();
      await settle(page);
      await expectLanded(page, `${size} demonstration loaded`, 'Dossier de démonstration');

      await page.evaluate(() => window.ombrivelSwitchSection('summary'));
      await settle(page);
      await page.getByRole('button', { name: 'Exporter diagnostic PDF' }).click();
      await settle(page);
      await expectLanded(page, `${size} printable diagnostic`, 'Rapport de démonstration Ombrivel');

      // The documents table fits its box: no sideways scrolling to reach "Relire".
      await page.evaluate(() => window.ombrivelSwitchSection('vault'));
      await settle(page);
      const fits = await page.locator('.table-wrap').evaluate((el) => el.scrollWidth <= el.clientWidth + 1);
      assert.ok(fits, `${size}: the documents table is wider than its box`);
      await expectNoAxeViolations(page, assert, `${size} documents table`);

      await page.getByRole('button', { name: 'Basculer Pro' }).click();
      await settle(page);
      await expectLanded(page, `${size} role switched`);

      await page.keyboard.press('Tab');
      await page.locator('.skip-link').focus();
      await page.keyboard.press('Enter');
      await expectLanded(page, `${size} skip link`);
    } finally {
      await server.stop();
    }
  }
});
