// Printing from the desktop window through WebKitGTK's print operation: the printable
// certificate summary of the motor demonstration becomes a real PDF file (the test
// names the file, so no dialog opens), and its text holds the title and the boxes in
// order, with none of the window's navigation.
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

test('the certificate summary prints to a PDF file', async () => {
  const pdf = join(folder, 'certificat.pdf');
  window = await DesktopWindow.launch({ args: ['--print-to-file', pdf] });
  await window.click('button', 'Particulier');
  await window.click('button', 'Dossier de démonstration');
  await window.settle();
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
  for (const navigation of ['Référentiel droits', 'Mode simple', 'Contraste', 'Retour CERFA', 'Copier le texte'])
    assert.ok(!text.includes(navigation), `navigation printed: ${navigation}`);
});
