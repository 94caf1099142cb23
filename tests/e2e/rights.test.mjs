// The rights screen in the browser: searching without a vault (focus and caret stay in
// the field while the section is redrawn at every keystroke), opening a result, its
// pieces message, the refusal to add a pack without a vault, then adding a pack to a
// real vault and finding its marker document and timeline entry in what was saved.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations, binary } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const NO_VAULT = "Ouvrez ou créez un coffre local avant d'ajouter ce pack au dossier.";

async function chooseHomeRoleIfAsked(page) {
  const card = page.getByRole('button', { name: /^Particulier/ });
  if (await card.count()) {
    await card.first().click();
    await settle(page);
  }
}

async function openRights(page) {
  await page.locator('nav').getByRole('button', { name: 'Référentiel droits & aides' }).click();
  await page.getByRole('heading', { name: 'Bibliothèque experte locale' }).waitFor();
}

const field = (page) => page.locator('#rights-search');
const fieldState = (page) => page.evaluate(() => {
  const el = document.getElementById('rights-search');
  return { focused: document.activeElement === el, value: el.value, caret: el.selectionStart };
});
const detailTitle = (page) => page.locator('#pack-title').innerText();

test('without a vault: search, keep focus while typing, open a result, read its pieces', async () => {
  const server = await startServer();
  const dialogs = [];
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', async (d) => { dialogs.push(d.message()); await d.accept(); });
    await chooseHomeRoleIfAsked(page);
    await openRights(page);
    await expectNoAxeViolations(page, assert, 'rights screen, no query');

    // Real keystrokes: every one redraws the whole section.
    await field(page).click();
    await page.keyboard.type('AAH refusée', { delay: 30 });
    await settle(page);
    assert.deepEqual(await fieldState(page), { focused: true, value: 'AAH refusée', caret: 11 });
    await page.getByRole('heading', { name: 'Pourquoi ce pack ressort' }).waitFor();

    // The caret stays where the person put it, not at the end.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('x');
    await settle(page);
    assert.deepEqual(await fieldState(page), { focused: true, value: 'AAH refusxée', caret: 10 });
    await page.keyboard.press('Backspace');
    await settle(page);
    assert.deepEqual(await fieldState(page), { focused: true, value: 'AAH refusée', caret: 9 });

    // Results carry their two first matched terms; open the second one.
    const results = page.locator('#rights-results button');
    assert.ok(await results.count() >= 2);
    const second = results.nth(1);
    const label = await second.innerText();
    const number = label.match(/^Pack (\d+)/)[1];
    await second.click();
    await settle(page);
    assert.equal(await second.getAttribute('aria-current'), 'true');
    assert.equal(await detailTitle(page), label.split('\n')[1]);
    assert.equal(await field(page).inputValue(), 'AAH refusée', 'choosing a result keeps the query');

    await page.locator('#rights-detail').getByRole('button', { name: 'Pièces à préparer' }).click();
    await settle(page);
    const pieces = dialogs.at(-1).split('\n');
    assert.equal(pieces[0], `Pièces à préparer - Pack ${number}`);
    assert.equal(pieces[1], '');
    assert.ok(pieces.length > 2 && pieces.slice(2).every((line) => line.startsWith('- ')), dialogs.at(-1));

    await page.getByRole('button', { name: 'Ajouter à mon dossier' }).click();
    await settle(page);
    assert.equal(dialogs.at(-1), NO_VAULT);
    await page.getByRole('heading', { name: 'Bibliothèque experte locale' }).waitFor();

    // A chip puts its query in the field and explains itself; one edited letter removes the box.
    await page.getByRole('group', { name: 'Recherche par situation' }).getByRole('button', { name: "J'ai reçu un refus" }).click();
    await settle(page);
    assert.equal(await field(page).inputValue(), 'refus notification recours MDPH délai motifs pièces nouvelles');
    await page.locator('#rights-explanation').getByRole('heading', { name: "J'ai reçu un refus" }).waitFor();
    await expectNoAxeViolations(page, assert, 'rights screen, explanation box');
    await field(page).click();
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await settle(page);
    assert.equal(await page.locator('#rights-explanation .explanation-box').count(), 0);
    assert.equal((await fieldState(page)).focused, true);

    // Typed back by hand, the exact text brings the box again; the box appearing above
    // the field must not take the focus away from it.
    await page.keyboard.type('s');
    await settle(page);
    await page.locator('#rights-explanation').getByRole('heading', { name: "J'ai reçu un refus" }).waitFor();
    assert.deepEqual(await fieldState(page),
      { focused: true, value: 'refus notification recours MDPH délai motifs pièces nouvelles', caret: 61 });
  } finally {
    await server.stop();
  }
});

test('with a vault: a pack added to the dossier becomes a marker document and a timeline entry', async () => {
  const server = await startServer();
  const dialogs = [];
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', async (d) => { dialogs.push(d.message()); await d.accept(); });
    await chooseHomeRoleIfAsked(page);
    await page.locator('#master-password').fill('un mot de passe');
    await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
    await settle(page);

    // The home quick action opens pack 2 directly.
    await page.getByRole('button', { name: /^Dossier MDPH/ }).click();
    await settle(page);
    assert.equal(await detailTitle(page), 'Parcours MDPH complet : dépôt, évaluation, décision');

    await field(page).fill('recours MDPH délai');
    await settle(page);
    const first = page.locator('#rights-results button').first();
    assert.match(await first.innerText(), /^Pack 5\n/);
    await first.click();
    await settle(page);
    await page.getByRole('button', { name: 'Ajouter à mon dossier' }).click();
    await settle(page);
    assert.deepEqual(dialogs, []);
    await page.getByText('Pack 5 ajouté au dossier').first().waitFor();

    const markerName = 'Repère Ombrivel - Pack 5 - Recours MDPH : délais, pièces et réponse prudente.txt';
    await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
    const row = page.locator('.doc-table tbody tr', { hasText: markerName });
    await row.waitFor();
    assert.deepEqual((await row.locator('td').allInnerTexts()).slice(0, 4),
      [markerName, 'Repère dossier', 'MDPH', 'urgent']);

    // What was saved: the encrypted backup, opened with the same password.
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Exporter sauvegarde chiffrée' }).click(),
    ]);
    const path = join(mkdtempSync(join(tmpdir(), 'ombrivel-rights-')), 'backup.json');
    await download.saveAs(path);
    const envelope = JSON.parse(readFileSync(path, 'utf8')).encryptedVault;
    const vault = JSON.parse(execFileSync(binary, ['engine', 'decryptVault'],
      { input: JSON.stringify({ password: 'un mot de passe', envelope }) }).toString());
    assert.deepEqual(vault.documents.map((d) => d.name), [markerName]);
    assert.deepEqual(vault.documents[0].intents, ['PACK_5', 'recours_mdph']);
    assert.deepEqual(vault.timeline.map((e) => [e.label, e.level]),
      [['Pack 5 ajouté comme repère de préparation', 'danger'], ['Coffre local créé', 'info']]);

    // The decision screen of this dossier (no decision letter yet) reads as checked, not as broken.
    await page.getByRole('button', { name: /^Analyse décision MDPH/ }).click();
    await page.getByRole('heading', { name: 'Analyseur de décision MDPH / CDAPH' }).waitFor();
    await page.getByText('Pas encore assez d\'éléments pour simuler un raisonnement prudent.').waitFor();
    assert.equal(await page.getByText('Signal de vigilance C005').count(), 0);
    await expectNoAxeViolations(page, assert, 'decision screen');
  } finally {
    await server.stop();
  }
});

test('professional role with a vault: the rights screen sits in the module view and passes axe', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    const pro = page.getByRole('button', { name: /^Pro/ });
    if (await pro.count()) await pro.first().click();
    else await page.getByRole('button', { name: 'Basculer Pro' }).click();
    await settle(page);
    await page.waitForFunction(() => !document.querySelector('.splash'), null, { timeout: 5000 });
    await page.locator('#master-password').fill('un mot de passe');
    await page.getByRole('button', { name: 'Créer le coffre', exact: true }).click();
    await settle(page);
    await openRights(page);
    await page.getByRole('heading', { name: 'Référentiel droits & aides', level: 2 }).waitFor();
    await page.getByText('Recherche locale dans les packs Ombrivel, sans promesse de droit.').waitFor();
    await field(page).click();
    await page.keyboard.type('PCH', { delay: 30 });
    await settle(page);
    assert.deepEqual(await fieldState(page), { focused: true, value: 'PCH', caret: 3 });
    await expectNoAxeViolations(page, assert, 'rights screen, pro role');
  } finally {
    await server.stop();
  }
});
