// Memory peak of `ombrivel serve` under hostile local clients, all at once: 50 sockets
// sending their headers one byte a second, 200 connections opened together, one header
// line that never ends (up to 256 MiB offered) and one chunked bridge body of 512 MiB
// (these two start first). Meanwhile a real client asks for the page and sends a bridge
// message.
//
//   OMBRIVEL_BINARY=build/ombrivel node bench/serve_hostile_load.mjs
//
// Prints VmHWM of the server before and after, and how long the real client waited.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import net from 'node:net';

const binary = process.env.OMBRIVEL_BINARY || 'build/ombrivel';
const MiB = 1024 * 1024;
const sleep = (t) => new Promise((r) => setTimeout(r, t));

const dir = mkdtempSync(join(tmpdir(), 'ombrivel-load-'));
const child = spawn(binary, ['serve', '--port', '0', '--data-dir', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
const [, port, token] = await new Promise((resolve, reject) => {
  let out = '';
  child.stdout.on('data', (c) => {
    out += c;
    const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+)/);
    if (m) resolve(m);
  });
  child.on('exit', (code) => reject(new Error('server exited ' + code)));
});
const host = `127.0.0.1:${port}`;
const status = (field) => Number(readFileSync(`/proc/${child.pid}/status`, 'utf8').match(new RegExp(field + ':\\s+(\\d+)'))[1]);
const hwmBefore = status('VmHWM');

const open = () => {
  const s = net.connect(Number(port), '127.0.0.1');
  s.on('error', () => {});
  s.on('data', () => {});
  return s;
};
// Writes `total` bytes of `piece` repeatedly, as fast as the server takes them; stops
// when the server closes. Resolves with what was taken.
const flood = (s, piece, total, wrap = (b) => b) => new Promise((resolve) => {
  let sent = 0;
  const done = () => resolve(sent);
  s.on('close', done);
  const pump = () => {
    while (sent < total && !s.destroyed) {
      sent += piece.length;
      if (!s.write(wrap(piece))) return s.once('drain', pump);
    }
    done();
  };
  pump();
});

// One endless header line, one chunked flood of the bridge.
const block = Buffer.alloc(MiB, 'a');
const header = open();
header.write(`GET /?token=${token} HTTP/1.1\r\nHost: ${host}\r\nX-Filler: `);
const headerTaken = flood(header, block, 256 * MiB);
const chunked = open();
chunked.write(`POST /bridge HTTP/1.1\r\nHost: ${host}\r\nX-Ombrivel-Token: ${token}\r\n` +
  'Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n');
const chunkHead = Buffer.from(MiB.toString(16) + '\r\n');
const crlf = Buffer.from('\r\n');
const chunkedTaken = flood(chunked, block, 512 * MiB, (b) => Buffer.concat([chunkHead, b, crlf]));

await sleep(300);  // the floods first, so that a server with few workers takes them too

// 50 slow sockets.
const slowText = `GET /?token=${token} HTTP/1.1\r\nHost: ${host}\r\nX-Slow: ${'s'.repeat(200)}\r\n\r\n`;
const slow = Array.from({ length: 50 }, open);
let at = 0;
const trickle = setInterval(() => { for (const s of slow) s.write(slowText[at % slowText.length]); at++; }, 1000);

// 200 connections at once, each asking for a file.
const many = Array.from({ length: 200 }, () => {
  const s = open();
  s.write(`GET /assets/style.css HTTP/1.1\r\nHost: ${host}\r\n\r\n`);
  return s;
});

// A real client meanwhile.
await sleep(1500);
const timed = async (path, init) => {
  const start = performance.now();
  try {
    const r = await fetch(`http://${host}${path}`, { ...init, signal: AbortSignal.timeout(10000) });
    await r.text();
    return `${r.status} in ${(performance.now() - start).toFixed(1)} ms`;
  } catch (e) {
    return `no answer (${e.name}) after ${(performance.now() - start).toFixed(0)} ms`;
  }
};
const page = await timed(`/?token=${token}`);
const bridge = await timed('/bridge', {
  method: 'POST', body: '{"type":"answer"}',
  headers: { 'Content-Type': 'application/json', 'X-Ombrivel-Token': token },
});

const taken = await Promise.race([Promise.all([headerTaken, chunkedTaken]), sleep(20000).then(() => null)]);
await sleep(500);
const hwmAfter = status('VmHWM');
clearInterval(trickle);
for (const s of [...slow, ...many, header, chunked]) s.destroy();
child.kill('SIGTERM');
rmSync(dir, { recursive: true, force: true });

console.log(`page during the load: ${page}`);
console.log(`bridge during the load: ${bridge}`);
if (taken) console.log(`header line taken: ${(taken[0] / MiB).toFixed(1)} MiB; chunked body taken: ${(taken[1] / MiB).toFixed(1)} MiB`);
else console.log('the floods were still being taken after 20 s');
console.log(`VmHWM before: ${(hwmBefore / 1024).toFixed(1)} MiB, after: ${(hwmAfter / 1024).toFixed(1)} MiB`);
process.exit(0);
