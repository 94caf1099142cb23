// The appeal deadline in the browser, with the program's clock set (--now): the appeal
// demonstration's refusal shows its estimated deadline, "Reçu le" moves it, the calendar
// file downloads with its event and both reminders; 11 days before the deadline the
// urgent alert shows above the screens, and a later day of receipt takes it away.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const LETTER = 'Refus MDPH - date limite recours.pdf';
const go = async (page, section) => { await page.evaluate((s) => window.ombrivelSwitchSection(s), section); await settle(page); };
const card = (page) => page.locator('.deadline-card', { hasText: LETTER });

async function openAppealDemonstration(server) {
  const page = await openPage(browser, server.url);
  page.on('dialog', (d) => d.accept());
  await page.getByRole('button', { name: /^Particulier/ }).click();
  await settle(page);
  await page.getByRole('button', { name: 'Dossier de démonstration' }).click();
  await settle(page);
  await go(page, 'demo');
  const appealCard = page.locator('.panel, article, section').filter({ hasText: 'Recours / dossier incomplet' }).last();
  await appealCard.getByRole('button', { name: 'Charger ce dossier fictif' }).click();
  await settle(page);
  await page.getByText('Mode démo activé : Recours / dossier incomplet').first().waitFor();
  return page;
}

async function receivedOn(page, day) {
  await card(page).getByLabel('Reçu le').fill(day);
  await card(page).getByRole('button', { name: 'Enregistrer la date de réception' }).click();
  await settle(page);
}

test('the refusal shows its deadline, "Reçu le" moves it, the calendar file downloads', async () => {
  const server = await startServer({ extraArgs: ['--now', '2026-07-01T08:00:00.000Z'] });
  try {
    const page = await openAppealDemonstration(server);
    await go(page, 'decision');
    await card(page).getByText(
      'Date limite estimée : 17/08/2026 (2 mois après le courrier du 15/06/2026) — à vérifier sur le courrier').waitFor();
    await card(page).getByText(
      'Date calculée à partir de la date du courrier : la notification peut être plus tardive.').waitFor();
    assert.equal(await card(page).locator('.days-left').innerText(), 'Il reste 47 jours.');
    assert.equal(await page.getByText('Date limite de recours proche').count(), 0, 'no alert 47 days before');
    await expectNoAxeViolations(page, assert, 'decision screen with a deadline');

    await receivedOn(page, '2026-06-20');
    await card(page).getByText(
      'Date limite estimée : 20/08/2026 (2 mois après la réception du 20/06/2026) — à vérifier sur le courrier').waitFor();
    assert.equal(await card(page).getByText('la notification peut être plus tardive', { exact: false }).count(), 0);
    assert.equal(await card(page).locator('.days-left').innerText(), 'Il reste 50 jours.');
    assert.equal(await card(page).getByLabel('Reçu le').inputValue(), '2026-06-20');

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      card(page).getByRole('button', { name: 'Ajouter au calendrier' }).click(),
    ]);
    assert.match(download.suggestedFilename(),
      /^ombrivel-date-limite-refus-mdph-date-limite-recours-2026-07-01-08-\d\d-\d\d\.ics$/);
    const path = join(mkdtempSync(join(tmpdir(), 'ombrivel-deadline-')), download.suggestedFilename());
    await download.saveAs(path);
    const ics = readFileSync(path, 'utf8');
    assert.match(ics, /^BEGIN:VCALENDAR\r\n/);
    assert.match(ics, /\r\nDTSTART;VALUE=DATE:20260820\r\n/);
    assert.equal((ics.match(/\r\nBEGIN:VALARM\r\n/g) || []).length, 2);
    assert.match(ics, /\r\nTRIGGER:-P14D\r\n/);
    assert.match(ics, /\r\nTRIGGER:-P3D\r\n/);

    // The same card on the dossier screen, and the deadline in the timeline.
    await go(page, 'dossier');
    await card(page).getByText('Date limite estimée : 20/08/2026', { exact: false }).waitFor();
    await go(page, 'timeline');
    await page.getByText(`Date limite de recours estimée : ${LETTER} — à vérifier sur le courrier`).waitFor();
  } finally {
    await server.stop();
  }
});

test('from 14 days before, the urgent alert shows above every screen', async () => {
  const server = await startServer({ extraArgs: ['--now', '2026-08-06T08:00:00.000Z'] });
  try {
    const page = await openAppealDemonstration(server);
    const alert = `« ${LETTER} » : date limite estimée le 17/08/2026, dans 11 jours — à vérifier sur le courrier.`;
    for (const section of ['decision', 'dossier', 'lost']) {
      await go(page, section);
      await page.locator('.deadline-alerts').getByText(alert).waitFor();
    }
    await page.locator('.next-action').getByText(alert).waitFor();
    await expectNoAxeViolations(page, assert, 'urgent deadline alert');

    // Received later, the deadline moves out of the window and the alert goes.
    await go(page, 'decision');
    await receivedOn(page, '2026-07-01');
    await card(page).getByText('Date limite estimée : 01/09/2026', { exact: false }).waitFor();
    assert.equal(await page.locator('.deadline-alerts').count(), 0);
  } finally {
    await server.stop();
  }
});
