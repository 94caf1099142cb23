// A synthetic dossier for the large-size tests and benchmarks: ordinary letters (MDPH,
// CPAM, certificates, life project) cut to a given length, the same at every run.
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createHomeVault, settle } from './harness.mjs';

const PHRASES = [
  'La MDPH demande des pièces complémentaires pour étudier le dossier.',
  'Certificat médical : marche limitée à environ 200 mètres, douleur 6/10, fatigue.',
  "Je marche peu, je fatigue vite et j'ai besoin d'aide pour les courses et la toilette.",
  'La CPAM vous informe de la fin de vos indemnités journalières au 12/05/2025.',
  'Décision de rejet de la PCH ; délai de recours de deux mois à compter de la notification.',
  "Justificatif de domicile et avis d'imposition à joindre avant la date limite.",
  'Le médecin conseil a examiné votre situation ; une pension d\'invalidité peut être étudiée.',
  'Accusé de réception de votre dossier ; référence 2024-118-77 ; service prestations.',
  'Les douleurs neuropathiques limitent la préhension : difficultés pour tenir un objet.',
  'Projet de vie : sorties rares, habillage avec aide, quotidien organisé autour des soins.',
];
const TYPES = ['Courrier administratif', 'Certificat médical', 'Projet de vie', 'Courrier CPAM'];
const ORGS = ['MDPH', 'Médecin', 'Utilisateur', 'CPAM', 'À vérifier'];
const INTENTS = [['MDPH_CASE', 'MISSING_DOCUMENTS'], ['MEDICAL_CERTIFICATE'], ['LIFE_PROJECT'], ['INVALIDITY_CPAM']];

export function largeVault(count, chars) {
  let seed = 42;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const documents = [];
  for (let i = 0; i < count; i++) {
    let text = '';
    while (text.length < chars) text += PHRASES[next() % PHRASES.length] + ' ';
    documents.push({
      id: 'doc-' + i,
      name: `Document ${i} ${TYPES[i % 4]}.pdf`,
      type: TYPES[i % 4],
      organization: ORGS[i % 5],
      size: chars,
      addedAt: '2026-01-01T00:00:00.000Z',
      urgency: i % 7 === 0 ? 'attention' : 'normal',
      notes: ['Document utile', 'Vérifier la date et la lisibilité'],
      suggestedActions: ['Contrôler que les limitations fonctionnelles sont décrites clairement'],
      intents: INTENTS[i % 4],
      confidence: 0.8,
      ocrStatus: i % 11 === 0 ? 'partial' : 'success',
      readingQuality: 'complete',
      ocrText: text.slice(0, chars),
      extractedChars: chars,
    });
  }
  return {
    version: '0.1.159-lab',
    createdAt: '2026-01-01T00:00:00.000Z',
    role: 'home',
    documents,
    timeline: [],
    mobileImportHistory: [],
    mobileExportHistory: [],
    consents: { legalAccepted: true, sensitiveDataAccepted: true, localAnalysisAccepted: true },
  };
}

// A backup file of `largeVault(count, chars)` under `password`, written in `dir`
// (the envelope made by the program's own engine, as an export makes it).
export function writeLargeBackup(binary, dir, password, count, chars) {
  const run = spawnSync(binary, ['engine', 'encryptVault'], {
    input: JSON.stringify({ password, vault: largeVault(count, chars) }),
    maxBuffer: 1 << 30,
  });
  if (run.status !== 0) throw new Error('encryptVault: ' + String(run.stderr));
  const path = join(dir, `sauvegarde-${count}.json`);
  writeFileSync(path, JSON.stringify({
    schema: 'ombrivel.local-vault.backup.v1',
    app: 'Ombrivel Logiciel',
    encryptedVault: JSON.parse(String(run.stdout)),
  }));
  return path;
}

// From the first launch: a new vault in the home role, the backup restored over it
// through the vault screen, then unlocked with the same password.
export async function openRestoredVault(page, backupPath, password) {
  page.on('dialog', (d) => d.accept());
  await createHomeVault(page, password);
  await page.locator('nav').getByRole('button', { name: 'Coffre local' }).click();
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', { name: 'Importer sauvegarde' }).click();
  await (await chooser).setFiles(backupPath);
  await page.getByRole('heading', { name: 'Déverrouiller votre coffre' }).waitFor({ timeout: 60000 });
  await page.locator('#master-password').fill(password);
  await page.getByRole('button', { name: 'Déverrouiller', exact: true }).click();
  await page.getByText('Coffre déverrouillé').waitFor({ timeout: 60000 });
  await settle(page);
}

// Milliseconds from a click on the navigation button whose text starts with `name` to
// the section's heading focused and in view, measured in the page (the driver's own
// round trips left out).
export async function navigateTimed(page, name) {
  const elapsed = await page.evaluate((name) => new Promise((resolve, reject) => {
    const button = [...document.querySelectorAll('nav[aria-label="Sections"] button')]
      .find((b) => b.textContent.trim().startsWith(name));
    if (!button) return reject(new Error('no navigation button ' + name));
    const start = performance.now();
    button.click();
    if (window.ombrivelIdle()) return reject(new Error('the click posted no event'));
    const check = () => {
      const el = document.activeElement;
      const top = el ? el.getBoundingClientRect().top : -100;
      // The event is in flight from the click on (ombrivelIdle false) until its answer is applied.
      if (window.ombrivelIdle() && el && /^H[12]$/.test(el.tagName) && el.closest('#section-main') && top >= -1 &&
          top < innerHeight - 20)
        resolve(Math.round(performance.now() - start));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  }), name);
  await settle(page);
  return elapsed;
}

// The home role's navigation, in order.
export const HOME_SECTIONS = ['Importer', 'Coffre local', 'Dossier intelligent', 'Référentiel droits', 'Je suis perdu',
  'Exporter', 'Mobile', 'Accueil'];
// The professional role's navigation, in order.
export const PRO_SECTIONS = ['Dossiers', 'Analyse IA', 'CERFA', 'Décisions', 'Référentiel droits', 'Exports', 'Accueil'];

// From the home role with the vault open: the professional role, once its welcome has
// passed (it would cover the first screen reached).
export async function switchToPro(page) {
  await page.getByRole('button', { name: 'Basculer Pro' }).click();
  await settle(page);
  await page.getByText(/^Bonjour /).waitFor({ state: 'detached', timeout: 8000 });
  await settle(page);
}
