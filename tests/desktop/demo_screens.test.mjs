// Each demonstration dossier in the real desktop window: the dossier screen is drawn
// with every panel filled, and a picture of it is kept in test-results/desktop/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { DesktopWindow } from './driver.mjs';

const scenarios = ['motor', 'terrain', 'chronic', 'appeal', 'caregiver'];
const panels = ['Pourquoi ces scores ?', 'Points solides', 'Points à traiter', 'Lecture documentaire profonde',
  'Contradictions à vérifier', 'Versionnement documentaire', 'Graphe relationnel du dossier'];

let window;
before(async () => {
  window = await DesktopWindow.launch();
  await window.click('button', 'Particulier');
  await window.click('button', 'Dossier de démonstration');
});
after(async () => { await window?.close(); });

for (const [index, id] of scenarios.entries()) {
  test(`demonstration "${id}": dossier screen in the window`, async () => {
    await window.section('demo');
    await window.click(`[data-scenario="${id}"] button`);
    await window.section('dossier');
    const page = await window.script(`
      const headings = [...document.querySelectorAll('main h2, main h3')].map((h) => h.textContent.trim());
      const rows = document.querySelectorAll('.doc-table tbody tr').length;
      return { headings, rows, text: document.body.innerText };`);
    for (const heading of panels) assert.ok(page.headings.includes(heading), `${id}: ${heading}`);
    assert.ok(page.rows > 0, `${id}: documents listed`);
    assert.match(page.text, /Mode démo activé : /);
    await window.screenshotScrolled(`demo-${index + 1}-${id}-dossier`, 'main .panel h2');
  });
}
