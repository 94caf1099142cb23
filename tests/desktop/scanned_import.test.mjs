// In the real desktop window: a scanned letter (a PDF of two pictures, no text layer)
// chosen through the window's file chooser is read by OCR, the import line names each
// page as it is read, and the letter is filed under its kind.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow } from './driver.mjs';
import { scannedPdf } from '../e2e/scan_fixture.mjs';

test('a scanned PDF chosen in the desktop window is read page by page and filed as a decision', async () => {
  const files = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-scan-'));
  const pdf = join(files, 'courrier.pdf');
  writeFileSync(pdf, scannedPdf(2));
  let window;
  try {
    window = await DesktopWindow.launch();
    await window.click('button', 'Particulier');
    await window.type('#master-password', 'un mot de passe');
    await window.click('button', 'Créer le coffre');
    await window.click('nav button', 'Importer');
    await window.find('[data-drop]');
    // Every text the page line shows, recorded as it changes (each lasts one page).
    await window.script(`
      window.__pageLines = [];
      new MutationObserver(() => {
        const line = document.getElementById('import-progress-line');
        if (line && window.__pageLines[window.__pageLines.length - 1] !== line.textContent)
          window.__pageLines.push(line.textContent);
      }).observe(document.getElementById('app'), { childList: true, subtree: true, characterData: true });`);
    await window.chooseFiles('input[type=file][data-files]', [pdf]);
    await window.settle({ timeout: 180000 });
    await window.find('h2', 'Dossier intelligent');
    const lines = await window.script('return window.__pageLines');
    assert.ok(lines.length >= 1, 'the page line was shown');
    for (const line of lines) assert.match(line, /^Page [12]\/2 · courrier\.pdf$/);
    const rows = await window.script('return [...document.querySelectorAll(".doc-table tbody tr")].map((r) => r.innerText)');
    assert.equal(rows.length, 1, window.dialogs.join('\n'));
    assert.match(rows[0], /courrier\.pdf/);
    assert.match(rows[0], /Décision \/ recours/);
    assert.match(rows[0], /MDPH/);
    await window.screenshot('scanned-import-dossier');
  } finally {
    await window?.close();
    rmSync(files, { recursive: true, force: true });
  }
});
