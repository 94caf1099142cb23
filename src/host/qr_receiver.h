#pragma once
// The local QR receiver: a listening port on every IPv4 interface through which the
// phone hands one packet to this computer, with no server in between. The packet is
// kept in memory only, until the interface takes it (polling) and asks the person
// before importing it.
//
// One store per process names the session the interface may collect from. Each
// session has its own listening socket, its own thread (woken by each connection) and
// its own packet slot. Locks are taken store first, then slot, and
// never across a network read.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/record_fields.h"

namespace ombrivel {

struct LocalQrReceiverInfo {
  std::string host;  // this computer's address on the local network, else "127.0.0.1"
  int port = 0;
  std::string path;
  std::string uploadUrl;
};
OMBRIVEL_RECORD(LocalQrReceiverInfo, host, port, path, uploadUrl)

struct ReceivedQrPacket {
  std::string sessionId;
  std::string receivedAt;  // milliseconds since 1970 in decimal, "0" before
  std::uint64_t bytes = 0;
  std::string remoteAddr;  // "a.b.c.d:port" of the sender
  std::string payload;
};
OMBRIVEL_RECORD(ReceivedQrPacket, sessionId, receivedAt, bytes, remoteAddr, payload)

// The session lifetime from the asked one: 30 to 600 seconds.
std::chrono::seconds qrReceiverLifetime(std::uint64_t ttlSeconds);
// The body size limit: 1 MiB for 0, else the asked MiB up to 50.
std::uint64_t qrPayloadLimitBytes(std::uint64_t limitMb);

// How long one connection may take. A peer that is silent, or sends one byte a second,
// is answered and dropped when its time is up, and several connections are served at
// once, so such a peer keeps neither the phone out nor the receiver past its deadline.
struct QrConnectionLimits {
  std::chrono::milliseconds headTimeout{10000};  // from accept to the end of the headers
  // The body must be in within this, plus bodyTimePerMiB for each MiB announced.
  std::chrono::milliseconds bodyTimeout{30000};
  std::chrono::milliseconds bodyTimePerMiB{1000};
  // Served at once; more wait in the listen queue. Above the 50 one-byte-a-second peers
  // a hostile neighbour might open, so the phone still finds a free one.
  int maxConnections = 128;
  // From one IPv4 address; more are closed as soon as they are accepted.
  int maxConnectionsPerPeer = 32;
};

struct QrReceiverParams {
  std::string sessionId;
  std::string token;
  std::chrono::milliseconds lifetime{300000};
  std::uint64_t sizeLimit = 1048576;
  // Once a packet is kept, the port stays open this long (within the lifetime) so that
  // the phone's retry of the same bytes is answered as received; other bytes are refused.
  std::chrono::milliseconds retryGrace{120000};
  QrConnectionLimits limits;
};

class LocalQrReceiverStore {
 public:
  LocalQrReceiverStore();
  // The named session stops listening; its thread ends on its own shortly after.
  ~LocalQrReceiverStore();
  LocalQrReceiverStore(const LocalQrReceiverStore&) = delete;
  LocalQrReceiverStore& operator=(const LocalQrReceiverStore&) = delete;

  // Shared with the receiver threads, which may end after the store.
  struct State;

 private:
  friend struct QrReceiverAccess;
  std::shared_ptr<State> state_;
};

// The store of this process. Never destroyed: receiver threads may outlive main().
LocalQrReceiverStore& processQrReceiverStore();

struct QrStartResult {
  std::optional<LocalQrReceiverInfo> info;
  std::string error;  // French sentence when info is empty
};

// Checks the session and token, opens the listening socket, names the new session in
// the store (the one it replaces stops listening) and starts its thread.
QrStartResult startLocalQrReceiver(LocalQrReceiverStore& store, const QrReceiverParams& params);
// The same from the host command's arguments (lifetime and size limit clamped).
QrStartResult startLocalQrReceiver(LocalQrReceiverStore& store, const std::string& sessionId,
                                   const std::string& oneTimeToken, std::uint64_t ttlSeconds,
                                   std::uint64_t payloadSizeLimitMb);

struct QrTakeResult {
  std::optional<ReceivedQrPacket> packet;  // nothing: not received (yet), or another session
  std::string error;                       // French sentence when the store cannot be read
};

// Moves the packet of `sessionId` out, once: the session is then over.
QrTakeResult takeLocalQrReceivedPayload(LocalQrReceiverStore& store, const std::string& sessionId);

// This computer's IPv4 address on the route toward `probe` (a UDP connect selects the
// route; nothing is sent), or "127.0.0.1" when there is none or it is a loopback one.
std::string qrHostAddressToward(const std::string& probe);

}  // namespace ombrivel
