// Opening a phone packet with the program, as a file manager does through the menu
// entry's Exec line: the window starts on the file, says the vault must be opened
// first, and once it is asks whether to import the packet; nothing is imported before
// that answer. A second launch with a file hands it to the window already open.
//
// The Exec line is read from the repository's entry, or from the installed one named by
// OMBRIVEL_DESKTOP_ENTRY (scripts/package_check.sh, with OMBRIVEL_BINARY=/usr/bin/ombrivel).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow, binary, root, privateSessionBus } from './driver.mjs';

const entry = process.env.OMBRIVEL_DESKTOP_ENTRY || join(root, 'packaging', 'fr.tamsere.ombrivel.desktop.desktop');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const PACKET = 'paquet-de-lea.ombrivel-transfer';
const waiting = `Ouvrez ou créez votre coffre local : l'import du paquet mobile « ${PACKET} » vous sera proposé ensuite.`;
const question = `Importer le paquet mobile « ${PACKET} » dans votre coffre ?`;

// The program's arguments for one file, from the entry's Exec line (%f: that file).
function execArguments(file) {
  const line = readFileSync(entry, 'utf8').split('\n').find((l) => l.startsWith('Exec='));
  assert.ok(line, `no Exec line in ${entry}`);
  const [program, ...args] = line.slice('Exec='.length).trim().split(/\s+/);
  assert.equal(program, 'ombrivel', 'the entry starts the program found on PATH');
  assert.ok(args.includes('%f'), 'the entry hands the file over');
  return args.map((a) => (a === '%f' ? file : a));
}

// A fictitious packet, as the phone would send it, in a file of its own.
function packetFile() {
  const dir = mkdtempSync(join(tmpdir(), 'ombrivel-open-file-'));
  const file = join(dir, PACKET);
  writeFileSync(file, execFileSync(binary, ['engine', 'exampleMobilePacket'], { input: '{}' }));
  return { dir, file };
}

async function documentRows(window) {
  await window.section('dossier');
  return window.script('return [...document.querySelectorAll(".doc-table tbody tr")].map((r) => r.innerText)');
}

async function createVault(window) {
  await window.click('button', 'Particulier');
  await window.type('#master-password', 'un mot de passe');
  await window.click('button', 'Créer le coffre');
}

test('a packet opened with the program is offered for import once the vault is open', async () => {
  // No session bus: this launch opens the file itself.
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/ombrivel-test-bus' };
  const { dir, file } = packetFile();
  let window;
  try {
    window = await DesktopWindow.launch({ env, args: execArguments(file) });
    await window.waitFor(async () => window.dialogs.length > 0, { label: 'the request to open the vault' });
    await window.settle();
    assert.deepEqual(window.dialogs, [waiting]);

    await createVault(window);
    await window.settle();
    assert.equal(window.dialogs[1], question, window.dialogs.join('\n'));
    // The example packet holds a document and a dictation: two rows.
    const rows = await documentRows(window);
    assert.equal(rows.length, 2, window.dialogs.join('\n'));
    assert.ok(rows.some((r) => r.includes('Notification CDAPH mobile fictive OCR bruitee.txt')), rows.join('\n'));
    await window.screenshot('open-file-imported');
  } finally {
    await window?.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('with a session bus, a file opened by a second launch is handed to the open window', async () => {
  const { bus, address } = await privateSessionBus();
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address };
  const { dir, file } = packetFile();
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-open-file-data-'));
  let window;
  const launches = [];
  // The program started as the file manager would start it, on the window's data.
  const openAgain = async () => {
    const child = spawn(binary, [...execArguments(file), '--data-dir', dataDir], { stdio: ['ignore', 'ignore', 'pipe'], env });
    let stderr = '';
    child.stderr.on('data', (c) => { stderr += c; });
    launches.push(child);
    const code = await Promise.race([new Promise((r) => child.on('exit', (c, s) => r(c ?? s))), sleep(15000).then(() => 'running')]);
    assert.equal(code, 0, stderr);
    assert.ok(!stderr.includes('déjà ouvert'), stderr);
  };
  try {
    window = await DesktopWindow.launch({ dataDir, env });
    await createVault(window);
    await window.find('nav button', 'Importer');

    window.answers = [false];
    const before = window.dialogs.length;
    await openAgain();
    await window.waitFor(async () => window.dialogs.length > before, { label: 'the import question' });
    await window.settle();
    assert.deepEqual(window.dialogs.slice(before), [question]);
    assert.equal((await documentRows(window)).length, 0, 'imported although refused');

    await openAgain();
    await window.waitFor(async () => window.dialogs.length > before + 1, { label: 'the import question again' });
    await window.settle();
    assert.equal(window.dialogs[before + 1], question);
    assert.equal((await documentRows(window)).length, 2, 'the example packet: a document and a dictation');
  } finally {
    for (const child of launches) if (child.exitCode === null) child.kill('SIGKILL');
    await window?.close();
    bus.kill('SIGTERM');
    rmSync(dir, { recursive: true, force: true });
    rmSync(dataDir, { recursive: true, force: true });
  }
});
