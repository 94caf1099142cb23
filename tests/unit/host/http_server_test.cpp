// The bounded server in process, with short deadlines: a request that trickles is cut
// once its time is up, and a handler that waits does not hold up the other clients.
#include "host/http_server.h"

#include <gtest/gtest.h>

#include <future>

#include "host/loopback_http.h"

namespace ombrivel {
namespace {

using testing::exchange;
using testing::LoopbackSocket;
using testing::Millis;
using Clock = std::chrono::steady_clock;

HttpResponse text(std::string body) { return HttpResponse{200, "text/plain", std::move(body), {}}; }

TEST(HttpServer, CutsARequestWhoseHeadersOrBodyTrickle) {
  HttpLimits limits;
  limits.headerDeadline = Millis(600);
  limits.bodyDeadline = Millis(600);
  HttpServer server(limits);
  server.route("GET", "/", HttpServer::Runs::onServerThread, [](HttpRequest&) { return text("page"); });
  server.route("POST", "/echo", HttpServer::Runs::onServerThread, [](HttpRequest& r) { return text(r.body); });
  std::string error;
  ASSERT_TRUE(server.bind(0, error) && server.start(error)) << error;

  struct Case {
    const char* what;
    std::string sentAtOnce;
    std::string trickled;  // ten bytes a second, never all of it in time
  } cases[] = {
      {"headers", "", "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: abcdefghijklmnopqrstuvwxyz\r\n\r\n"},
      {"body", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 64\r\n\r\n", std::string(64, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackSocket s(server.port());
    ASSERT_TRUE(s.send(c.sentAtOnce));
    auto start = Clock::now();
    bool cut = false;
    for (char byte : c.trickled) {
      s.send(std::string_view(&byte, 1));
      if ((cut = s.closedWithin(Millis(100)))) break;
    }
    auto took = Clock::now() - start;
    EXPECT_TRUE(cut);
    EXPECT_GE(took, Millis(500));  // a slow client still has its time
    EXPECT_LT(took, Millis(2500));
  }
  EXPECT_EQ(exchange(server.port(), "GET / HTTP/1.1\r\nHost: x\r\n\r\n").body, "page");
}

TEST(HttpServer, AHandlerThatWaitsHoldsUpOnlyItsOwnRequest) {
  HttpServer server;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  server.route("POST", "/wait", HttpServer::Runs::onOwnThread, [released](HttpRequest& r) {
    released.wait_for(std::chrono::seconds(10));
    return text("waited for " + r.body);
  });
  server.route("GET", "/quick", HttpServer::Runs::onServerThread, [](HttpRequest&) { return text("quick"); });
  std::string error;
  ASSERT_TRUE(server.bind(0, error) && server.start(error)) << error;

  LoopbackSocket waiting(server.port());
  ASSERT_TRUE(waiting.send("POST /wait HTTP/1.1\r\nHost: x\r\nContent-Length: 6\r\n\r\nanswer"));
  EXPECT_EQ(waiting.readReply(Millis(200)).status, 0);  // set aside, not answered
  for (int i = 0; i < 3; ++i) EXPECT_EQ(exchange(server.port(), "GET /quick HTTP/1.1\r\nHost: x\r\n\r\n").body, "quick");
  release.set_value();
  testing::HttpReply reply = waiting.readReply();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "waited for answer");
}

}  // namespace
}  // namespace ombrivel
