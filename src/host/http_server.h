#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that nothing from outside can block: one thread
// serves every connection (libmicrohttpd, epoll), each connection's memory, header time
// and body size are bounded, and a handler that may wait a long time runs on its own
// thread while the others keep being served. It knows nothing of the application: the
// owner gives it a gate (run as soon as a request's headers are in, before any body is
// read) and routes.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrivel {

struct HttpRequest {
  std::string method;  // "GET", "POST"; a HEAD request is seen as "GET"
  std::string path;    // decoded, without the query
  std::string body;

  // First value of the header (the name is matched without regard to case), or of the
  // query parameter (decoded); nullopt when absent.
  std::optional<std::string> header(const std::string& name) const;
  std::optional<std::string> query(const std::string& name) const;

  // Overwrites the body, for a body that may carry a secret, once it has been read.
  void wipeBody();

  std::multimap<std::string, std::string> headers;  // names in lower case
  std::multimap<std::string, std::string> queryParams;
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Each limit says what it protects against; the defaults are those of `ombrivel serve`.
struct HttpLimits {
  // Largest body, whatever its encoding (chunked bodies are counted as they arrive):
  // past it the request is refused with 413 and nothing more of it is kept.
  std::size_t maxBodyBytes = 64ull * 1024 * 1024;
  // Memory of one connection, which holds its request line and headers: a longer header
  // is refused (431/414) instead of being buffered without end.
  std::size_t connectionMemoryBytes = 64 * 1024;
  // Connections held at once. Idle or slow ones only cost their memory; past the limit
  // new ones wait in the listen queue.
  unsigned maxConnections = 1000;
  // A client sending nothing for this long is dropped.
  std::chrono::seconds idleTimeout{10};
  // A request's headers must all arrive within this time after the connection opened (or
  // after its previous request was answered), so that a trickle of one byte a second
  // cannot hold a connection forever.
  std::chrono::milliseconds headerDeadline{10000};
  // Likewise for a body once its headers are in (a 64 MiB body on loopback takes well
  // under a second).
  std::chrono::milliseconds bodyDeadline{60000};
  // Connections waiting to be accepted: a burst of a few hundred is not reset.
  int listenBacklog = 511;
};

class HttpServer {
 public:
  // A response refusing the request, or nothing to let it go on. Runs on the server thread:
  // it must not wait.
  using Gate = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
  // Builds the answer. The request is the handler's own (it may wipe its body).
  using Handler = std::function<HttpResponse(HttpRequest&)>;

  enum class Runs {
    onServerThread,  // quick work: answered at once
    onOwnThread,     // may wait (a dialog, the network): the connection is set aside meanwhile
  };

  explicit HttpServer(HttpLimits limits = {});
  ~HttpServer();  // stops; see stop()
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void setGate(Gate gate);
  // `path` is matched exactly, or as a prefix when it ends with '*'. The first matching
  // route wins; a request no route matches gets `notFound`.
  void route(const std::string& method, const std::string& path, Runs runs, Handler handler);
  void setNotFound(HttpResponse response);
  // Sent with the 413 that refuses a body over the limit.
  void setTooLarge(HttpResponse response);

  // Binds 127.0.0.1:port (0: any free port) for this process alone. On failure says why
  // in `error` and returns false.
  bool bind(int port, std::string& error);
  int port() const { return port_; }
  // Starts serving on a thread of its own, once bound and given its gate and routes.
  bool start(std::string& error);
  // Waits until the server has stopped (it runs until stop() or a fatal error).
  void wait();
  // Stops accepting, waits for the handlers still running on their own threads (the owner
  // must let them end), then closes every connection.
  void stop();

 private:
  struct Loop;  // the server thread's state (http_server.cpp)

  HttpLimits limits_;
  int port_ = 0;
  std::unique_ptr<Loop> loop_;
};

}  // namespace ombrivel
