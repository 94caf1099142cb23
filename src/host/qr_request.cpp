/*
 * Turns the raw bytes of one HTTP request into a parsed head, judges head and body, and builds the
 * bytes of the answer. The reader is a small state machine: feed() cuts the stream at line feeds
 * and takeLine() moves it from the request line through the headers to complete, or to refused.
 * The checks then run on the finished head, each giving a QrAnswer to send or nothing to go on.
 * The content length is set at the empty line, so the head should be judged after done(), once
 * refusal() is known to be empty.
 */
#include "host/qr_request.h"

#include <openssl/crypto.h>

#include <limits>
#include <vector>

#include "core/json.h"
#include "core/unicode.h"

namespace ombrivel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into `s`, so the text must outlive them; takeLine() copies the two it keeps.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    // Trailing blanks leave `start` equal to `i` at the end of the text; the test keeps them from
    // adding an empty word.
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// `name` must be given in lower case, as takeLine() stores the names that way. A null result means
// the header is missing, which differs from one present with an empty value.
const std::string* header(const QrRequestHead& head, const char* name) {
  auto it = head.headers.find(name);
  return it == head.headers.end() ? nullptr : &it->second;
}

// Equal lengths are compared without an early exit, so the time taken tells nothing of
// how much of a guessed token was right; only its length can be learnt.
bool sameSecret(const std::string& given, const std::string& expected) {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths must leave
  // before it.
  if (given.size() != expected.size()) return false;
  return CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace

std::size_t QrHeadReader::feed(std::string_view bytes) {
  std::size_t used = 0;
  while (used < bytes.size() && !done()) {
    std::string_view rest = bytes.substr(used);
    std::size_t lf = rest.find('\n');
    std::size_t take = lf == std::string_view::npos ? rest.size() : lf;
    // Refused as soon as the line is too long, without waiting for its end.
    if (line_.size() + take > maxLineBytes_) {
      // Counted before refuse(), which empties line_. Each append comes after the length test, so
      // line_ never exceeds the maximum and the subtraction cannot wrap. With a maximum of 8192,
      // 8000 bytes held and 300 more without a line feed, 192 are counted as used.
      used += maxLineBytes_ - line_.size();
      refuse("Ligne de requete locale trop longue : plus de " + std::to_string(maxLineBytes_) + " octets.");
      break;
    }
    line_.append(rest.substr(0, take));
    used += take;
    // The partial line stays in line_ and the next feed() continues it.
    if (lf == std::string_view::npos) break;
    ++used;  // the line feed
    takeLine();
  }
  return used;
}

void QrHeadReader::endOfStream() {
  // A last line without its line feed still counts; an empty read ends the request line
  // as an empty one, and the headers as cut short.
  if (done()) return;
  // In the headers, a pending "\r" is stripped to an empty line and completes the head, while a
  // pending "a: b" is stored and the head is then refused.
  if (!line_.empty() || state_ == State::requestLine) takeLine();
  if (!done()) refuse("Fin de requete locale inattendue.");
}

void QrHeadReader::readFailed(const std::string& error) {
  if (done()) return;
  refuse(state_ == State::requestLine ? "Requete locale illisible : " + error
                                      : "Entetes locales illisibles : " + error);
}

void QrHeadReader::takeLine() {
  std::string line = std::move(line_);
  // A moved-from string has unspecified content, so it is cleared before the next line is
  // gathered.
  line_.clear();
  if (state_ == State::requestLine) {
    if (!isValidUtf8(line)) return refuse("Requete locale illisible : texte hors UTF-8");
    std::vector<std::string_view> w = words(line);
    // Two words are enough; a third, such as the HTTP version, is not looked at.
    if (w.size() < 2) return refuse("Requete locale incomplete.");
    head_.method = std::string(w[0]);
    head_.target = std::string(w[1]);
    state_ = State::headers;
    return;
  }
  if (!isValidUtf8(line)) return refuse("Entetes locales illisibles : texte hors UTF-8");
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty()) {
    const std::string* length = header(head_, "content-length");
    head_.contentLength = length ? parseQrContentLength(*length).value_or(0) : 0;
    state_ = State::complete;
    return;
  }
  // Counted before the colon is looked for, so lines that are not headers use up the allowance
  // too. With a maximum of 64, the 65th line is refused.
  if (++headerLines_ > maxHeaderLines_)
    return refuse("Entetes locales trop nombreuses : plus de " + std::to_string(maxHeaderLines_) + " lignes.");
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return;  // not a header: ignored
  std::string_view view(line);
  // The split is at the first colon, so "X-A: b:c" is stored as "x-a" with the value "b:c".
  head_.headers[asciiLower(trim(view.substr(0, colon)))] = std::string(trim(view.substr(colon + 1)));
}

void QrHeadReader::refuse(std::string message) {
  // This state makes done() true, so later feed() calls use nothing and the first refusal stands.
  state_ = State::refused;
  line_.clear();
  refusal_ = QrAnswer{400, std::move(message)};
}

QrHeadReader readQrRequestHead(std::string_view bytes) {
  QrHeadReader reader;
  reader.feed(bytes);
  reader.endOfStream();
  return reader;
}

std::optional<std::uint64_t> parseQrContentLength(std::string_view value) {
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t n = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests n * 10 + digit against the maximum without computing it, as the product could wrap.
    // For 1844674407370955161 followed by 5 the bound is that same number and the digit is taken;
    // followed by 6 the bound is one less and the text is rejected.
    if (n > (kMax - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

std::optional<QrAnswer> refuseQrBodyLength(const QrRequestHead& head, std::uint64_t limit) {
  // A body of exactly `limit` bytes is accepted.
  if (head.contentLength <= limit) return std::nullopt;
  return QrAnswer{400, "Paquet trop volumineux : limite " + std::to_string(limit) + " octets."};
}

std::optional<QrAnswer> refuseQrRequestHead(const QrRequestHead& head, const std::string& sessionId,
                                            const std::string& token) {
  if (head.method != "POST") return QrAnswer{405, "Methode refusee : POST attendu."};
  // The whole target is compared, so the right path followed by a query string gets the 404 too.
  if (head.target != kQrTransferPath) return QrAnswer{404, "Chemin de transfert local inconnu."};
  const std::string* session = header(head, "x-ombrivel-session");
  if (!session || *session != sessionId) return QrAnswer{403, "Session QR refusee."};
  const std::string* given = header(head, "x-ombrivel-token");
  if (!given || !sameSecret(*given, token)) return QrAnswer{403, "Jeton QR refuse."};
  return std::nullopt;
}

std::optional<QrAnswer> refuseQrRequest(const QrRequestHead& head, std::string_view body,
                                        const std::string& sessionId, const std::string& token) {
  // Runs first so that a body sent with a wrong session or token is not parsed here.
  if (auto refusal = refuseQrRequestHead(head, sessionId, token)) return refusal;
  if (body.empty()) return QrAnswer{400, "Paquet vide."};
  std::string error;
  Json packet = parseUntrustedJson(body, &error);
  if (packet.is_discarded()) return QrAnswer{422, "JSON invalide : " + error};
  auto schema = packet.is_object() ? packet.find("schema") : packet.end();
  // The order matters: `schema` is dereferenced only once the packet is known to be an object
  // holding that key.
  if (!packet.is_object() || schema == packet.end() || !schema->is_string() || *schema != kQrPacketSchema)
    return QrAnswer{422, "Schema mobile Ombrivel attendu."};
  if (!isValidUtf8(body)) return QrAnswer{422, "Encodage invalide : texte hors UTF-8"};
  return std::nullopt;
}

QrAnswer qrPacketStored() {
  return {200, "Paquet Ombrivel recu. Validation utilisateur requise sur le logiciel PC."};
}
QrAnswer qrPacketAlreadyReceived() { return {409, "Un paquet QR a deja ete recu pour cette session."}; }
QrAnswer qrSlotUnavailable() { return {409, "Reception QR indisponible."}; }
QrAnswer qrBodyUnreadable(const std::string& error) { return {400, "Corps local illisible : " + error}; }

// A new answer code needs its own case here, or it is sent with the phrase of a 500.
const char* qrReasonPhrase(int code) {
  switch (code) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    default: return "Internal Server Error";
  }
}

std::string qrResponseBytes(const QrAnswer& answer) {
  Json body = Json::object();
  body["message"] = answer.message;
  body["ok"] = answer.code == 200;
  // Messages are this program's own sentences; a byte that is not UTF-8 (there should
  // be none) is replaced rather than throwing while answering.
  std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Content-Length is the size in bytes of the serialized text, so it must be taken after dump(),
  // not from the message.
  return "HTTP/1.1 " + std::to_string(answer.code) + " " + qrReasonPhrase(answer.code) +
         "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(text.size()) +
         "\r\nConnection: close\r\n\r\n" + text;
}

}  // namespace ombrivel
