// In the real desktop window: files chosen through the window's file chooser reach
// the import, the letter is read and kept in the vault, and it is still there after
// the program is started again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow } from './driver.mjs';
import { textPdf } from '../e2e/pdf_fixture.mjs';

test('files chosen in the desktop window are imported and kept in the vault', async () => {
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-data-'));
  const files = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-files-'));
  const pdf = join(files, 'notification.pdf');
  const empty = join(files, 'vide.txt');
  writeFileSync(pdf, textPdf([
    'MDPH du Rhone - Notification de decision',
    'La CDAPH a decide un refus de l allocation aux adultes handicapes.',
    'Vous pouvez former un recours dans un delai de deux mois.',
  ]));
  writeFileSync(empty, '');
  let window;
  try {
    window = await DesktopWindow.launch({ dataDir });
    await window.click('button', 'Particulier');
    await window.type('#master-password', 'un mot de passe');
    await window.click('button', 'Créer le coffre');
    await window.click('nav button', 'Importer');
    await window.find('[data-drop]');
    await window.chooseFiles('input[type=file][data-files]', [empty, pdf]);
    await window.settle();
    await window.find('h2', 'Dossier intelligent');
    await window.settle();
    assert.equal(window.dialogs[0],
      'Autoriser l\'analyse locale de ces documents pour les classer ? Aucun envoi serveur.');
    assert.ok(window.dialogs.some((m) => m.includes('vide.txt ignoré : fichier vide.')), window.dialogs.join('\n'));
    const rows = await window.script('return [...document.querySelectorAll(".doc-table tbody tr")].map((r) => r.innerText)');
    assert.equal(rows.length, 1);
    assert.match(rows[0], /notification\.pdf/);
    assert.match(await window.text(), /1 document\(s\) importé\(s\).*refusé\(s\) : 1/);
    await window.screenshot('import-dossier');
    await window.close();

    // Started again on the same data: the vault opens with the letter in it.
    window = await DesktopWindow.launch({ dataDir });
    await window.type('#master-password', 'un mot de passe');
    await window.click('button[type=submit]', 'Déverrouiller');
    await window.section('dossier');
    const kept = await window.script('return [...document.querySelectorAll(".doc-table tbody tr")].map((r) => r.innerText)');
    assert.equal(kept.length, 1);
    assert.match(kept[0], /notification\.pdf/);
  } finally {
    await window?.close();
    rmSync(dataDir, { recursive: true, force: true });
    rmSync(files, { recursive: true, force: true });
  }
});
