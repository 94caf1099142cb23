// Moving between sections with a dossier of real size (500 letters of 20 000
// characters, restored from a backup) in Chromium against `ombrivel serve`, home role:
// from the click on the navigation to the section's heading focused and in view,
// measured in the page.
//
//   OMBRIVEL_BINARY=build/ombrivel [PAUSE_MS=3000] node bench/large_dossier_navigation.mjs
//
// Prints per section the first visit (it computes that section's analysis of the
// dossier) and the median and worst of ROUNDS later visits, against the one-frame-
// budget of 100 ms a click should answer within.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary, startServer, launchBrowser, openPage } from '../tests/e2e/harness.mjs';
import { writeLargeBackup, openRestoredVault, navigateTimed, HOME_SECTIONS } from '../tests/e2e/large_vault.mjs';

const DOCUMENTS = Number(process.env.DOCUMENTS || 500);
const CHARS = Number(process.env.CHARS || 20000);
const ROUNDS = Number(process.env.ROUNDS || 5);
// A pause after the unlock, as a person reading the home screen makes: the vault is
// read ahead in the background meanwhile, which the first visits then find done.
const PAUSE_MS = Number(process.env.PAUSE_MS || 0);
const PASSWORD = 'un mot de passe';
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const dir = mkdtempSync(join(tmpdir(), 'ombrivel-bench-large-'));
const backup = writeLargeBackup(binary, dir, PASSWORD, DOCUMENTS, CHARS);
const browser = await launchBrowser();
const server = await startServer();
try {
  const page = await openPage(browser, server.url);
  const unlockStart = Date.now();
  await openRestoredVault(page, backup, PASSWORD);
  console.log(`${DOCUMENTS} documents of ${CHARS} characters; restore and unlock: ${Date.now() - unlockStart} ms`);
  if (PAUSE_MS > 0) {
    await new Promise((resolve) => setTimeout(resolve, PAUSE_MS));
    console.log(`then a pause of ${PAUSE_MS} ms`);
  }
  const first = {};
  for (const name of HOME_SECTIONS) first[name] = await navigateTimed(page, name);
  const later = Object.fromEntries(HOME_SECTIONS.map((n) => [n, []]));
  for (let r = 0; r < ROUNDS; r++) for (const name of HOME_SECTIONS) later[name].push(await navigateTimed(page, name));
  console.log(`${'section'.padEnd(22)} ${'first'.padStart(8)} ${'median'.padStart(8)} ${'worst'.padStart(8)}  (ms, goal 100)`);
  for (const name of HOME_SECTIONS)
    console.log(`${name.padEnd(22)} ${String(first[name]).padStart(8)} ${String(median(later[name])).padStart(8)} ` +
      `${String(Math.max(...later[name])).padStart(8)}`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(dir, { recursive: true, force: true });
}
