// The desktop window locks its vault when the computer's session locks: the test plays
// the screen saver on a bus of its own and says ActiveChanged(true). Without any bus
// the window still starts and locks after the delay without activity.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow, privateSessionBus } from './driver.mjs';
import { X11 } from './x11.mjs';

const SCREEN_LOCKED = 'Coffre verrouillé : la session de l\'ordinateur a été verrouillée.';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The screen saver's signal, sent on the test's bus as the screen saver would send it.
function screenSaver(address, iface, active) {
  const path = iface === 'org.gnome.ScreenSaver' ? '/org/gnome/ScreenSaver' : '/org/freedesktop/ScreenSaver';
  execFileSync('gdbus', ['emit', '--session', '--object-path', path, '--signal', `${iface}.ActiveChanged`, String(active)],
    { env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address } });
}

async function createVault(window) {
  await window.click('button', 'Particulier');
  await window.type('#master-password', 'un mot de passe');
  await window.click('button', 'Créer le coffre');
  await window.waitFor(async () => (await window.text()).includes('Coffre créé'), { label: 'the new vault' });
}

async function unlock(window) {
  await window.type('#master-password', 'un mot de passe');
  await window.click('button', 'Déverrouiller');
  await window.waitFor(async () => (await window.text()).includes('Coffre déverrouillé'), { label: 'the unlock' });
}

const lockedWith = (window, text) =>
  window.waitFor(async () => (await window.text()).includes(text) && !!(await window.script('return !!document.querySelector("#master-password")')),
    { timeout: 15000, label: text });

test('the screen saver coming on locks the window\'s vault; going off does not', async () => {
  const { bus, address } = await privateSessionBus();
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address, DBUS_SYSTEM_BUS_ADDRESS: 'unix:path=/nonexistent/ombrivel-system-bus' };
  const x = await X11.connect();
  let window;
  try {
    window = await DesktopWindow.launch({ env });
    await createVault(window);
    await window.section('vault');
    await window.find('h2', 'Coffre-fort local');
    await sleep(1500);  // the listener joins the bus on its own thread

    screenSaver(address, 'org.freedesktop.ScreenSaver', false);
    await sleep(1500);
    assert.ok(await window.script('return !document.querySelector("#master-password")'), 'locked by a screen saver going off');

    screenSaver(address, 'org.freedesktop.ScreenSaver', true);
    await lockedWith(window, SCREEN_LOCKED);
    // Whatever was open, the window's title names the program only.
    const titles = (await x.windows()).map((w) => w.title).filter((t) => t && t.startsWith('Ombrivel'));
    assert.deepEqual(titles, ['Ombrivel Desktop']);

    await unlock(window);
    assert.ok(!(await window.text()).includes(SCREEN_LOCKED), 'the reason goes once the vault is open');
    screenSaver(address, 'org.gnome.ScreenSaver', true);
    await lockedWith(window, SCREEN_LOCKED);

    // Ctrl+L, from the keyboard of the real window: locked at once, no reason shown.
    await unlock(window);
    await window.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'k', actions: [
      { type: 'keyDown', value: '\uE009' }, { type: 'keyDown', value: 'l' }, { type: 'keyUp', value: 'l' }, { type: 'keyUp', value: '\uE009' }] }] });
    await window.settle();
    await lockedWith(window, 'Déverrouiller votre coffre');
    assert.equal(await window.script('return document.querySelector("#lock-reason")'), null);
  } finally {
    await window?.close();
    x.end();
    bus.kill('SIGTERM');
  }
});

test('without any bus the window starts and locks after the delay without activity', async () => {
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-lock-'));
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/ombrivel-test-bus',
    DBUS_SYSTEM_BUS_ADDRESS: 'unix:path=/nonexistent/ombrivel-system-bus' };
  let window;
  try {
    window = await DesktopWindow.launch({ dataDir, env, args: ['--auto-lock-seconds', '3'] });
    await createVault(window);
    const opened = Date.now();
    await lockedWith(window, 'Coffre verrouillé après 3 secondes sans activité');
    assert.ok(Date.now() - opened >= 2500, `locked after ${Date.now() - opened} ms`);
  } finally {
    await window?.close();
    rmSync(dataDir, { recursive: true, force: true });
  }
});
