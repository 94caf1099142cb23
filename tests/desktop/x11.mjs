// A few words of the X11 protocol, spoken directly to the X server the tests run under:
// enough to list the top-level windows with their process and title and stacking
// order, to put a window of our own above them, and to close a window as a window
// manager would. Xvfb has no window manager, and the desktop tests use no other tool.
import { createConnection } from 'node:net';
import { readFileSync } from 'node:fs';
import { homedir } from 'node:os';
import { join } from 'node:path';

const pad = (n) => (4 - (n % 4)) % 4;

// The MIT-MAGIC-COOKIE-1 of display `number` in the Xauthority file, if any.
function cookie(number) {
  let file;
  try { file = readFileSync(process.env.XAUTHORITY || join(homedir(), '.Xauthority')); } catch { return null; }
  let at = 0;
  const field = () => { const n = file.readUInt16BE(at); at += 2 + n; return file.subarray(at - n, at); };
  while (at + 2 <= file.length) {
    at += 2;  // family
    field();  // address
    const display = field().toString();
    const name = field().toString();
    const data = field();
    if (name === 'MIT-MAGIC-COOKIE-1' && (display === '' || display === number)) return data;
  }
  return null;
}

export class X11 {
  static async connect(display = process.env.DISPLAY) {
    const m = /^:(\d+)(\.\d+)?$/.exec(display || '');
    if (!m) throw new Error(`unsupported DISPLAY ${display}`);
    const x = new X11(createConnection(`/tmp/.X11-unix/X${m[1]}`));
    await x.setup(cookie(m[1]));
    return x;
  }

  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.seq = 0;
    this.pending = new Map();  // sequence number -> {resolve, reject}
    this.errors = [];          // errors of requests that have no reply
    this.atoms = new Map();
    socket.on('data', (chunk) => { this.buffer = Buffer.concat([this.buffer, chunk]); this.drain(); });
    socket.on('error', (e) => { this.failure = e; for (const p of this.pending.values()) p.reject(e); });
  }

  setup(auth) {
    const name = auth ? Buffer.from('MIT-MAGIC-COOKIE-1') : Buffer.alloc(0);
    const data = auth || Buffer.alloc(0);
    const head = Buffer.alloc(12);
    head.write('l', 0);
    head.writeUInt16LE(11, 2);
    head.writeUInt16LE(name.length, 6);
    head.writeUInt16LE(data.length, 8);
    this.socket.write(Buffer.concat([head, name, Buffer.alloc(pad(name.length)), data, Buffer.alloc(pad(data.length))]));
    return new Promise((resolve, reject) => {
      this.onSetup = (reply) => {
        if (reply[0] !== 1) return reject(new Error('X server refused the connection: ' +
          reply.subarray(8, 8 + reply[1]).toString()));
        this.idBase = reply.readUInt32LE(12);
        this.idMask = reply.readUInt32LE(16);
        this.nextId = 1;
        const vendor = reply.readUInt16LE(24);
        const formats = reply[29];
        this.root = reply.readUInt32LE(40 + vendor + pad(vendor) + 8 * formats);
        resolve();
      };
    });
  }

  drain() {
    for (;;) {
      if (this.onSetup) {
        if (this.buffer.length < 8) return;
        const total = 8 + 4 * this.buffer.readUInt16LE(6);
        if (this.buffer.length < total) return;
        const reply = this.buffer.subarray(0, total);
        this.buffer = this.buffer.subarray(total);
        const done = this.onSetup;
        this.onSetup = null;
        done(reply);
        continue;
      }
      if (this.buffer.length < 32) return;
      const kind = this.buffer[0];
      const total = kind === 1 ? 32 + 4 * this.buffer.readUInt32LE(4) : 32;
      if (this.buffer.length < total) return;
      const packet = this.buffer.subarray(0, total);
      this.buffer = this.buffer.subarray(total);
      if (kind > 1) continue;  // an event: none is asked for, any that comes is ignored
      const seq = packet.readUInt16LE(2);
      const waiter = this.pending.get(seq);
      this.pending.delete(seq);
      if (kind === 0) {
        const error = new Error(`X error ${packet[1]} (request ${packet[10]}, value ${packet.readUInt32LE(4)})`);
        if (waiter) waiter.reject(error); else this.errors.push(error);
      } else waiter?.resolve(packet);
    }
  }

  // Sends one request; with `reply`, resolves to the reply's bytes.
  request(opcode, data, body = Buffer.alloc(0), reply = false) {
    if (this.failure) throw this.failure;
    const padded = Buffer.concat([body, Buffer.alloc(pad(body.length))]);
    const head = Buffer.alloc(4);
    head[0] = opcode;
    head[1] = data;
    head.writeUInt16LE(1 + padded.length / 4, 2);
    this.seq = (this.seq + 1) & 0xffff;
    const seq = this.seq;
    this.socket.write(Buffer.concat([head, padded]));
    if (!reply) return undefined;
    return new Promise((resolve, reject) => this.pending.set(seq, { resolve, reject }));
  }

  // Waits until the server has handled every request sent so far.
  async sync() {
    await this.request(43, 0, Buffer.alloc(0), true);  // GetInputFocus
    if (this.errors.length) throw this.errors.shift();
  }

  async atom(name) {
    if (!this.atoms.has(name)) {
      const head = Buffer.alloc(4);
      head.writeUInt16LE(Buffer.byteLength(name), 0);
      const reply = await this.request(16, 0, Buffer.concat([head, Buffer.from(name)]), true);  // InternAtom
      this.atoms.set(name, reply.readUInt32LE(8));
    }
    return this.atoms.get(name);
  }

  async children(window) {
    const body = Buffer.alloc(4);
    body.writeUInt32LE(window);
    const reply = await this.request(15, 0, body, true);  // QueryTree
    const count = reply.readUInt16LE(16);
    return Array.from({ length: count }, (_, i) => reply.readUInt32LE(32 + 4 * i));
  }

  async property(window, name) {
    const body = Buffer.alloc(20);
    body.writeUInt32LE(window, 0);
    body.writeUInt32LE(await this.atom(name), 4);
    body.writeUInt32LE(0, 8);  // any type
    body.writeUInt32LE(0, 12);
    body.writeUInt32LE(1024, 16);
    const reply = await this.request(20, 0, body, true);  // GetProperty
    const format = reply[1];
    if (format === 0) return null;
    return reply.subarray(32, 32 + reply.readUInt32LE(16) * (format / 8));
  }

  async isViewable(window) {
    const body = Buffer.alloc(4);
    body.writeUInt32LE(window);
    const reply = await this.request(3, 0, body, true);  // GetWindowAttributes
    return reply[26] === 2;
  }

  // The shown top-level windows, bottom first: {id, pid, title}.
  async windows() {
    const shown = [];
    for (const id of await this.children(this.root)) {
      if (!(await this.isViewable(id))) continue;
      const pid = await this.property(id, '_NET_WM_PID');
      const title = await this.property(id, 'WM_NAME');
      shown.push({ id, pid: pid?.length === 4 ? pid.readUInt32LE(0) : null, title: title?.toString() ?? '' });
    }
    return shown;
  }

  // A plain window of this connection, shown above every other one.
  async cover(width, height) {
    const id = this.idBase | (this.nextId++ & this.idMask);
    const body = Buffer.alloc(28);
    body.writeUInt32LE(id, 0);
    body.writeUInt32LE(this.root, 4);
    body.writeUInt16LE(width, 12);
    body.writeUInt16LE(height, 14);
    body.writeUInt16LE(1, 18);  // InputOutput; position, border, visual and values left as they come
    this.request(1, 0, body);  // CreateWindow
    const map = Buffer.alloc(4);
    map.writeUInt32LE(id);
    this.request(8, 0, map);  // MapWindow
    await this.sync();
    return id;
  }

  // Asks the window's program to close it, as the close button of a window manager does.
  async close(window) {
    const protocols = await this.atom('WM_PROTOCOLS');
    const remove = await this.atom('WM_DELETE_WINDOW');
    const event = Buffer.alloc(32);
    event[0] = 33;  // ClientMessage
    event[1] = 32;
    event.writeUInt32LE(window, 4);
    event.writeUInt32LE(protocols, 8);
    event.writeUInt32LE(remove, 12);
    const body = Buffer.alloc(8);
    body.writeUInt32LE(window, 0);
    this.request(25, 0, Buffer.concat([body, event]));  // SendEvent, no event mask: to the window's owner
    await this.sync();
  }

  end() { this.socket.end(); }
}
