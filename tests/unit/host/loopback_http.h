#pragma once
// A plain HTTP/1.1 client over a real socket to 127.0.0.1, able to send what a browser
// never would (a header line without end, a body that trickles), and `ombrivel serve`
// started as its own process, for the tests of the browser-mode server.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace ombrivel::testing {

using Millis = std::chrono::milliseconds;

struct HttpReply {
  int status = 0;  // 0: no status line came (closed, reset or timed out first)
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  bool complete = false;  // the whole declared body arrived
};

// Time left until `deadline`, at least 1 ms so that a late call still looks once.
inline Millis until(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
  return std::max(left, Millis(1));
}

// A non-blocking socket whose calls each wait at most the time they are given.
class LoopbackSocket {
 public:
  // Connects to 127.0.0.1:port, waiting at most `wait` (with 0, the connection completes
  // in the background and the first send waits for it).
  // `from` is another loopback address (127.x.y.z) to send from, so that a test can
  // play several machines of the local network.
  explicit LoopbackSocket(int port, Millis wait = Millis(3000), const char* from = nullptr) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (from) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &local.sin_addr);
      if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      connected_ = true;
    } else if (errno == EINPROGRESS) {
      connected_ = wait.count() == 0 || (waitFor(POLLOUT, wait) && socketError() == 0);
    }
  }
  ~LoopbackSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackSocket(LoopbackSocket&& other) noexcept : fd_(other.fd_), connected_(other.connected_) { other.fd_ = -1; }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool connected() const { return connected_; }

  // False as soon as the server closes or resets the connection, or takes nothing more
  // for `wait`.
  bool send(std::string_view data, Millis wait = Millis(3000)) {
    while (!data.empty()) {
      ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n > 0) {
        data.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!waitFor(POLLOUT, wait)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  // True when the server has closed the connection (or reset it) within `timeout`.
  bool closedWithin(Millis timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    char buf[4096];
    for (;;) {
      auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n < 0 && errno == EAGAIN) continue;
      if (n <= 0) return true;
    }
  }

  // Reads one reply (its body by Content-Length) within `timeout`.
  HttpReply readReply(Millis timeout = Millis(3000)) {
    HttpReply reply;
    std::string in;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    auto end = std::chrono::steady_clock::now() + timeout;
    char buf[65536];
    for (;;) {
      if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + bodyLength) break;
      auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n < 0 && errno == EAGAIN) continue;
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
        parseHead(in.substr(0, headerEnd), reply);
        auto length = reply.headers.find("content-length");
        if (length != reply.headers.end()) bodyLength = std::stoul(length->second);
      }
    }
    if (headerEnd == std::string::npos) return HttpReply{};
    reply.body = in.substr(headerEnd + 4, bodyLength);
    reply.complete = reply.body.size() == bodyLength;
    return reply;
  }

  int fd() const { return fd_; }

 private:
  bool waitFor(short events, Millis wait) {
    pollfd p{fd_, events, 0};
    return ::poll(&p, 1, static_cast<int>(wait.count())) == 1 && !(p.revents & (POLLERR | POLLNVAL));
  }
  int socketError() {
    int error = 0;
    socklen_t len = sizeof error;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
    return error;
  }

  static void parseHead(const std::string& head, HttpReply& reply) {
    size_t lineEnd = head.find("\r\n");
    std::string statusLine = head.substr(0, lineEnd);
    if (statusLine.size() >= 12 && statusLine.rfind("HTTP/1.", 0) == 0) reply.status = std::atoi(statusLine.c_str() + 9);
    for (size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
      size_t start = pos + 2, next = head.find("\r\n", start);
      std::string line = head.substr(start, next == std::string::npos ? std::string::npos : next - start);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        value.erase(0, value.find_first_not_of(' '));
        reply.headers.emplace(name, value);
      }
      pos = next;
    }
  }

  int fd_ = -1;
  bool connected_ = false;
};

// One request on a fresh connection, and its reply.
inline HttpReply exchange(int port, const std::string& request, Millis timeout = Millis(3000),
                          const char* from = nullptr) {
  LoopbackSocket s(port, timeout, from);
  if (!s.connected() || !s.send(request)) return HttpReply{};
  return s.readReply(timeout);
}

// The resident memory of a process, in KiB (0 when it cannot be read).
inline long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// `ombrivel serve` on a fresh data directory, ended when this goes.
class ServeProcess {
 public:
  explicit ServeProcess(int port = 0) {
    const char* fromEnv = std::getenv("OMBRIVEL_BINARY");
    const std::string binary = fromEnv && *fromEnv ? fromEnv : OMBRIVEL_BINARY;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const std::string portText = std::to_string(port);
    const char* argv[] = {binary.c_str(), "serve", "--port", portText.c_str(), "--data-dir", dataDir_.path().c_str(),
                          nullptr};
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    ::fcntl(errFd_, F_SETFL, O_NONBLOCK);
    readAddress(Millis(15000));
  }
  ~ServeProcess() {
    if (pid_ > 0 && !exitCode_) {
      ::kill(pid_, SIGTERM);
      int status;
      ::waitpid(pid_, &status, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  bool started() const { return port_ != 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& token() const { return token_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  // The exit code once the process has ended within `timeout`, else nothing.
  std::optional<int> waitExit(Millis timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!exitCode_ && pid_ > 0) {
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > end) break;
      std::this_thread::sleep_for(Millis(20));
    }
    return exitCode_;
  }

  // What the process has written on standard error so far.
  std::string errorText() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(errFd_, buf, sizeof buf)) > 0) err_.append(buf, static_cast<size_t>(n));
    return err_;
  }

 private:
  void readAddress(Millis timeout) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + timeout;
    static const std::regex address(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+))");
    char buf[512];
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{outFd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      ssize_t n = ::read(outFd_, buf, sizeof buf);
      if (n <= 0) return;  // exited before serving
      out.append(buf, static_cast<size_t>(n));
      std::smatch m;
      if (std::regex_search(out, m, address)) {
        port_ = std::stoi(m[1]);
        token_ = m[2];
        return;
      }
    }
  }

  TempDir dataDir_;
  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  int port_ = 0;
  std::string token_, err_;
  std::optional<int> exitCode_;
};

}  // namespace ombrivel::testing
