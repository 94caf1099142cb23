// Moving between sections with a dossier of real size (500 letters of 20 000
// characters, restored from a backup) in Chromium against `ombrivel serve`, in the
// person's role, the professional's, or both one after the other: from the click on the
// navigation to the section's heading focused and in view, measured in the page.
//
//   OMBRIVEL_BINARY=build/ombrivel [ROLE=home|pro|both] [ROUNDS=5] [PAUSE_MS=3000] \
//     node bench/large_dossier_navigation.mjs
//
// Prints per section the first visit (it computes that section's analysis of the
// dossier) and the median and worst of ROUNDS later visits, against the one-frame-
// budget of 100 ms a click should answer within; and, as the floor, a click on the
// section already shown (the same round trip, redraw and focus, with nothing new to lay
// out), each median given as a ratio to it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary, startServer, launchBrowser, openPage } from '../tests/e2e/harness.mjs';
import { writeLargeBackup, openRestoredVault, navigateTimed, switchToPro, HOME_SECTIONS, PRO_SECTIONS } from
  '../tests/e2e/large_vault.mjs';

const DOCUMENTS = Number(process.env.DOCUMENTS || 500);
const CHARS = Number(process.env.CHARS || 20000);
const ROUNDS = Number(process.env.ROUNDS || 5);
const ROLE = process.env.ROLE || 'home';
if (!['home', 'pro', 'both'].includes(ROLE)) throw new Error('ROLE: home, pro or both');
// A pause after the unlock, as a person reading the home screen makes: the vault is
// read ahead in the background meanwhile, which the first visits then find done.
const PAUSE_MS = Number(process.env.PAUSE_MS || 0);
const PASSWORD = 'un mot de passe';
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function measureRole(page, role, sections) {
  const first = {};
  for (const name of sections) first[name] = await navigateTimed(page, name);
  const later = Object.fromEntries(sections.map((n) => [n, []]));
  const floor = [];
  const last = sections[sections.length - 1];
  for (let r = 0; r < ROUNDS; r++) {
    for (const name of sections) later[name].push(await navigateTimed(page, name));
    floor.push(await navigateTimed(page, last));  // already shown
  }
  const base = median(floor);
  console.log(`role ${role}`);
  console.log(`${'section'.padEnd(22)} ${'first'.padStart(8)} ${'median'.padStart(8)} ${'worst'.padStart(8)} ` +
    `${'ratio'.padStart(6)}  (ms, goal 100)`);
  for (const name of sections)
    console.log(`${name.padEnd(22)} ${String(first[name]).padStart(8)} ${String(median(later[name])).padStart(8)} ` +
      `${String(Math.max(...later[name])).padStart(8)} ${(median(later[name]) / Math.max(base, 1)).toFixed(1).padStart(6)}`);
  console.log(`${('floor: ' + last + ' again').padEnd(22)} ${''.padStart(8)} ${String(base).padStart(8)} ` +
    `${String(Math.max(...floor)).padStart(8)}`);
}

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
  if (ROLE !== 'pro') await measureRole(page, 'home', HOME_SECTIONS);
  if (ROLE !== 'home') {
    await switchToPro(page);
    await measureRole(page, 'pro', PRO_SECTIONS);
  }
} finally {
  await browser.close();
  await server.stop();
  rmSync(dir, { recursive: true, force: true });
}
