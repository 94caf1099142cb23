// Printing from the desktop window through WebKitGTK's print operation: the printable
// dossier diagnostic and the certificate summary of the motor demonstration become real
// PDF files (the test names the file, so no dialog opens), and their text holds the
// title and the boxes in order, with none of the window's navigation.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, existsSync, statSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow } from './driver.mjs';

const folder = mkdtempSync(join(tmpdir(), 'ombrivel-print-'));
let window;
after(async () => { await window?.close(); rmSync(folder, { recursive: true, force: true }); });

// The file is complete once it ends with the PDF trailer and its size stops moving.
async function waitForPdf(path) {
  let last = -1;
  for (let i = 0; i < 300; i += 1) {
    if (existsSync(path)) {
      const size = statSync(path).size;
      if (size > 0 && size === last && readFileSync(path).subarray(-1024).includes('%%EOF')) return;
      last = size;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no complete PDF at ${path}`);
}

const pdfText = (path) => execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });

function assertInOrder(text, items) {
  let from = 0;
  for (const item of items) {
    const at = text.indexOf(item, from);
    assert.ok(at >= 0, `missing or out of order in the PDF: ${item}`);
    from = at + item.length;
  }
}

const pdf = join(folder, 'impression.pdf');
const navigation = ['Référentiel droits', 'Mode simple', 'Contraste', 'Copier le texte'];

test('the dossier diagnostic prints to a PDF file', async () => {
  window = await DesktopWindow.launch({ args: ['--print-to-file', pdf] });
  await window.click('button', 'Particulier');
  await window.click('button', 'Dossier de démonstration');
  await window.settle();
  await window.section('export');
  await window.click('button', 'Générer diagnostic imprimable');
  await window.settle();
  await window.find('#section-area h2', 'Rapport de démonstration Ombrivel');
  await window.click('button', 'Imprimer / enregistrer en PDF');
  await waitForPdf(pdf);
  assert.equal(readFileSync(pdf).subarray(0, 5).toString(), '%PDF-');
  const text = pdfText(pdf).normalize('NFKC').replace(/\s+/g, ' ');
  const headings = await window.script(
    "return [...document.querySelectorAll('#section-area .report-box > h2')].map((h) => h.textContent.trim());");
  assert.equal(headings.length, 28, 'the title box and the 27 others');
  assert.equal(headings[0], 'Rapport de démonstration Ombrivel');
  assertInOrder(text, headings);
  for (const word of navigation) assert.ok(!text.includes(word), `navigation printed: ${word}`);
  rmSync(pdf);
});

test('the certificate summary prints to a PDF file', async () => {
  await window.section('certificate');
  await window.click('button', 'Imprimer / PDF');
  await window.settle();
  await window.find('h1', 'Résumé fonctionnel pour consultation');
  await window.click('button', 'Imprimer / enregistrer en PDF');
  await waitForPdf(pdf);
  assert.equal(readFileSync(pdf).subarray(0, 5).toString(), '%PDF-');
  // Ligatures (ﬁ) and composed accents read back as the screen's letters.
  const text = pdfText(pdf).normalize('NFKC').replace(/\s+/g, ' ');
  assertInOrder(text, ['Résumé fonctionnel pour consultation / certificat médical MDPH', 'Verdict qualité indicatif',
    'Vigilances issues du retour médecin', 'Rubriques CERFA assisté', 'Profil fonctionnel détecté à vérifier',
    'Points à compléter avec le patient', 'Risques de sous-évaluation à relire', 'Trame modifiée par le professionnel',
    'Validation humaine']);
  for (const word of [...navigation, 'Retour CERFA']) assert.ok(!text.includes(word), `navigation printed: ${word}`);
});
