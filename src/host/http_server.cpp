#include "host/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace ombrivel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the server thread looks for connections past their deadline.
constexpr std::chrono::milliseconds kSweepEvery{250};

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> firstValue(const std::multimap<std::string, std::string>& values, const std::string& key) {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// Appends without leaving a copy of the body behind should it ever outgrow the room taken
// for it: a growing std::string frees its old buffer as it is, so the buffer is grown
// here and the old one overwritten first.
void appendWiping(std::string& body, const char* data, std::size_t size, std::size_t cap) {
  if (body.capacity() < body.size() + size) {
    std::string grown;
    grown.reserve(std::min(cap, std::max(body.size() + size, body.capacity() * 2)));
    grown.append(body);
    OPENSSL_cleanse(body.data(), body.size());
    body.swap(grown);
  }
  body.append(data, size);
}

// 127.0.0.1 only, and this process alone on the port: SO_REUSEADDR lets a restart bind
// over connections still in TIME_WAIT but, on Linux, never a second listener;
// SO_REUSEPORT (which would) is not set. -1 when the port cannot be had.
int listenOnLoopback(int port, int backlog, int& boundPort) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  boundPort = ntohs(addr.sin_port);
  return fd;
}

// A handler and the requests it answers.
struct Route {
  std::string method;
  std::string path;
  HttpServer::Runs runs;
  HttpServer::Handler handler;

  bool matches(const std::string& m, const std::string& p) const {
    if (m != method) return false;
    if (!path.empty() && path.back() == '*') return p.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0;
    return p == path;
  }
};

// One per TCP connection, for the deadlines libmicrohttpd does not have.
struct Connection {
  int fd = -1;
  enum class Phase { headers, body, handling } phase = Phase::headers;
  Clock::time_point since;
  bool cut = false;
};

// One per request, from its headers to its answer.
struct Request {
  HttpRequest request;
  const Route* route = nullptr;
  Connection* connection = nullptr;
  std::size_t maxBody = 0;
  std::size_t received = 0;
  bool tooLarge = false;
  std::optional<HttpResponse> answer;  // from a handler that ran on its own thread
};

// A handler's answer, on its way back to the server thread.
struct Finished {
  MHD_Connection* mhd;
  Request* request;
  HttpResponse response;
};

}  // namespace

std::optional<std::string> HttpRequest::header(const std::string& name) const {
  return firstValue(headers, lowerCase(name));
}

std::optional<std::string> HttpRequest::query(const std::string& name) const { return firstValue(queryParams, name); }

void HttpRequest::wipeBody() {
  OPENSSL_cleanse(body.data(), body.size());
  body.clear();
}

// All of it lives on the server thread, except the hand-over of answers from handlers
// running on their own threads (mu, finished, inFlight).
struct HttpServer::Loop {
  HttpLimits limits;
  Gate gate;
  std::vector<Route> routes;
  HttpResponse notFound{404, "text/plain; charset=utf-8", "Not found\n", {}};
  HttpResponse tooLarge{413, "text/plain; charset=utf-8", "Too large\n", {}};

  MHD_Daemon* daemon = nullptr;
  int listenFd = -1;
  int wakeFd = -1;   // eventfd: a handler finished, or stop() was called
  int pollFd = -1;   // epoll over libmicrohttpd's own epoll and wakeFd
  std::unordered_set<Connection*> connections;
  std::thread thread;
  std::atomic<bool> stopping{false};

  std::mutex mu;
  std::deque<Finished> finished;
  int inFlight = 0;

  ~Loop() {
    if (listenFd >= 0) ::close(listenFd);  // bound but never started
    if (pollFd >= 0) ::close(pollFd);
    if (wakeFd >= 0) ::close(wakeFd);
  }

  void wake() {
    uint64_t one = 1;
    ssize_t ignored = ::write(wakeFd, &one, sizeof one);
    (void)ignored;
  }

  static MHD_Result queue(MHD_Connection* mhd, HttpResponse response) {
    auto* body = new std::string(std::move(response.body));
    MHD_Response* r = MHD_create_response_from_buffer_with_free_callback_cls(
        body->size(), body->data(), [](void* p) { delete static_cast<std::string*>(p); }, body);
    if (!r) {
      delete body;
      return MHD_NO;
    }
    if (!response.contentType.empty()) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    for (const auto& [name, value] : response.headers) MHD_add_response_header(r, name.c_str(), value.c_str());
    MHD_Result ok = MHD_queue_response(mhd, static_cast<unsigned>(response.status), r);
    MHD_destroy_response(r);
    return ok;
  }

  static HttpResponse runHandler(Request& req) {
    try {
      return req.route->handler(req.request);
    } catch (...) {
      return HttpResponse{500, "text/plain; charset=utf-8", "Internal error\n", {}};
    }
  }

  static MHD_Result collectValue(void* cls, MHD_ValueKind kind, const char* key, const char* value) {
    auto* req = static_cast<HttpRequest*>(cls);
    if (!key) return MHD_YES;
    if (kind == MHD_HEADER_KIND) req->headers.emplace(lowerCase(key), value ? value : "");
    else req->queryParams.emplace(key, value ? value : "");
    return MHD_YES;
  }

  // Called once the headers are in, then for each piece of body, then once more when the
  // request is complete (and again after a handler on its own thread has answered).
  static MHD_Result access(void* cls, MHD_Connection* mhd, const char* url, const char* method, const char*,
                           const char* data, size_t* size, void** state) {
    Loop& loop = *static_cast<Loop*>(cls);
    try {  // nothing may unwind into libmicrohttpd: a failure closes this connection only
      auto* req = static_cast<Request*>(*state);
      if (!req) return loop.begin(mhd, url, method, state);
      if (*size != 0) {
        loop.receive(*req, data, *size);
        *size = 0;
        return MHD_YES;
      }
      if (req->answer) return queue(mhd, std::move(*req->answer));
      if (req->tooLarge) return queue(mhd, loop.tooLarge);
      if (req->connection) req->connection->phase = Connection::Phase::handling;
      if (req->route->runs == Runs::onServerThread) return queue(mhd, runHandler(*req));
      loop.handOff(mhd, req);
      return MHD_YES;
    } catch (...) {
      return MHD_NO;
    }
  }

  MHD_Result begin(MHD_Connection* mhd, const char* url, const char* method, void** state) {
    auto* req = new Request;
    *state = req;
    req->connection = startBodyDeadline(mhd);
    readHead(mhd, url, method, req->request);
    // Refused before any of the body is read.
    if (gate) {
      if (std::optional<HttpResponse> refusal = gate(req->request)) return queue(mhd, std::move(*refusal));
    }
    req->route = routeFor(req->request);
    if (!req->route) return queue(mhd, notFound);
    if (!reserveBody(*req)) return queue(mhd, tooLarge);
    return MHD_YES;
  }

  // The headers are in: the connection's deadline now runs for the body.
  static Connection* startBodyDeadline(MHD_Connection* mhd) {
    const union MHD_ConnectionInfo* info = MHD_get_connection_info(mhd, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* connection = info ? static_cast<Connection*>(info->socket_context) : nullptr;
    if (connection) {
      connection->phase = Connection::Phase::body;
      connection->since = Clock::now();
    }
    return connection;
  }

  static void readHead(MHD_Connection* mhd, const char* url, const char* method, HttpRequest& r) {
    r.method = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0 ? MHD_HTTP_METHOD_GET : method;
    r.path = url;
    MHD_get_connection_values(mhd, MHD_HEADER_KIND, &collectValue, &r);
    MHD_get_connection_values(mhd, MHD_GET_ARGUMENT_KIND, &collectValue, &r);
  }

  const Route* routeFor(const HttpRequest& r) const {
    for (const Route& route : routes)
      if (route.matches(r.method, r.path)) return &route;
    return nullptr;
  }

  // Sets the request's body limit and takes room for its body; false when the declared
  // length is already past the limit.
  bool reserveBody(Request& req) const {
    HttpRequest& r = req.request;
    // A GET has no use for a body: refusing one means a client that passed the gate
    // without a token still cannot make the server hold any.
    req.maxBody = r.method == MHD_HTTP_METHOD_GET ? 0 : limits.maxBodyBytes;
    // Room for the whole body is taken at once, the declared length or else the limit (pages
    // not written to cost no memory): the body then never moves, so it leaves no copy
    // behind and never needs twice its size while it grows.
    std::size_t room = req.maxBody;
    if (std::optional<std::string> length = r.header(MHD_HTTP_HEADER_CONTENT_LENGTH)) {
      errno = 0;
      unsigned long long declared = std::strtoull(length->c_str(), nullptr, 10);
      if (errno != 0 || declared > req.maxBody) return false;
      room = static_cast<std::size_t>(declared);
    }
    r.body.reserve(room);
    return true;
  }

  // Counted as it arrives, whatever the encoding; past the limit nothing more is kept,
  // and the rest is read and dropped so that the client, still sending, can read the 413.
  void receive(Request& req, const char* data, std::size_t size) {
    req.received += size;
    if (req.tooLarge) return;
    if (req.received > req.maxBody) {
      req.tooLarge = true;
      req.request.wipeBody();
      req.request.body.shrink_to_fit();
      return;
    }
    appendWiping(req.request.body, data, size, req.maxBody);
  }

  // The connection is set aside (libmicrohttpd keeps serving the others) while the
  // handler runs on a thread of its own; its answer comes back through `finished`.
  // The thread starts before the connection is suspended, which is safe: its answer is
  // taken up only on this thread, after this call.
  void handOff(MHD_Connection* mhd, Request* req) {
    {
      std::lock_guard<std::mutex> lock(mu);
      ++inFlight;
    }
    try {
      std::thread([this, mhd, req] {
        HttpResponse response = runHandler(*req);
        {
          std::lock_guard<std::mutex> lock(mu);
          finished.push_back(Finished{mhd, req, std::move(response)});
        }
        wake();
      }).detach();
    } catch (...) {
      std::lock_guard<std::mutex> lock(mu);
      --inFlight;
      throw;
    }
    MHD_suspend_connection(mhd);
  }

  // Resumed here, on the server thread: a resume from another thread would not wake
  // libmicrohttpd's own wait when the server thread drives it.
  void resumeFinished() {
    std::deque<Finished> done;
    {
      std::lock_guard<std::mutex> lock(mu);
      done.swap(finished);
      inFlight -= static_cast<int>(done.size());
    }
    for (Finished& f : done) {
      f.request->answer = std::move(f.response);
      MHD_resume_connection(f.mhd);
    }
  }

  static void completed(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    auto* req = static_cast<Request*>(*state);
    if (!req) return;
    if (req->connection) {
      // A kept-alive connection has the same time again for its next request's headers.
      req->connection->phase = Connection::Phase::headers;
      req->connection->since = Clock::now();
    }
    req->request.wipeBody();
    delete req;
    *state = nullptr;
  }

  static void connectionEvent(void* cls, MHD_Connection* mhd, void** socketState, MHD_ConnectionNotificationCode code) {
    Loop& loop = *static_cast<Loop*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const union MHD_ConnectionInfo* info = MHD_get_connection_info(mhd, MHD_CONNECTION_INFO_CONNECTION_FD);
      int fd = info ? info->connect_fd : -1;
      // Small answers leave at once instead of waiting for the client's delayed ACK.
      int one = 1;
      if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      try {
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->since = Clock::now();
        loop.connections.insert(c.get());
        *socketState = c.release();
      } catch (...) {
        // Out of memory: this connection goes without deadlines (the idle time-out holds).
      }
    } else if (auto* c = static_cast<Connection*>(*socketState)) {
      loop.connections.erase(c);
      delete c;
      *socketState = nullptr;
    }
  }

  // libmicrohttpd has an idle time-out but no deadline for a whole header or body. A
  // connection past its deadline is shut down here, on the server thread between two
  // rounds of libmicrohttpd's work: the socket is then surely still that connection's
  // (it is closed only by libmicrohttpd, on this same thread), and libmicrohttpd sees the
  // shutdown as the client leaving and closes it in its next round.
  void sweep(Clock::time_point now) {
    for (Connection* c : connections) {
      if (c->cut || c->fd < 0) continue;
      bool late = (c->phase == Connection::Phase::headers && now - c->since > limits.headerDeadline) ||
                  (c->phase == Connection::Phase::body && now - c->since > limits.bodyDeadline);
      if (late) {
        ::shutdown(c->fd, SHUT_RDWR);
        c->cut = true;
      }
    }
  }

  bool done() {
    if (!stopping.load()) return false;
    std::lock_guard<std::mutex> lock(mu);
    return inFlight == 0 && finished.empty();
  }

  void run() {
    ignoreBrokenPipes();
    bool quiesced = false;
    while (!done()) {
      if (stopping.load() && !quiesced) {
        quiesce();
        quiesced = true;
      }
      waitForWork();
      resumeFinished();
      MHD_run(daemon);
      sweep(Clock::now());
    }
    MHD_stop_daemon(daemon);
    daemon = nullptr;
    if (quiesced && listenFd >= 0) ::close(listenFd);
    listenFd = -1;  // otherwise libmicrohttpd closed it
  }

  // A client gone before its answer is written must not kill the process.
  static void ignoreBrokenPipes() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  }

  // No new connection while the handlers still running finish. The listening socket is
  // then ours to close (after libmicrohttpd has stopped).
  void quiesce() {
    MHD_socket s = MHD_quiesce_daemon(daemon);
    listenFd = s != MHD_INVALID_SOCKET ? s : -1;
  }

  // Until libmicrohttpd has work, a handler has finished, stop() is called, or the next
  // sweep is due.
  void waitForWork() {
    int waitMs = static_cast<int>(kSweepEvery.count());
    MHD_UNSIGNED_LONG_LONG mhdMs = 0;
    if (MHD_get_timeout(daemon, &mhdMs) == MHD_YES) waitMs = static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(mhdMs, waitMs));
    epoll_event events[2];
    ::epoll_wait(pollFd, events, 2, waitMs);
    uint64_t count;
    while (::read(wakeFd, &count, sizeof count) == sizeof count) {
    }
  }
};

HttpServer::HttpServer(HttpLimits limits) : limits_(limits), loop_(std::make_unique<Loop>()) {
  loop_->limits = limits_;
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::setGate(Gate gate) { loop_->gate = std::move(gate); }

void HttpServer::route(const std::string& method, const std::string& path, Runs runs, Handler handler) {
  loop_->routes.push_back(Route{method, path, runs, std::move(handler)});
}

void HttpServer::setNotFound(HttpResponse response) { loop_->notFound = std::move(response); }

void HttpServer::setTooLarge(HttpResponse response) { loop_->tooLarge = std::move(response); }

bool HttpServer::bind(int port, std::string& error) {
  loop_->listenFd = listenOnLoopback(port, limits_.listenBacklog, port_);
  if (loop_->listenFd >= 0) return true;
  error = port != 0 ? "Impossible d'écouter sur 127.0.0.1:" + std::to_string(port) + " (port déjà utilisé ?)"
                    : "Impossible d'ouvrir un port local.";
  return false;
}

bool HttpServer::start(std::string& error) {
  Loop& loop = *loop_;
  if (loop.listenFd < 0) {
    error = "Impossible d'ouvrir un port local.";
    return false;
  }
  loop.daemon = MHD_start_daemon(
      MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr, &Loop::access, &loop,
      MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(loop.listenFd),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits_.connectionMemoryBytes,
      MHD_OPTION_CONNECTION_LIMIT, limits_.maxConnections,
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits_.idleTimeout.count()),
      MHD_OPTION_NOTIFY_COMPLETED, &Loop::completed, &loop,
      MHD_OPTION_NOTIFY_CONNECTION, &Loop::connectionEvent, &loop,
      MHD_OPTION_END);
  const union MHD_DaemonInfo* epoll = loop.daemon ? MHD_get_daemon_info(loop.daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
  loop.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  loop.pollFd = ::epoll_create1(EPOLL_CLOEXEC);
  bool ready = epoll && loop.wakeFd >= 0 && loop.pollFd >= 0;
  for (int fd : {epoll ? epoll->epoll_fd : -1, loop.wakeFd}) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (ready && ::epoll_ctl(loop.pollFd, EPOLL_CTL_ADD, fd, &ev) != 0) ready = false;
  }
  if (!ready) {
    if (loop.daemon) MHD_stop_daemon(loop.daemon);  // closes the listening socket
    else ::close(loop.listenFd);
    loop.daemon = nullptr;
    loop.listenFd = -1;
    error = "Impossible de démarrer le serveur local.";
    return false;
  }
  loop.thread = std::thread([&loop] { loop.run(); });
  return true;
}

void HttpServer::wait() {
  if (loop_->thread.joinable()) loop_->thread.join();
}

void HttpServer::stop() {
  if (!loop_->thread.joinable()) return;
  loop_->stopping = true;
  loop_->wake();
  loop_->thread.join();
}

}  // namespace ombrivel
