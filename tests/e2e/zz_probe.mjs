import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary, startServer, launchBrowser, openPage } from './harness.mjs';
import { writeLargeBackup, openRestoredVault, navigateTimed } from './large_vault.mjs';
const dir = mkdtempSync(join(tmpdir(), 'p-'));
const backup = writeLargeBackup(binary, dir, 'un mot de passe', 500, 20000);
const browser = await launchBrowser();
const server = await startServer();
const page = await openPage(browser, server.url);
await openRestoredVault(page, backup, 'un mot de passe');
await navigateTimed(page, 'Dossier intelligent');
const variants = {
  none: '',
  nocontainer: '.table-wrap { container-type: normal !important; }',
  cv: '#section-main .panel { content-visibility: auto; contain-intrinsic-size: auto 480px; }',
  noTable: '.doc-table { display: none !important; }',
  noVersions: '#section-main .panel:nth-last-child(-n+3) { display: none !important; }',
  noPre: 'pre, details { display: none !important; }',
};
for (const [name, css] of Object.entries(variants)) {
  const r = await page.evaluate((css) => {
    const st = document.createElement('style'); st.textContent = css; document.head.appendChild(st);
    const root = document.getElementById('app');
    const html = root.innerHTML;
    const out = [];
    for (let i = 0; i < 4; i++) {
      const fresh = document.createElement('div'); fresh.innerHTML = html;
      const t0 = performance.now();
      root.replaceChildren(...fresh.childNodes);
      document.body.offsetHeight;
      out.push(Math.round(performance.now() - t0));
    }
    st.remove();
    return out;
  }, css);
  console.log(name, JSON.stringify(r));
}
await browser.close(); await server.stop();
