// What a person meets in the first hour, where they are looking: the forms search says
// its result beside the field; the alerts and the history can be reached from the
// screens that speak of them; the phone's card shows no code before a pairing; the
// simple mode keeps the sidebar's last button in the window.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const go = async (page, section) => { await page.evaluate((s) => window.ombrivelSwitchSection(s), section); await settle(page); };
const chooseHome = async (page) => { await page.getByRole('button', { name: /^Particulier/ }).click(); await settle(page); };
const loadDemo = async (page) => {
  await page.getByRole('button', { name: 'Dossier de démonstration' }).first().click();
  await settle(page);
};

test('the forms search answers beside the field, and its chips show the query', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    await page.getByRole('button', { name: /^Pro/ }).click();
    await settle(page);
    await go(page, 'certificate');
    const field = page.locator('#forms-search');
    const count = page.locator('#forms-search-count');
    assert.equal(await count.getAttribute('aria-live'), 'polite');
    assert.equal(await field.getAttribute('aria-describedby'), 'forms-search-count');
    assert.equal(await count.textContent(), '', 'nothing said before a search');

    const cases = [
      { query: 'invalidité', count: /^\d+ formulaires? trouvés?$/ },
      { query: 'zzzz', count: /^Aucun formulaire trouvé$/ },
    ];
    for (const c of cases) {
      await field.click();
      await field.fill('');
      await page.keyboard.type(c.query);
      await settle(page);
      const said = await count.textContent();
      assert.match(said, c.count, c.query);
      // Said where the person looks: just under the field, in the window.
      const [f, n] = await Promise.all([field.boundingBox(), count.boundingBox()]);
      assert.ok(n.y - (f.y + f.height) < 60 && n.y + n.height <= 820, `${c.query}: ${JSON.stringify({ f, n })}`);
      if (said.startsWith('Aucun')) {
        assert.equal(await page.getByRole('button', { name: 'Voir les résultats' }).count(), 0);
      } else {
        const shown = Number(said.split(' ')[0]);
        assert.equal(await page.locator('#forms-results .form-card, #forms-results article').count() > 0, true);
        await page.getByRole('button', { name: 'Voir les résultats' }).click();
        await settle(page);
        const focus = await page.evaluate(() => {
          const el = document.activeElement;
          const box = el.getBoundingClientRect();
          return { id: el.id, inView: box.top < window.innerHeight && box.bottom > 0 };
        });
        assert.deepEqual(focus, { id: 'forms-results', inView: true }, `${c.query}: ${shown} results`);
      }
    }

    // A chip is pressed while the query is its own; typing something else releases it.
    const chip = page.locator('.forms-search .chip', { hasText: /^CAF$/ });
    await chip.click();
    await settle(page);
    assert.equal(await chip.getAttribute('aria-pressed'), 'true');
    assert.equal(await page.locator('.forms-search .chip[aria-pressed="true"]').count(), 1);
    await field.click();
    await page.keyboard.type(' retraite');
    await settle(page);
    assert.equal(await page.locator('.forms-search .chip[aria-pressed="true"]').count(), 0);
    await expectNoAxeViolations(page, assert, 'forms search with its count');
  } finally {
    await server.stop();
  }
});

test('the alerts and the history are reachable from the dossier and the home screen, in both roles', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await chooseHome(page);
    await loadDemo(page);
    const routes = [
      { from: 'home', button: 'Voir toutes les alertes', heading: 'Alertes IA' },
      { from: 'home', button: "Voir l'historique", heading: 'Timeline intelligente' },
      { from: 'dossier', button: 'Voir toutes les alertes', heading: 'Alertes IA' },
      { from: 'dossier', button: "Voir l'historique", heading: 'Timeline intelligente' },
    ];
    for (const role of ['particulier', 'pro']) {
      if (role === 'pro') {
        await page.getByRole('button', { name: 'Basculer Pro' }).click();
        await settle(page);
      }
      for (const r of routes) {
        await go(page, r.from);
        await page.locator('#section-main').getByRole('button', { name: r.button }).first().click();
        await settle(page);
        await page.locator('#section-main').getByRole('heading', { name: r.heading }).first().waitFor({ timeout: 5000 });
      }
    }
  } finally {
    await server.stop();
  }
});

// Laying out only the panels near the window (content-visibility) was measured: it took
// them out of Chromium's accessibility tree, so the long screens stay laid out whole.
test('panels far below the window keep their text for screen readers and find-in-page', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await chooseHome(page);
    await loadDemo(page);
    await go(page, 'dossier');
    const far = 'Graphe relationnel du dossier';
    const below = await page.getByRole('heading', { name: far }).evaluate((h) => h.getBoundingClientRect().top - window.innerHeight);
    assert.ok(below > 1000, `the panel lies far below the window (${below} px)`);
    // The accessibility tree a screen reader reads holds it as a heading.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    assert.ok(nodes.some((n) => n.role?.value === 'heading' && n.name?.value === far), 'heading in the accessibility tree');
    // Find-in-page finds its words.
    assert.equal(await page.evaluate((t) => { window.getSelection().removeAllRanges(); return window.find(t); }, far), true);
  } finally {
    await server.stop();
  }
});

test('the phone card before a pairing, and the simple mode sidebar at 1280×820', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await chooseHome(page);
    await go(page, 'mobile');
    const card = page.locator('#local-qr-transfer-card');
    assert.equal(await card.getByText('expire en 5 min').count(), 0, 'no expiry without a code');
    assert.equal(await card.locator('svg').count(), 0);
    await card.getByText("Aucun QR pour l'instant").waitFor();

    await go(page, 'home');
    await loadDemo(page);
    await page.getByRole('button', { name: 'Mode simple' }).click();
    await settle(page);
    for (const role of ['particulier', 'pro']) {
      if (role === 'pro') {
        await page.getByRole('button', { name: 'Basculer Pro' }).click();
        await settle(page);
      }
      const last = await page.locator('.sidebar button').last().evaluate((b) => {
        const box = b.getBoundingClientRect();
        return { text: b.textContent.trim(), bottom: box.bottom, height: window.innerHeight };
      });
      assert.equal(last.text, 'Quitter démo', role);
      assert.ok(last.bottom <= last.height, `${role}: ${JSON.stringify(last)}`);
    }
  } finally {
    await server.stop();
  }
});
