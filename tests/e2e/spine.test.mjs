// First launch, roles, the splash, locked and public sections, the navigation log,
// the professional settings — tried as a new user would.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test('first launch shows the role choice above the vault panel; Pro shows the splash for 1.9 s', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    const choice = page.getByRole('heading', { name: 'Choisir votre espace Ombrivel' });
    const vault = page.getByRole('heading', { name: 'Créer votre coffre local chiffré' });
    await choice.waitFor();
    const [c, v] = [await choice.boundingBox(), await vault.boundingBox()];
    assert.ok(c.y < v.y, 'role choice above the vault panel');
    await expectNoAxeViolations(page, assert, 'first launch');

    await page.getByRole('button', { name: /^Pro/ }).click();
    const splash = page.getByText('Bonjour Docteur LAVERNE');
    await splash.waitFor();
    const shownAt = Date.now();
    await splash.waitFor({ state: 'detached', timeout: 6000 });
    const shown = Date.now() - shownAt;
    assert.ok(shown > 1200 && shown < 4500, `splash shown ${shown} ms`);
    await page.getByRole('heading', { name: 'Créer votre coffre local chiffré' }).waitFor({ state: 'detached' }).catch(() => {});
    assert.equal(await page.getByRole('heading', { name: 'Choisir votre espace Ombrivel' }).count(), 0);
  } finally {
    await server.stop();
  }
});

test('protected sections are locked without a vault; public ones work; reference marks the rights button', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    await page.getByRole('button', { name: /^Particulier/ }).click();
    await settle(page);
    await page.locator('nav').getByRole('button', { name: 'Importer' }).click();
    await page.getByRole('heading', { name: 'Importer des documents' }).waitFor();
    await page.getByText('Coffre verrouillé').waitFor();
    await expectNoAxeViolations(page, assert, 'locked panel');
    await page.locator('nav').getByRole('button', { name: 'Accueil' }).click();
    await page.getByRole('heading', { name: 'Créer votre coffre local chiffré' }).waitFor();
    assert.equal(await page.getByText('Coffre verrouillé').count(), 0);

    for (const section of ['rights', 'certificate', 'mobile', 'help', 'updates']) {
      await page.evaluate((s) => window.ombrivelSwitchSection(s), section);
      await settle(page);
      assert.equal(await page.getByText('Coffre verrouillé').count(), 0, section);
    }
    await page.getByRole('button', { name: 'Aide / Paramètres' }).click();
    await page.getByRole('heading', { name: 'Outils secondaires' }).waitFor();
    await expectNoAxeViolations(page, assert, 'help');

    await page.evaluate(() => window.ombrivelSwitchSection('reference'));
    await settle(page);
    const active = page.locator('.nav-button.active');
    assert.equal((await active.innerText()).trim(), 'Référentiel droits & aides');

    // The page hook opens one pack of the library from outside the page's own buttons.
    await page.evaluate(() => window.ombrivelSwitchSection('help'));
    await page.evaluate(() => window.ombrivelOpenRightsPack(2));
    await settle(page);
    assert.equal((await page.locator('.nav-button.active').innerText()).trim(), 'Référentiel droits & aides');
    assert.match(await page.locator('#pack-title').innerText(), /^Parcours MDPH complet/);
  } finally {
    await server.stop();
  }
});

test('the navigation log keeps 40 lines', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    for (let i = 0; i < 12; i++) {
      await page.evaluate((s) => window.ombrivelSwitchSection(s), i % 2 ? 'help' : 'rights');
    }
    await settle(page);
    const log = await page.evaluate(() => window.ombrivelNavDebug());
    assert.equal(log.length, 40);
    assert.equal(JSON.parse(log[39]).label, 'switchSection:after-render');
  } finally {
    await server.stop();
  }
});

test('the practitioner name is trimmed, cut to 64, restored when empty, and survives a restart', async () => {
  const server = await startServer();
  const dataDir = server.dataDir;
  try {
    const page = await openPage(browser, server.url);
    await page.getByRole('button', { name: /^Pro/ }).click();
    await page.getByText('Bonjour Docteur LAVERNE').waitFor();
    await page.getByText('Bonjour Docteur LAVERNE').waitFor({ state: 'detached', timeout: 6000 });
    await page.getByRole('button', { name: 'Paramètres Pro' }).click();
    const field = page.getByLabel("Nom affiché à l'ouverture");
    await field.fill('   ');
    await field.press('Tab');
    await settle(page);
    assert.equal(await field.inputValue(), 'Docteur LAVERNE');
    await field.fill('  ' + 'Dr Élise Martin '.repeat(8) + '  ');
    await field.press('Tab');
    await settle(page);
    const kept = await field.inputValue();
    assert.equal(kept.length, 64);
    assert.ok(kept.startsWith('Dr Élise Martin'));
    await expectNoAxeViolations(page, assert, 'professional settings');
    await server.stop({ keepData: true });

    const again = await startServer({ dataDir });
    try {
      const page2 = await openPage(browser, again.url);
      await page2.getByText('Bonjour ' + kept.trim()).waitFor();
    } finally {
      await again.stop();
    }
  } finally {
    await server.stop().catch(() => {});
  }
});

test('browser mode refuses requests without the token or from a foreign host or origin', async () => {
  const server = await startServer();
  try {
    const base = new URL(server.url);
    const token = base.searchParams.get('token');
    const bridge = `${base.origin}/bridge`;
    const post = (headers) => fetch(bridge, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: '{"type":"start"}' });
    assert.equal((await post({})).status, 403);
    assert.equal((await post({ 'X-Ombrivel-Token': 'faux' })).status, 403);
    assert.equal((await post({ 'X-Ombrivel-Token': token, Origin: 'http://evil.example' })).status, 403);
    assert.equal((await fetch(base.origin + '/')).status, 403);
    assert.equal((await post({ 'X-Ombrivel-Token': token })).status, 200);
    // A foreign Host header (DNS rebinding) is refused even with the token.
    const { request } = await import('node:http');
    const status = await new Promise((resolve) => {
      const req = request({ host: '127.0.0.1', port: base.port, path: '/?token=' + token, headers: { Host: 'rebind.example:' + base.port } },
        (res) => { res.resume(); resolve(res.statusCode); });
      req.end();
    });
    assert.equal(status, 403);
  } finally {
    await server.stop();
  }
});
