// Time from the POST of a 1 MiB packet by a loopback client to the packet being
// available to take, beside a plain loopback socket round trip of the same bytes (a
// blocking accept, the bytes read, a short answer: the floor any receiver pays).
//
// The receiver waits in poll() on its listening socket, so a connection wakes it at once;
// the plain case still posts at a random moment (it once waited for the next of the
// 120 ms accept polls, 60 ms on average). "accepted first" connects, lets the receiver
// accept, and only then times the request: what is left is the reading, the checks and
// the store.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

#include "host/qr_receiver.h"
#include "host/qr_request.h"

namespace {

using Millis = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A blocking client connected to 127.0.0.1:port.
class Client {
 public:
  explicit Client(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Client() { ::close(fd_); }
  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Everything until the server closes.
  std::string readAll() {
    std::string in;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd_, buf, sizeof buf, 0)) > 0) in.append(buf, static_cast<std::size_t>(n));
    return in;
  }

 private:
  int fd_;
  bool connected_ = false;
};

const std::string kSession = "bench-session";
const std::string kToken = "bench-token-0123456789abcdef";

const std::string& packet() {
  static const std::string p = [] {
    std::string body = R"({"schema":"ombrivel.mobile-transfer.v1","documents":[{"text":")";
    const std::string sentence = "Notification de decision, taux compris entre 50 et 79 pour cent. ";
    while (body.size() + sentence.size() + 4 < 1048576) body += sentence;
    body += "\"}]}";
    return body;
  }();
  return p;
}

const std::string& request() {
  static const std::string r = "POST /ombrivel-local-transfer HTTP/1.1\r\nx-ombrivel-session: " + kSession +
                               "\r\nx-ombrivel-token: " + kToken + "\r\nContent-Length: " +
                               std::to_string(packet().size()) + "\r\n\r\n" + packet();
  return r;
}

void BM_PostToTake(benchmark::State& state) {
  const bool acceptedFirst = state.range(0) == 1;
  ombrivel::LocalQrReceiverStore store;
  ombrivel::QrReceiverParams params;
  params.sessionId = kSession;
  params.token = kToken;
  params.lifetime = Millis(600000);
  params.sizeLimit = 2 * 1048576;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> phase(150, 389);
  for (auto _ : state) {
    ombrivel::QrStartResult started = ombrivel::startLocalQrReceiver(store, params);
    if (!started.info) {
      state.SkipWithError(started.error.c_str());
      break;
    }
    if (!acceptedFirst) std::this_thread::sleep_for(Millis(phase(random)));  // any moment
    Client s(started.info->port);
    if (acceptedFirst) std::this_thread::sleep_for(Millis(250));
    auto begin = Clock::now();
    s.send(request());
    std::optional<ombrivel::ReceivedQrPacket> got;
    // Asked every 0.1 ms: a spinning taker would take a core from the receiver.
    while (!(got = ombrivel::takeLocalQrReceivedPayload(store, kSession).packet))
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    auto took = std::chrono::duration<double>(Clock::now() - begin).count();
    if (got->bytes != packet().size()) state.SkipWithError("wrong packet");
    state.SetIterationTime(took);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet().size()));
}
BENCHMARK(BM_PostToTake)->ArgName("acceptedFirst")->Arg(0)->Arg(1)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// A blocking server thread: accept, read the head and its body, answer in a few bytes.
void BM_LoopbackRoundTrip(benchmark::State& state) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    state.SkipWithError("no loopback socket");
    return;
  }
  const int port = ntohs(addr.sin_port);
  const std::size_t total = request().size();
  std::thread server([&] {
    std::string in(total, '\0');
    for (;;) {
      int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      std::size_t got = 0;
      ssize_t n = 1;
      while (got < total && (n = ::recv(fd, in.data() + got, total - got, 0)) > 0) got += static_cast<std::size_t>(n);
      if (got == 0) {  // the closing connection
        ::close(fd);
        return;
      }
      const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      ::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
      ::close(fd);
    }
  });
  for (auto _ : state) {
    Client s(port);
    auto begin = Clock::now();
    s.send(request());
    if (s.readAll().rfind("HTTP/1.1 200", 0) != 0) state.SkipWithError("no answer");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
  }
  { Client wake(port); }  // an empty connection: the server ends
  server.join();
  ::close(listener);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet().size()));
}
// The receiver's own checks of the same bytes, without any socket: the JSON reading
// dominates them.
void BM_JudgeRequest(benchmark::State& state) {
  ombrivel::QrRequestHead head;
  head.method = "POST";
  head.target = ombrivel::kQrTransferPath;
  head.headers = {{"x-ombrivel-session", kSession}, {"x-ombrivel-token", kToken}};
  head.contentLength = packet().size();
  for (auto _ : state) benchmark::DoNotOptimize(ombrivel::refuseQrRequest(head, packet(), kSession, kToken));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet().size()));
}
BENCHMARK(BM_JudgeRequest)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LoopbackRoundTrip)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
