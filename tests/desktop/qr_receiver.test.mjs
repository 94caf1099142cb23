// In the real desktop window: a pairing opens the local receiver, the session is read
// back from the QR code in the window, the example packet is posted from this process
// to the receiver's port on 127.0.0.1 only, and the accepted packet is in the dossier.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import http from 'node:http';
import { DesktopWindow, binary } from './driver.mjs';

function post(session, body) {
  return new Promise((resolve, reject) => {
    const request = http.request({
      host: '127.0.0.1', // never the discovered network address
      port: session.desktopPort,
      path: session.uploadPath,
      method: 'POST',
      headers: {
        'Content-Length': Buffer.byteLength(body),
        'x-ombrivel-session': session.sessionId,
        'x-ombrivel-token': session.oneTimeToken,
      },
    }, (response) => {
      let text = '';
      response.on('data', (c) => { text += c; });
      response.on('end', () => resolve({ status: response.statusCode, body: text }));
    });
    request.on('error', reject);
    request.end(body);
  });
}

test('a packet posted to the receiver from another process is confirmed and imported in the window', async () => {
  const dataDir = mkdtempSync(join(tmpdir(), 'ombrivel-desktop-qr-'));
  let window;
  try {
    const packet = execFileSync(binary, ['engine', 'exampleMobilePacket'], { input: '{}' }).toString('utf8');
    window = await DesktopWindow.launch({ dataDir });
    await window.click('button', 'Particulier');
    await window.type('#master-password', 'un mot de passe');
    await window.click('button', 'Créer le coffre');
    await window.section('mobile');
    await window.click('button', 'Patient → mon PC');
    await window.settle();
    await window.find('[role=status]', 'Réception directe active');

    const svg = await window.script('return document.querySelector("#local-qr-transfer-card svg").outerHTML');
    writeFileSync(join(dataDir, 'qr.svg'), svg);
    execFileSync('rsvg-convert', ['-o', join(dataDir, 'qr.png'), join(dataDir, 'qr.svg')]);
    const session = JSON.parse(execFileSync('zbarimg', ['--raw', '-q', join(dataDir, 'qr.png')],
      { stdio: ['ignore', 'pipe', 'ignore'] }).toString('utf8').trim());
    assert.equal(session.receiverMode, 'patient-pc');

    const reply = await post(session, packet);
    assert.equal(reply.status, 200, reply.body);
    await window.waitFor(async () => window.dialogs.some((m) => m.startsWith('Paquet mobile reçu par QR local (')),
      { timeout: 20000, label: 'the confirmation question' });
    await window.settle();
    await window.find('h2', 'Dossier intelligent');
    const rows = await window.script('return [...document.querySelectorAll(".doc-table tbody tr")].map((r) => r.innerText)');
    assert.ok(rows.some((r) => r.includes('Notification CDAPH mobile fictive OCR bruitee.txt')), rows.join('\n'));
    await window.screenshot('qr-receiver-dossier');
    // The phone's retry of the same packet is told it arrived; nothing is imported twice.
    const retry = await post(session, packet);
    assert.equal(retry.status, 200, retry.body);
    await new Promise((resolve) => setTimeout(resolve, 3500)); // two polling turns of the page
    const name = 'Notification CDAPH mobile fictive OCR bruitee.txt';
    const after = await window.script('return [...document.querySelectorAll(".doc-table tbody tr")].map((r) => r.innerText)');
    assert.equal(after.filter((r) => r.includes(name)).length, rows.filter((r) => r.includes(name)).length);
  } finally {
    await window?.close();
    rmSync(dataDir, { recursive: true, force: true });
  }
});
