#pragma once
// The request the phone sends to the local QR receiver, read and judged without any
// socket: bytes in, a parsed request or the French refusal to send back. The receiver
// (host/qr_receiver) only moves bytes between the connection and these functions, so
// everything a stranger on the local network can put in a request is decided here.
//
// Every refusal answers one request and closes its connection; the receiver keeps
// waiting for a correct one.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ombrivel {

inline constexpr const char* kQrTransferPath = "/ombrivel-local-transfer";
inline constexpr const char* kQrPacketSchema = "ombrivel.mobile-transfer.v1";

// Lines are read up to their line feed and only the body has a size limit of its own,
// so without these a peer could make the receiver hold an endless line or an endless
// list of headers. A phone's request is a few hundred bytes of head.
inline constexpr std::size_t kQrMaxLineBytes = 8192;  // bytes before the line feed
inline constexpr int kQrMaxHeaderLines = 64;          // header lines before the empty one

// One answer: the status code and the French sentence of its body.
struct QrAnswer {
  int code = 200;
  std::string message;
  bool operator==(const QrAnswer&) const = default;
};

struct QrRequestHead {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names lower-cased; a repeated name keeps its last value
  std::uint64_t contentLength = 0;             // 0: no body (header missing, unreadable or 0)
};

// Reads a request head from bytes as they arrive, in chunks of any size.
class QrHeadReader {
 public:
  explicit QrHeadReader(std::size_t maxLineBytes = kQrMaxLineBytes, int maxHeaderLines = kQrMaxHeaderLines)
      : maxLineBytes_(maxLineBytes), maxHeaderLines_(maxHeaderLines) {}

  // Takes bytes up to the end of the head (the empty line) or up to the refusal, and
  // returns how many it used: what follows the head is the start of the body.
  std::size_t feed(std::string_view bytes);
  // The peer closed the connection: a line cut short is read as it stands, then a head
  // still without its empty line is refused.
  void endOfStream();
  // Reading failed (time-out, reset): `error` is the French reason put in the refusal.
  void readFailed(const std::string& error);

  bool done() const { return state_ == State::complete || state_ == State::refused; }
  // Set once the head is refused; the head is complete when done() without a refusal.
  const std::optional<QrAnswer>& refusal() const { return refusal_; }
  const QrRequestHead& head() const { return head_; }

 private:
  enum class State { requestLine, headers, complete, refused };
  void takeLine();
  void refuse(std::string message);

  std::size_t maxLineBytes_;
  int maxHeaderLines_;
  State state_ = State::requestLine;
  std::string line_;
  int headerLines_ = 0;
  QrRequestHead head_;
  std::optional<QrAnswer> refusal_;
};

// A whole head read at once, the end of `bytes` being the end of the connection.
QrHeadReader readQrRequestHead(std::string_view bytes);

// `Content-Length` as an unsigned decimal number: an optional "+", then digits only,
// within 64 bits. Nothing for any other text.
std::optional<std::uint64_t> parseQrContentLength(std::string_view value);

// The refusal of a body longer than `limit`, decided from its announced length alone,
// before any of it is read and before method, target, session or token are looked at.
std::optional<QrAnswer> refuseQrBodyLength(const QrRequestHead& head, std::uint64_t limit);

// The refusal that method, target, session and token alone decide (whatever the body),
// or nothing when they are right. The token is compared in constant time.
std::optional<QrAnswer> refuseQrRequestHead(const QrRequestHead& head, const std::string& sessionId,
                                            const std::string& token);

// The refusal of a complete request (head and body), or nothing when the packet may be
// stored: the head's checks, then an empty body, JSON, the packet's schema, UTF-8.
std::optional<QrAnswer> refuseQrRequest(const QrRequestHead& head, std::string_view body,
                                        const std::string& sessionId, const std::string& token);

// Answers after the packet was accepted: stored, or the session already has one.
QrAnswer qrPacketStored();
QrAnswer qrPacketAlreadyReceived();
QrAnswer qrSlotUnavailable();
// The body could not be read whole: `error` says why.
QrAnswer qrBodyUnreadable(const std::string& error);

// The reason phrase of a code the receiver answers with.
const char* qrReasonPhrase(int code);

// The bytes of the HTTP/1.1 response carrying `answer`, with `Connection: close`.
std::string qrResponseBytes(const QrAnswer& answer);

}  // namespace ombrivel
