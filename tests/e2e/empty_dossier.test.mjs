// A freshly created vault holds no document: the dossier screen still draws every
// panel, each list saying what would fill it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle, expectNoAxeViolations, createHomeVault } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test('an empty vault shows each panel\'s empty text on the dossier screen, axe-clean', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await createHomeVault(page);
    await page.locator('nav').getByRole('button', { name: 'Dossier intelligent' }).click();
    await settle(page);
    await page.getByRole('heading', { name: 'Graphe relationnel du dossier' }).waitFor();

    const empties = await page.locator('main p.empty').allInnerTexts();
    const expected = [
      'Aucun point solide détecté pour le moment.',
      'Importer vos premiers documents pour obtenir un plan d\'action.',
      'Aucune corrélation forte pour le moment.',
      'Aucune réalité quotidienne structurée n\'est encore détectée. À préciser si utile : marche, courses, toilette, habillage, transport, sorties, aide humaine.',
      'Importez un courrier ou une notification pour obtenir une explication en langage simple.',
      "Aucun délai de recours écrit n'a été lu dans les documents. Ombrivel ne suppose aucun délai : relire la notification officielle.",
      'Aucune dictée mobile structurée n\'est encore disponible. Importer un paquet mobile pour enrichir automatiquement limitations, douleurs, déplacements, aide humaine, transport, logement ou travail.',
      'Aucun signal voix structuré détecté. Importer un paquet mobile avec dictée pour afficher les niveaux de confiance.',
      'Aucun document. Importez un PDF ou chargez le mode démo.',
      'Aucune contradiction simple détectée pour le moment.',
      'Pas encore assez de versions comparables.',
      'Aucun pack fort détecté',
    ];
    assert.deepEqual(empties, expected);
    // An empty dossier still misses its certificate, its MDPH piece and its account:
    // the points to treat list them, and the pre-evaluation proposes a first sorting
    // and a dossier to consolidate, instead of their empty texts.
    const listUnder = (heading) => page.locator('main').getByRole('heading', { name: heading, exact: true })
      .locator('xpath=..').locator('li').allInnerTexts();
    assert.deepEqual(await listUnder('Points à traiter'), [
      'Certificat médical récent ou document médical utile à vérifier',
      'Document MDPH ou formulaire principal non détecté',
      'Projet de vie ou récit de situation à préparer',
    ]);
    assert.deepEqual(await page.locator('main .alert-item[class*="pre-evaluation-"] h3').allInnerTexts(),
      ['Dossier incomplet à consolider', 'Orientation générale handicap / autonomie']);
    await expectNoAxeViolations(page, assert, 'empty dossier screen');
  } finally {
    await server.stop();
  }
});
