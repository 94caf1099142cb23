// The vault's save and open as a web page does them with WebCrypto, on the vault JSON
// the C++ benchmark writes: node vault_webcrypto.mjs VAULT_JSON_FILE
// Prints one JSON line of median times in milliseconds.
import { readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";

const SALT = new TextEncoder().encode("verdaniques.bureaux.maquettes.sels.k9");
const PASSWORD = "mot de passe maître du banc";
const { subtle } = globalThis.crypto;

async function deriveKey() {
  const material = await subtle.importKey("raw", new TextEncoder().encode(PASSWORD), "PBKDF2", false, ["deriveKey"]);
  return subtle.deriveKey(
    { name: "PBKDF2", salt: SALT, iterations: 120000, hash: "SHA-256" },
    material,
    { name: "AES-GCM", length: 256 },
    false,
    ["encrypt", "decrypt"],
  );
}

async function save(vault) {
  const key = await deriveKey();
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const payload = await subtle.encrypt({ name: "AES-GCM", iv }, key, new TextEncoder().encode(JSON.stringify(vault)));
  return JSON.stringify({
    iv: Array.from(iv),
    payload: Array.from(new Uint8Array(payload)),
    updatedAt: new Date().toISOString(),
  });
}

async function open(text) {
  const envelope = JSON.parse(text);
  const key = await deriveKey();
  const plain = await subtle.decrypt({ name: "AES-GCM", iv: new Uint8Array(envelope.iv) }, key, new Uint8Array(envelope.payload));
  return JSON.parse(new TextDecoder().decode(plain));
}

async function median(runs, fn) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    await fn();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(runs / 2)];
}

const text = readFileSync(process.argv[2], "utf8");
const vault = JSON.parse(text);
const envelope = await save(vault);
const result = {
  plaintextBytes: new TextEncoder().encode(JSON.stringify(vault)).length,
  envelopeBytes: envelope.length,
  pbkdf2Ms: await median(7, deriveKey),
  saveMs: await median(7, () => save(vault)),
  openMs: await median(7, () => open(envelope)),
};
process.stdout.write(JSON.stringify(result) + "\n");
