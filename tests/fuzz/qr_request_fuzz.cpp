// Arbitrary bytes read as the request a phone sends to the local QR receiver, the way
// the receiver reads them off a connection. Three leading bytes choose the size of the
// pieces the bytes arrive in and the line and header bounds (small, so that the fuzzer
// reaches them within its input length). What must hold:
//   - the verdict does not depend on how the bytes were cut into reads;
//   - a refusal is a 400 with one of the reader's sentences, and a bound is only
//     invoked when the bytes do go past it;
//   - a head that is read has a method and a target without blanks, lower-case trimmed
//     header names, trimmed values, no more headers than the bound, and the body
//     length its Content-Length says;
//   - a request is accepted only when every check of the receiver holds, and every
//     answer is a well-formed HTTP/1.1 response with its JSON body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/unicode.h"
#include "fuzz_check.h"
#include "host/qr_request.h"

namespace {

using ombrivel::Json;
using ombrivel::QrAnswer;
using ombrivel::QrHeadReader;
using ombrivel::QrRequestHead;
using ombrivel::fuzz::check;

const std::string kSession = "s-1";
const std::string kToken = "tok-0123456789abcdefghijkl";

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool trimmed(const std::string& s) { return s.empty() || (!blank(s.front()) && !blank(s.back())); }

bool digitsForm(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

struct Read {
  QrHeadReader reader;
  std::size_t used = 0;
};

Read readInPieces(std::string_view bytes, std::size_t piece, std::size_t maxLine, int maxHeaders) {
  Read r{QrHeadReader(maxLine, maxHeaders)};
  while (!r.reader.done() && r.used < bytes.size()) {
    std::size_t n = std::min(piece, bytes.size() - r.used);
    std::size_t took = r.reader.feed(bytes.substr(r.used, n));
    check(took <= n, "a read never takes more than it was given");
    r.used += took;
    if (took < n) check(r.reader.done(), "bytes are left over only once the head is done");
  }
  r.reader.endOfStream();
  check(r.reader.done(), "the end of the bytes ends the head");
  return r;
}

bool sameHead(const QrRequestHead& a, const QrRequestHead& b) {
  return a.method == b.method && a.target == b.target && a.headers == b.headers && a.contentLength == b.contentLength;
}

void checkResponse(const QrAnswer& answer) {
  const std::string bytes = ombrivel::qrResponseBytes(answer);
  const std::string status = "HTTP/1.1 " + std::to_string(answer.code) + " " + ombrivel::qrReasonPhrase(answer.code) + "\r\n";
  check(bytes.rfind(status, 0) == 0, "the status line comes first");
  std::size_t end = bytes.find("\r\n\r\n");
  check(end != std::string::npos, "the head ends with an empty line");
  const std::string body = bytes.substr(end + 4);
  check(bytes.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") != std::string::npos,
        "Content-Length is the body's length");
  check(bytes.find("\r\nConnection: close\r\n") != std::string::npos, "the connection is closed");
  Json parsed = Json::parse(body, nullptr, false);
  check(parsed.is_object() && parsed.size() == 2 && parsed.begin().key() == "message" &&
            parsed["message"] == answer.message && parsed["ok"] == (answer.code == 200),
        "the body is {message, ok}");
  check(body == parsed.dump(), "the body is compact");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t piece = 1 + data[0] % 32;
  const std::size_t maxLine = 16 + data[1] * 4u;
  const int maxHeaders = 1 + data[2] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

  Read whole{QrHeadReader(maxLine, maxHeaders)};
  whole.used = whole.reader.feed(bytes);
  whole.reader.endOfStream();
  Read pieces = readInPieces(bytes, piece, maxLine, maxHeaders);
  const QrHeadReader& reader = whole.reader;
  check(reader.refusal() == pieces.reader.refusal(), "the same refusal whatever the reads");
  check(sameHead(reader.head(), pieces.reader.head()) || reader.refusal(), "the same head whatever the reads");
  check(reader.refusal() || whole.used == pieces.used, "the head ends at the same byte whatever the reads");

  // Longest line (bytes before its line feed) in what the reader took, and in all.
  auto longestLine = [](std::string_view s) {
    std::size_t longest = 0, current = 0;
    for (char c : s) current = c == '\n' ? (longest = std::max(longest, current), 0) : current + 1;
    return std::max(longest, current);
  };

  if (const auto& refusal = reader.refusal()) {
    check(refusal->code == 400, "a head is refused with 400");
    const std::string& m = refusal->message;
    const std::string tooLong = "Ligne de requete locale trop longue : plus de " + std::to_string(maxLine) + " octets.";
    const std::string tooMany = "Entetes locales trop nombreuses : plus de " + std::to_string(maxHeaders) + " lignes.";
    check(m == "Requete locale incomplete." || m == "Fin de requete locale inattendue." ||
              m == "Requete locale illisible : texte hors UTF-8" || m == "Entetes locales illisibles : texte hors UTF-8" ||
              m == tooLong || m == tooMany,
          "a refusal says one of the reader's sentences");
    if (m == tooLong) check(longestLine(bytes) > maxLine, "a line is refused only when it is longer than the bound");
    checkResponse(*refusal);
    return 0;
  }

  const QrRequestHead& head = reader.head();
  check(longestLine(bytes.substr(0, whole.used)) <= maxLine, "no line read is longer than the bound");
  check(!head.method.empty() && !head.target.empty(), "a head has a method and a target");
  for (char c : head.method + head.target) check(!blank(c), "method and target hold no blank");
  check(ombrivel::isValidUtf8(head.method) && ombrivel::isValidUtf8(head.target), "method and target are UTF-8");
  check(head.headers.size() <= static_cast<std::size_t>(maxHeaders), "no more headers than the bound");
  for (const auto& [name, value] : head.headers) {
    check(trimmed(name) && trimmed(value), "names and values are trimmed");
    for (char c : name) check(!(c >= 'A' && c <= 'Z') && c != ':', "names are lower case, without colon");
    check(ombrivel::isValidUtf8(name) && ombrivel::isValidUtf8(value), "headers are UTF-8");
  }
  auto length = head.headers.find("content-length");
  if (length == head.headers.end() || !digitsForm(length->second)) {
    check(head.contentLength == 0, "no readable Content-Length, no body");
  } else if (auto n = ombrivel::parseQrContentLength(length->second)) {
    check(head.contentLength == *n, "the body length is the Content-Length");
    std::string digits = length->second.substr(length->second[0] == '+');
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    check(std::to_string(*n) == digits, "Content-Length is read as its decimal digits");
  } else {
    check(head.contentLength == 0 && length->second.size() > 19, "only a number past 64 bits is unreadable");
  }

  // The size check and the judgement of the whole request, with what follows the head
  // as its body.
  const std::uint64_t limit = data[1];
  auto tooBig = ombrivel::refuseQrBodyLength(head, limit);
  check(tooBig.has_value() == (head.contentLength > limit), "a body is refused for its length only past the limit");
  if (tooBig) checkResponse(*tooBig);
  std::string_view body = bytes.substr(whole.used);
  body = body.substr(0, std::min<std::uint64_t>(body.size(), head.contentLength));
  auto byHead = ombrivel::refuseQrRequestHead(head, kSession, kToken);
  auto answer = ombrivel::refuseQrRequest(head, body, kSession, kToken);
  if (byHead) check(answer == byHead, "method, target, session and token are judged before the body");
  if (answer) {
    const int c = answer->code;
    check(c == 400 || c == 403 || c == 404 || c == 405 || c == 422, "a request is refused with a known code");
    checkResponse(*answer);
  } else {
    check(head.method == "POST" && head.target == ombrivel::kQrTransferPath, "accepted only on POST to the path");
    check(head.headers.at("x-ombrivel-session") == kSession && head.headers.at("x-ombrivel-token") == kToken,
          "accepted only with the session and the token");
    Json packet = ombrivel::parseUntrustedJson(body);
    check(packet.is_object() && packet.value("schema", Json()) == ombrivel::kQrPacketSchema,
          "accepted only for a phone packet");
    check(ombrivel::isValidUtf8(body), "accepted only as UTF-8");
    checkResponse(ombrivel::qrPacketStored());
  }
  return 0;
}
