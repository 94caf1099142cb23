// The doctor's side in the browser, professional role: the forms library searched by
// chip and by free text, a form selected, the certificate assistant on the motor
// demonstration, the live coherence check while typing (the caret stays put and
// nothing else is redrawn), the working text kept across sections — with axe-core in
// the normal, high-contrast and simple modes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const go = async (page, section) => { await page.evaluate((s) => window.ombrivelSwitchSection(s), section); await settle(page); };
const splashGone = (page) => page.getByText(/^Bonjour /).waitFor({ state: 'detached', timeout: 8000 });
const cardNames = (page) => page.locator('.form-card h3').allInnerTexts();
const verdict = (page) => page.locator('.certificate-verdict').innerText();

test('forms library, certificate assistant, live coherence check, working text', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.getByRole('button', { name: /^Pro/ }).click();
    await settle(page);
    await splashGone(page);

    // Vault locked: the assistant reads an empty dossier.
    await go(page, 'certificate');
    assert.equal(await verdict(page), '12/100 — Certificat fragile pour commission');
    assert.equal(await cardNames(page).then((n) => n.length), 19);

    await page.getByRole('button', { name: 'MDPH', exact: true }).click();
    await settle(page);
    assert.equal((await cardNames(page)).length, 13);

    await page.locator('#forms-search').fill('MDPH PCH');
    await settle(page);
    assert.equal((await cardNames(page)).length, 0);
    await page.getByRole('heading', { name: 'Aucun formulaire trouvé' }).waitFor();

    await page.locator('#forms-search').fill('');
    await settle(page);
    const ald = page.locator('.form-card').filter({ has: page.getByRole('heading', { name: 'ALD / protocole de soins' }) });
    await ald.getByRole('button', { name: 'Aide IA' }).click();
    await settle(page);
    assert.equal(await page.locator('#selected-cerfa-preparation h2').innerText(), 'ALD / protocole de soins');
    const certificate = page.locator('.form-card').filter({ has: page.getByRole('heading', { name: 'Certificat médical MDPH' }) });
    await certificate.getByRole('button', { name: 'Préparer avec Ombrivel' }).click();
    await settle(page);
    assert.equal(await page.locator('#selected-cerfa-preparation h2').innerText(), 'Certificat médical MDPH');

    // The motor demonstration, then back to the assistant.
    await go(page, 'home');
    await page.getByRole('button', { name: 'Dossier de démonstration' }).click();
    await settle(page);
    await splashGone(page);
    await go(page, 'certificate');
    const ringLabel = await page.locator('svg.score-ring').getAttribute('aria-label');
    const score = Number(ringLabel.match(/\d+/)[0]);
    assert.ok(score > 12, `score ${score} reads the demonstration's certificate`);
    assert.match(await verdict(page), new RegExp(`^${score}/100 — Certificat `));
    assert.equal(await page.locator('.section-rows li').count(), 7);
    assert.equal(await page.locator('.check-tiles .alert-item').count(), 16);
    await page.getByText('Certificat médical MDPH.pdf · Certificat · ').first().waitFor();
    await expectNoAxeViolations(page, assert, 'certificate section');

    // Typing in the live check redraws its result area alone.
    await page.locator('.certificate-hero').evaluate((el) => { el.dataset.probe = 'kept'; });
    const draft = page.locator('#live-coherence-draft');
    const sentence = 'la personne marche 500 m sans aide, sans douleur particulière.';
    await draft.click();
    await page.keyboard.type(sentence);
    await settle(page);
    await page.locator('#live-coherence-result').getByText('Contradiction forte à traiter').waitFor();
    await page.locator('#live-coherence-result').getByText('Saisie : environ 500 m. Pièce source : environ 80 m. À relire avant export.').waitFor();
    const caret = () => draft.evaluate((el) => [document.activeElement === el, el.selectionStart, el.selectionEnd]);
    assert.deepEqual(await caret(), [true, sentence.length, sentence.length]);
    // The caret moved back into the sentence stays there through the next keystrokes.
    for (let i = 0; i < 10; i += 1) await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('xy');
    await settle(page);
    const at = sentence.length - 10 + 2;
    assert.deepEqual(await caret(), [true, at, at]);
    assert.equal(await page.locator('.certificate-hero').getAttribute('data-probe'), 'kept', 'the rest of the page was not redrawn');

    // The confirmation shows under the button pressed, in view, not below every finding.
    const justify = page.locator('#live-coherence-result').getByRole('button', { name: "Justifier l'écart" }).first();
    await justify.click();
    await settle(page);
    const feedback = page.locator('#live-coherence-result .coherence-finding').first().locator('.coherence-feedback');
    assert.equal(await feedback.innerText(), "Justifier l'écart noté pour la relecture. Aucun document n'est modifié automatiquement.");
    const gap = () => page.evaluate(() => {
      const button = document.querySelector('#live-coherence-result .coherence-finding button').getBoundingClientRect();
      const line = document.querySelector('#live-coherence-result .coherence-feedback').getBoundingClientRect();
      return { below: line.top - button.bottom, inView: line.bottom <= window.innerHeight + 1 && line.top >= 0 };
    });
    await page.waitForFunction(() => {
      const line = document.querySelector('#live-coherence-result .coherence-feedback').getBoundingClientRect();
      return line.bottom <= window.innerHeight + 1 && line.top >= 0;
    }, null, { timeout: 3000 }).catch(() => {});
    const seen = await gap();
    assert.ok(seen.below >= 0 && seen.below < 80 && seen.inView, JSON.stringify(seen));

    // The working text edited, another section, back: the edit is still there.
    const working = page.locator('#certificate-draft-text');
    assert.match(await working.inputValue(), /^Résumé fonctionnel pour consultation \/ certificat médical MDPH/);
    await working.fill('Texte relu par le médecin : marche limitée, à confirmer.');
    await settle(page);
    await go(page, 'dossier');
    await go(page, 'certificate');
    assert.equal(await working.inputValue(), 'Texte relu par le médecin : marche limitée, à confirmer.');
    assert.equal(await draft.inputValue(), sentence.slice(0, sentence.length - 10) + 'xy' + sentence.slice(sentence.length - 10));

    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await settle(page);
    assert.match(await working.inputValue(), /^Résumé fonctionnel pour consultation/);

    await page.getByRole('button', { name: 'Contraste' }).click();
    await settle(page);
    await expectNoAxeViolations(page, assert, 'certificate section, high contrast');
    await page.getByRole('button', { name: 'Contraste' }).click();
    await page.getByRole('button', { name: 'Mode simple' }).click();
    await settle(page);
    await expectNoAxeViolations(page, assert, 'certificate section, simple mode');
  } finally {
    await server.stop();
  }
});
