#include "host/qr_receiver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/clock.h"
#include "host/checked_mutex.h"
#include "host/qr_request.h"
#include "updates/update_signature.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(LocalQrReceiverInfo)
OMBRIVEL_RECORD_DEFINE(ReceivedQrPacket)

// Whoever fills the slot (one connection of the session) and whoever empties it (the
// interface, through the store) share it.
struct QrPacketSlot {
  CheckedMutex mutex;
  std::optional<ReceivedQrPacket> packet;
};

// What a session's threads share: the connections being served, whether a packet was
// stored, and whether a newer session replaced this one.
struct QrReceiverRun {
  QrReceiverParams params;
  std::shared_ptr<QrPacketSlot> slot;
  std::mutex mutex;
  std::condition_variable changed;
  int connections = 0;
  std::map<std::uint32_t, int> connectionsPerPeer;  // by IPv4 address
  bool stored = false;
  std::chrono::steady_clock::time_point storedAt;
  std::string storedDigest;  // SHA-256 of the packet kept, to know its retry
  bool replaced = false;
};

struct QrActiveSession {
  std::string sessionId;
  std::shared_ptr<QrPacketSlot> slot;
  std::shared_ptr<QrReceiverRun> run;
};

struct LocalQrReceiverStore::State {
  CheckedMutex mutex;
  std::optional<QrActiveSession> active;
};

namespace {

void stopListening(QrReceiverRun& run) {
  std::lock_guard<std::mutex> lock(run.mutex);
  run.replaced = true;
  run.changed.notify_all();
}

}  // namespace

LocalQrReceiverStore::LocalQrReceiverStore() : state_(std::make_shared<State>()) {}

LocalQrReceiverStore::~LocalQrReceiverStore() {
  auto hold = state_->mutex.hold();
  if (hold && state_->active) stopListening(*state_->active->run);
}

LocalQrReceiverStore& processQrReceiverStore() {
  static LocalQrReceiverStore* store = new LocalQrReceiverStore();
  return *store;
}

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

constexpr Millis kAcceptPoll{120};
constexpr std::uint64_t kMiB = 1048576;
// Time to hand the answer over and to let the peer read it before the connection goes.
constexpr Millis kAnswerTimeout{2000};
constexpr Millis kLingerTimeout{500};
constexpr std::size_t kLingerBytes = 256 * 1024;

std::string systemError(int error) {
  char buf[256];
  return strerror_r(error, buf, sizeof buf);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

int millisUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// One read of at most `size` bytes before `deadline`: the count, 0 at the peer's end,
// -1 with `error` set when the read failed or the time is up.
ssize_t readWithin(int fd, char* into, std::size_t size, Clock::time_point deadline, std::string& error) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, millisUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return error = systemError(errno), -1;
    if (ready == 0) return error = "delai de lecture depasse", -1;
    ssize_t n = ::recv(fd, into, size, 0);
    if (n >= 0) return n;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return error = systemError(errno), -1;
  }
}

// Errors while answering are ignored: the peer has gone or stopped reading.
void writeWithin(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, millisUntil(deadline)) > 0) continue;
    }
    return;
  }
}

// Closing with unread bytes pending makes the system reset the connection, and a reset
// can reach the peer before it has read the answer (a body refused for its length is
// still on its way). So the answer is followed by the end of our side, then what the
// peer still sends is read and dropped for a short, bounded while.
void closeAfterAnswer(int fd) {
  ::shutdown(fd, SHUT_WR);
  char buf[8192];
  std::size_t drained = 0;
  const auto until = Clock::now() + kLingerTimeout;
  std::string error;
  while (drained < kLingerBytes) {
    ssize_t n = readWithin(fd, buf, sizeof buf, until, error);
    if (n <= 0) break;
    drained += static_cast<std::size_t>(n);
  }
}

std::string receivedAtNow() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
  return ms > 0 ? std::to_string(ms) : "0";
}

std::string peerText(const sockaddr_in& peer) {
  char text[INET_ADDRSTRLEN] = "0.0.0.0";
  ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}


// One request on one connection, up to the answer that ends it.
QrAnswer serveRequest(int fd, const sockaddr_in& peer, QrReceiverRun& run) {
  const QrReceiverParams& p = run.params;
  char buf[8192];
  std::string error;

  QrHeadReader reader;
  std::string early;  // body bytes that came with the end of the head
  const auto headDeadline = Clock::now() + p.limits.headTimeout;
  while (!reader.done()) {
    ssize_t n = readWithin(fd, buf, sizeof buf, headDeadline, error);
    if (n < 0) {
      reader.readFailed(error);
    } else if (n == 0) {
      reader.endOfStream();
    } else {
      std::size_t used = reader.feed(std::string_view(buf, static_cast<std::size_t>(n)));
      if (reader.done()) early.assign(buf + used, static_cast<std::size_t>(n) - used);
    }
  }
  if (reader.refusal()) return *reader.refusal();
  const QrRequestHead& head = reader.head();
  if (auto refusal = refuseQrBodyLength(head, p.sizeLimit)) return *refusal;

  // A request its head refuses (path, session, token) is answered at once: its body is
  // never read, so a neighbour announcing 50 MiB and sending a byte a second holds a
  // connection for the short drain after the answer, not for the body's time-out.
  if (auto refusal = refuseQrRequestHead(head, p.sessionId, p.token)) return *refusal;
  const std::uint64_t length = head.contentLength;
  const auto bodyDeadline = Clock::now() + p.limits.bodyTimeout + p.limits.bodyTimePerMiB * ((length + kMiB - 1) / kMiB);
  std::string body;
  std::uint64_t received = std::min<std::uint64_t>(early.size(), length);
  body.resize(length);
  std::memcpy(body.data(), early.data(), received);
  while (received < length) {
    ssize_t n = readWithin(fd, body.data() + received, static_cast<std::size_t>(length - received), bodyDeadline, error);
    if (n == 0) return qrBodyUnreadable("connexion fermee avant la fin du corps");
    if (n < 0) return qrBodyUnreadable(error);
    received += static_cast<std::uint64_t>(n);
  }
  if (auto refusal = refuseQrRequest(head, body, p.sessionId, p.token)) return *refusal;

  Sha256 hash;
  hash.update(body.data(), body.size());
  const std::string digest = hash.hex();
  // The phone may not see an answer that was sent (its request timed out just before)
  // and then sends the same bytes again: that retry is told the packet is here, so the
  // phone and this computer agree, and nothing is kept twice.
  std::lock_guard<std::mutex> lock(run.mutex);
  if (!run.storedDigest.empty()) return run.storedDigest == digest ? qrPacketStored() : qrPacketAlreadyReceived();
  {
    auto hold = run.slot->mutex.hold();
    if (!hold) return qrSlotUnavailable();
    if (run.slot->packet) return qrPacketAlreadyReceived();
    run.slot->packet = ReceivedQrPacket{p.sessionId, receivedAtNow(), length, peerText(peer), std::move(body)};
  }
  run.stored = true;
  run.storedAt = Clock::now();
  run.storedDigest = digest;
  run.changed.notify_all();
  return qrPacketStored();
}

void serveConnection(int fd, sockaddr_in peer, std::shared_ptr<QrReceiverRun> run) {
  {
    Fd connection(fd);
    QrAnswer answer = serveRequest(fd, peer, *run);
    writeWithin(fd, qrResponseBytes(answer), Clock::now() + kAnswerTimeout);
    closeAfterAnswer(fd);
  }
  std::lock_guard<std::mutex> lock(run->mutex);
  --run->connections;
  auto it = run->connectionsPerPeer.find(peer.sin_addr.s_addr);
  if (it != run->connectionsPerPeer.end() && --it->second <= 0) run->connectionsPerPeer.erase(it);
  run->changed.notify_all();
}

// The process is short of descriptors or memory for a moment, or a firewall refused
// one peer: none of these says the listening socket is broken, so the receiver waits
// one poll and goes on rather than end the session.
bool passingAcceptError(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM || error == EPERM;
}

}  // namespace

// The store's inside, for this file's functions only.
struct QrReceiverAccess {
  static std::shared_ptr<LocalQrReceiverStore::State> state(LocalQrReceiverStore& s) { return s.state_; }
};

namespace {

// A session whose receiver ends without a packet can no longer be collected; one that
// holds a packet stays until the interface takes it. The slot (not the identifier) tells
// whether the store still names this session, so a new session started under the same
// identifier is never cleared by the end of the old one.
void endSession(LocalQrReceiverStore::State& store, const std::shared_ptr<QrPacketSlot>& slot) {
  auto hold = store.mutex.hold();
  if (!hold) return;
  auto& active = store.active;
  if (!active || active->slot != slot) return;
  bool holdsPacket = false;
  if (auto slotHold = slot->mutex.hold()) holdsPacket = slot->packet.has_value();
  if (!holdsPacket) active.reset();
}

void runReceiver(int listenFd, std::shared_ptr<QrReceiverRun> run, std::shared_ptr<LocalQrReceiverStore::State> store) {
  Fd listener(listenFd);
  const auto deadline = Clock::now() + run->params.lifetime;
  // After the packet, the port stays open for the phone's retry only for a short while.
  auto over = [&] { return run->replaced || (run->stored && Clock::now() >= run->storedAt + run->params.retryGrace); };
  while (Clock::now() < deadline) {
    {
      std::unique_lock<std::mutex> lock(run->mutex);
      if (over()) break;
      if (run->connections >= run->params.limits.maxConnections) {
        run->changed.wait_for(lock, kAcceptPoll);
        continue;
      }
    }
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    int fd = ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      std::lock_guard<std::mutex> lock(run->mutex);
      // One machine cannot take every place: past its share it is closed at once, and
      // the phone, at another address, still finds one.
      int& fromPeer = run->connectionsPerPeer[peer.sin_addr.s_addr];
      if (fromPeer >= run->params.limits.maxConnectionsPerPeer) {
        if (fromPeer == 0) run->connectionsPerPeer.erase(peer.sin_addr.s_addr);
        ::close(fd);
        continue;
      }
      ++run->connections;
      ++fromPeer;
      try {
        std::thread(serveConnection, fd, peer, run).detach();
      } catch (const std::system_error&) {
        --run->connections;
        if (--fromPeer <= 0) run->connectionsPerPeer.erase(peer.sin_addr.s_addr);
        ::close(fd);
      }
      continue;
    }
    const int error = errno;
    // A peer that gave up before being accepted leaves the next one waiting.
    if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
    if (error != EAGAIN && error != EWOULDBLOCK && !passingAcceptError(error)) break;
    if (passingAcceptError(error)) {
      std::unique_lock<std::mutex> lock(run->mutex);
      run->changed.wait_for(lock, kAcceptPoll, over);
      continue;
    }
    // Woken by the next connection at once; the time-out only bounds how late the end of
    // the session or a stored packet is noticed.
    pollfd waiting{listener.get(), POLLIN, 0};
    ::poll(&waiting, 1, static_cast<int>(kAcceptPoll.count()));
  }
  ::close(listener.release());  // later senders are refused by the system from here on

  // Connections accepted before the end are served to their own end (each is bounded by
  // its time-outs); only then is it known whether a packet came.
  {
    std::unique_lock<std::mutex> lock(run->mutex);
    run->changed.wait(lock, [&] { return run->connections == 0; });
  }
  endSession(*store, run->slot);
}

// Trimmed of ASCII white space, like the header values.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

std::chrono::seconds qrReceiverLifetime(std::uint64_t ttlSeconds) {
  return std::chrono::seconds(std::clamp<std::uint64_t>(ttlSeconds, 30, 600));
}

std::uint64_t qrPayloadLimitBytes(std::uint64_t limitMb) {
  return limitMb == 0 ? kMiB : std::min<std::uint64_t>(limitMb, 50) * kMiB;
}

std::string qrHostAddressToward(const std::string& probe) {
  const std::string loopback = "127.0.0.1";
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(80);
  if (::inet_pton(AF_INET, probe.c_str(), &target.sin_addr) != 1) return loopback;
  Fd s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (s.get() < 0) return loopback;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(s.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) return loopback;
  // Connecting a UDP socket only picks the route and the local address: nothing is sent.
  if (::connect(s.get(), reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) return loopback;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (::getsockname(s.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return loopback;
  if ((ntohl(local.sin_addr.s_addr) >> 24) == 127) return loopback;
  char text[INET_ADDRSTRLEN];
  if (!::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text)) return loopback;
  return text;
}

QrStartResult startLocalQrReceiver(LocalQrReceiverStore& store, const QrReceiverParams& params) {
  if (blank(params.sessionId)) return {std::nullopt, "Session QR absente."};
  if (params.token.size() < 24) return {std::nullopt, "Jeton QR trop court."};

  Fd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  if (listener.get() < 0 || ::bind(listener.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
      ::listen(listener.get(), 64) != 0)
    return {std::nullopt, "Reception QR locale impossible : " + systemError(errno)};
  const int flags = ::fcntl(listener.get(), F_GETFL);
  if (flags < 0 || ::fcntl(listener.get(), F_SETFL, flags | O_NONBLOCK) != 0)
    return {std::nullopt, "Reception QR locale indisponible : " + systemError(errno)};
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
    return {std::nullopt, "Port QR local introuvable : " + systemError(errno)};

  // A public resolver's address: only the route toward it is looked up, it is never contacted.
  LocalQrReceiverInfo info;
  info.host = qrHostAddressToward("9.9.9.9");
  info.port = ntohs(bound.sin_port);
  info.path = kQrTransferPath;
  info.uploadUrl = "http://" + info.host + ":" + std::to_string(info.port) + info.path;

  auto slot = std::make_shared<QrPacketSlot>();
  auto run = std::make_shared<QrReceiverRun>();
  run->params = params;
  run->slot = slot;
  auto state = QrReceiverAccess::state(store);
  {
    auto hold = state->mutex.hold();
    if (!hold) return {std::nullopt, "Reception QR locale indisponible."};
    // The replaced session stops listening: a packet sent there could never be
    // collected, so its sender had better be refused than told it arrived.
    if (state->active) stopListening(*state->active->run);
    state->active = QrActiveSession{params.sessionId, slot, run};
  }
  try {
    std::thread(runReceiver, listener.get(), run, state).detach();
    listener.release();
  } catch (const std::system_error& e) {
    // Nothing will ever listen for this session: the store must not name it.
    endSession(*state, slot);
    return {std::nullopt, "Reception QR locale indisponible : " + std::string(e.what())};
  }
  return {info, ""};
}

QrStartResult startLocalQrReceiver(LocalQrReceiverStore& store, const std::string& sessionId,
                                   const std::string& oneTimeToken, std::uint64_t ttlSeconds,
                                   std::uint64_t payloadSizeLimitMb) {
  QrReceiverParams params;
  params.sessionId = sessionId;
  params.token = oneTimeToken;
  params.lifetime = qrReceiverLifetime(ttlSeconds);
  params.sizeLimit = qrPayloadLimitBytes(payloadSizeLimitMb);
  return startLocalQrReceiver(store, params);
}

QrTakeResult takeLocalQrReceivedPayload(LocalQrReceiverStore& store, const std::string& sessionId) {
  auto state = QrReceiverAccess::state(store);
  auto hold = state->mutex.hold();
  if (!hold) return {std::nullopt, "Reception QR locale indisponible."};
  auto& active = state->active;
  if (!active || active->sessionId != sessionId) return {};
  std::optional<ReceivedQrPacket> packet;
  {
    auto slotHold = active->slot->mutex.hold();
    if (!slotHold) return {std::nullopt, "Paquet QR local indisponible."};
    packet = std::move(active->slot->packet);
    active->slot->packet.reset();
  }
  if (packet) active.reset();  // collected: the session is over
  return {std::move(packet), ""};
}

}  // namespace ombrivel
