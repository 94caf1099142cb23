// An official page linked from the forms library opens in the person's own browser,
// never inside the application window. The browser here is a recorder registered as
// the handler of https addresses for this test alone.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, existsSync, chmodSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopWindow } from './driver.mjs';

const home = mkdtempSync(join(tmpdir(), 'ombrivel-browser-'));
const opened = join(home, 'opened.txt');
const recorder = join(home, 'record-uri.sh');
writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
chmodSync(recorder, 0o755);
mkdirSync(join(home, 'data', 'applications'), { recursive: true });
mkdirSync(join(home, 'config'), { recursive: true });
writeFileSync(join(home, 'data', 'applications', 'ombrivel-test-browser.desktop'),
  `[Desktop Entry]\nType=Application\nName=Navigateur de test\nExec=${recorder} %u\nMimeType=x-scheme-handler/https;\n`);
writeFileSync(join(home, 'config', 'mimeapps.list'),
  '[Default Applications]\nx-scheme-handler/https=ombrivel-test-browser.desktop\n');

let window;
after(async () => { await window?.close(); rmSync(home, { recursive: true, force: true }); });

test('the official page of a form opens in the system browser', async () => {
  window = await DesktopWindow.launch({
    env: { ...process.env, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') },
  });
  await window.click('button', 'Particulier');
  await window.section('certificate');
  const href = await window.script(
    "return document.querySelector('.flagship-form a[target=_blank]').getAttribute('href');");
  assert.match(href, /^https:\/\//);
  await window.click('.flagship-form a', 'Ouvrir PDF / page officielle');
  await window.waitFor(async () => existsSync(opened), { timeout: 15000, label: 'the browser was asked to open the page' });
  assert.equal(readFileSync(opened, 'utf8').trim(), href);
  const where = await window.script('return location.protocol;');
  assert.equal(where, 'ombrivel:', 'the window still shows the application');
});
