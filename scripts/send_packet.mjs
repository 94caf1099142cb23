#!/usr/bin/env node
// Sends a packet file to a local QR receiver the way the phone does: one HTTP/1.1 POST
// carrying the session and the one-time token in their headers, the file's bytes
// unchanged as the body. For trying the desktop side without a phone, and for tests.
//
//   node scripts/send_packet.mjs <uploadUrl> <sessionId> <token> <file>
//
// It posts to the address it is given and nowhere else (tests give 127.0.0.1). Prints
// the receiver's status and JSON answer; exits 0 on 200, 1 on any other answer, 2 when
// the arguments are wrong or the receiver cannot be reached.
import { readFileSync } from "node:fs";
import http from "node:http";

const [uploadUrl, sessionId, token, file] = process.argv.slice(2);
if (!uploadUrl || !sessionId || !token || !file) {
  console.error("usage: node scripts/send_packet.mjs <uploadUrl> <sessionId> <token> <file>");
  process.exit(2);
}
let url;
try {
  url = new URL(uploadUrl);
} catch {
  console.error(`not an address: ${uploadUrl}`);
  process.exit(2);
}
if (url.protocol !== "http:") {
  console.error("the receiver speaks plain http:// only");
  process.exit(2);
}
const body = readFileSync(file);

const request = http.request(
  {
    host: url.hostname,
    port: url.port || 80,
    path: url.pathname + url.search,
    method: "POST",
    agent: false,
    headers: {
      "Content-Type": "application/json; charset=utf-8",
      "Content-Length": body.length,
      "x-ombrivel-session": sessionId,
      "x-ombrivel-token": token,
    },
    timeout: 30000,
  },
  (response) => {
    const chunks = [];
    response.on("data", (c) => chunks.push(c));
    response.on("end", () => {
      console.log(`${response.statusCode} ${Buffer.concat(chunks).toString("utf8")}`);
      process.exit(response.statusCode === 200 ? 0 : 1);
    });
  },
);
request.on("timeout", () => request.destroy(new Error("no answer within 30 s")));
request.on("error", (error) => {
  console.error(`sending failed: ${error.message}`);
  process.exit(2);
});
request.end(body);
