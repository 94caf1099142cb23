// Plays the part of a web page holding the vault with WebCrypto, so the unit tests can
// check that envelopes cross between it and the native program in both directions.
//
//   node webcrypto_compat.mjs encrypt PASSWORD_FILE VAULT_JSON_FILE [IV_JSON]
//       prints the envelope text a page would store
//   node webcrypto_compat.mjs decrypt PASSWORD_FILE ENVELOPE_FILE
//       prints the decrypted vault JSON text; exits 1 when it cannot be opened
//
// Passwords come from a file so that non-ASCII text reaches the page unchanged.
import { readFileSync } from "node:fs";

const SALT = "verdaniques.bureaux.maquettes.sels.k9";
const ITERATIONS = 120000;
const { subtle } = globalThis.crypto;

async function deriveKey(password) {
  const material = await subtle.importKey("raw", new TextEncoder().encode(password), "PBKDF2", false, [
    "deriveKey",
  ]);
  return subtle.deriveKey(
    { name: "PBKDF2", salt: new TextEncoder().encode(SALT), iterations: ITERATIONS, hash: "SHA-256" },
    material,
    { name: "AES-GCM", length: 256 },
    false,
    ["encrypt", "decrypt"],
  );
}

async function encrypt(password, vault, iv) {
  const key = await deriveKey(password);
  const bytes = iv ? new Uint8Array(iv) : crypto.getRandomValues(new Uint8Array(12));
  const encoded = new TextEncoder().encode(JSON.stringify(vault));
  const payload = await subtle.encrypt({ name: "AES-GCM", iv: bytes }, key, encoded);
  return JSON.stringify({
    iv: Array.from(bytes),
    payload: Array.from(new Uint8Array(payload)),
    updatedAt: new Date().toISOString(),
  });
}

async function decrypt(password, envelopeText) {
  const envelope = JSON.parse(envelopeText);
  const key = await deriveKey(password);
  const plain = await subtle.decrypt(
    { name: "AES-GCM", iv: new Uint8Array(envelope.iv) },
    key,
    new Uint8Array(envelope.payload),
  );
  return JSON.stringify(JSON.parse(new TextDecoder().decode(plain)));
}

const [mode, passwordFile, dataFile, ivJson] = process.argv.slice(2);
const password = readFileSync(passwordFile, "utf8");
const data = readFileSync(dataFile, "utf8");
try {
  if (mode === "encrypt") {
    process.stdout.write(await encrypt(password, JSON.parse(data), ivJson ? JSON.parse(ivJson) : null));
  } else if (mode === "decrypt") {
    process.stdout.write(await decrypt(password, data));
  } else {
    throw new Error(`unknown mode ${mode}`);
  }
} catch (e) {
  process.stderr.write(`${e.name}: ${e.message}\n`);
  process.exit(1);
}
