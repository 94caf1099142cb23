// The phone's way in over the home network, in the browser: a pairing opens the local
// receiver, the session is read back from the QR code on the screen, and the example
// packet is posted from this process to the receiver's port on 127.0.0.1 only.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import http from 'node:http';
import { startServer, launchBrowser, openPage, settle, createHomeVault } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// The QR code as drawn on the page, rendered and read back by a real scanner.
async function sessionFromQrCode(page) {
  const svg = await page.locator('#local-qr-transfer-card svg').evaluate((el) => el.outerHTML);
  const dir = mkdtempSync(join(tmpdir(), 'ombrivel-qr-'));
  try {
    writeFileSync(join(dir, 'qr.svg'), svg);
    execFileSync('rsvg-convert', ['-o', join(dir, 'qr.png'), join(dir, 'qr.svg')]);
    const text = execFileSync('zbarimg', ['--raw', '-q', join(dir, 'qr.png')], { stdio: ['ignore', 'pipe', 'ignore'] });
    return JSON.parse(text.toString('utf8').trim());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Posts as the phone does, but always to loopback: the listener is on every interface.
function postToLoopback(session, body) {
  return new Promise((resolve, reject) => {
    const request = http.request({
      host: '127.0.0.1',
      port: session.desktopPort,
      path: session.uploadPath,
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        'Content-Length': Buffer.byteLength(body),
        'x-ombrivel-session': session.sessionId,
        'x-ombrivel-token': session.oneTimeToken,
      },
    }, (response) => {
      let text = '';
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body: text }));
    });
    request.on('error', reject);
    request.end(body);
  });
}

async function pairAndPost(page, accept) {
  const dialogs = [];
  page.on('dialog', (d) => {
    dialogs.push(d.message());
    if (d.type() === 'confirm') (accept ? d.accept() : d.dismiss());
    else d.accept();
  });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await createHomeVault(page);
  await page.evaluate(() => window.ombrivelSwitchSection('mobile'));
  await settle(page);
  await page.getByRole('button', { name: 'Copier paquet test' }).click();
  await settle(page);
  const packet = await page.evaluate(() => navigator.clipboard.readText());

  await page.getByRole('button', { name: 'Patient → mon PC' }).click();
  await settle(page);
  await page.getByText(/^Réception directe active : /).waitFor();
  const session = await sessionFromQrCode(page);
  assert.equal(session.schema, 'ombrivel.local-qr-transfer.v1');
  assert.equal(session.uploadPath, '/ombrivel-local-transfer');
  assert.ok(session.desktopPort > 0);

  const reply = await postToLoopback(session, packet);
  assert.equal(reply.status, 200, reply.body);
  assert.deepEqual(Object.keys(JSON.parse(reply.body)), ['message', 'ok']);
  // The page collects it within a few polling turns and asks before importing.
  const question = /^Paquet mobile reçu par QR local \(\d+ Ko\)\./;
  for (let i = 0; i < 100 && !dialogs.some((m) => question.test(m)); i += 1) await page.waitForTimeout(100);
  assert.ok(dialogs.some((m) => question.test(m)), `dialogs: ${dialogs.join(' | ')}`);
  await settle(page);
  return { session, packet };
}

test('a packet posted to the receiver is collected, confirmed and imported; a retry of it imports nothing more', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    const { session, packet } = await pairAndPost(page, true);
    await page.locator('.doc-table').getByText('Notification CDAPH mobile fictive OCR bruitee.txt').first().waitFor();
    await page.evaluate(() => window.ombrivelSwitchSection('mobile'));
    await settle(page);
    await page.getByText(/^Paquet reçu \(\d+ Ko\) · validation requise$/).waitFor();
    // The example splits into its dictation and its document.
    await page.getByText('Ombrivel Mobile - exemple fictif · 2 élément(s)').waitFor();
    // One packet per session. The phone that missed its answer sends the same bytes
    // again and is told they arrived; other bytes are refused; nothing is imported twice.
    const retry = await postToLoopback(session, packet);
    assert.equal(retry.status, 200, retry.body);
    const other = await postToLoopback(session, packet.replace('Ombrivel Mobile', 'Autre envoi'));
    assert.equal(other.status, 409, other.body);
    await page.waitForTimeout(3500); // two polling turns of the page
    await page.evaluate(() => window.ombrivelSwitchSection('dossier'));
    await settle(page);
    assert.equal(await page.locator('.doc-table').getByText('Notification CDAPH mobile fictive OCR bruitee.txt').count(), 1);
  } finally {
    await server.stop();
  }
});

test('a received packet the person refuses imports nothing', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    await pairAndPost(page, false);
    await page.getByText('Paquet QR local reçu, import annulé par l\'utilisateur').first().waitFor();
    await page.locator('nav').getByRole('button', { name: 'Dossier intelligent' }).click().catch(() => {});
    await settle(page);
    assert.equal(await page.locator('.doc-table tbody tr').count(), 0);
  } finally {
    await server.stop();
  }
});
