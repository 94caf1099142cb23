// `ombrivel serve` over real sockets on 127.0.0.1: what it refuses (and that refusing costs
// it no memory), that it keeps its port to itself, and that slow or numerous clients do
// not keep the page and the bridge from a real one.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "core/clock.h"
#include "core/json.h"
#include "host/loopback_http.h"
#include "vault/backup.h"

namespace ombrivel {
namespace {

using testing::exchange;
using testing::HttpReply;
using testing::LoopbackSocket;
using testing::Millis;
using testing::residentKiB;
using testing::ServeProcess;

constexpr size_t kBodyLimit = 64ull * 1024 * 1024;
const std::string kAnswer = R"({"type":"answer"})";  // answered at once when no question is open

std::string request(const std::string& method, const std::string& target, const std::string& host,
                    const std::string& extraHeaders = "", const std::string& body = "") {
  std::string r = method + " " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extraHeaders;
  if (method == "POST") r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "Connection: close\r\n\r\n" + body;
}

// A bridge message of exactly `size` bytes that the session answers at once (padded with
// white space, which the JSON reader skips fastest).
std::string paddedAnswer(size_t size) { return kAnswer + std::string(size - kAnswer.size(), ' '); }

// Sends `body` in 1 MiB chunks; false once the server stopped taking it.
bool sendChunked(LoopbackSocket& s, const std::string& body) {
  constexpr size_t kChunk = 1 << 20;
  for (size_t at = 0; at < body.size(); at += kChunk) {
    size_t n = std::min(kChunk, body.size() - at);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", n);
    if (!s.send(size) || !s.send(std::string_view(body).substr(at, n)) || !s.send("\r\n")) return false;
  }
  return s.send("0\r\n\r\n");
}

TEST(Serve, RefusesWhatItMustAndNothingElse) {
  ServeProcess serve;
  ASSERT_TRUE(serve.started());
  const std::string self = serve.host(), token = serve.token();
  const std::string page = "/?token=" + token, withToken = "X-Ombrivel-Token: " + token + "\r\n";
  std::string otherToken = token;
  otherToken[0] = otherToken[0] == 'a' ? 'b' : 'a';

  // Sends the request on `s` and reads the reply; the server may end the connection
  // before taking all of it, which counts as a refusal without a status.
  using Send = std::function<HttpReply(LoopbackSocket& s)>;
  auto plain = [](std::string text) -> Send {
    return [text](LoopbackSocket& s) { return s.send(text) ? s.readReply(Millis(10000)) : s.readReply(Millis(500)); };
  };
  auto chunkedBridge = [&](size_t size) -> Send {
    return [&, size](LoopbackSocket& s) {
      std::string head = "POST /bridge HTTP/1.1\r\nHost: " + self + "\r\n" + withToken +
                         "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
      return s.send(head) && sendChunked(s, paddedAnswer(size)) ? s.readReply(Millis(10000)) : s.readReply(Millis(500));
    };
  };
  auto endlessHeaderLine = [&](LoopbackSocket& s) {
    std::string line = "GET " + page + " HTTP/1.1\r\nHost: " + self + "\r\nX-Filler: ";
    const std::string block(1 << 16, 'a');
    for (int i = 0; i < 256 && s.send(line); ++i) line = block;  // 16 MiB, no end of line
    return s.readReply(Millis(3000));
  };

  struct Case {
    const char* what;
    Send send;
    int status;        // expected; 0: refused, by a 4xx status or by closing the connection
    const char* body;  // expected beginning of the body
    bool cheap;        // the server's memory must not grow for it
  } cases[] = {
      {"header line without end", endlessHeaderLine, 0, "", true},
      {"chunked body one byte over the limit", chunkedBridge(kBodyLimit + 1), 413, "Message trop volumineux.", false},
      {"chunked body at the limit", chunkedBridge(kBodyLimit), 200, R"({"done":true)", false},
      {"declared body over the limit",
       plain("POST /bridge HTTP/1.1\r\nHost: " + self + "\r\n" + withToken + "Content-Length: " +
             std::to_string(kBodyLimit + 1) + "\r\n\r\n"),
       413, "Message trop volumineux.", true},
      {"declared body at the limit", plain(request("POST", "/bridge", self, withToken, paddedAnswer(kBodyLimit))), 200,
       R"({"done":true)", false},
      {"foreign host", plain(request("GET", page, "evil.test:" + std::to_string(serve.port()))), 403, "Hote refuse.",
       true},
      {"no host", plain("GET " + page + " HTTP/1.0\r\n\r\n"), 403, "Hote refuse.", true},
      {"foreign origin", plain(request("POST", "/bridge", self, withToken + "Origin: http://evil.test\r\n", kAnswer)),
       403, "Origine refusee.", true},
      {"page without token", plain(request("GET", "/", self)), 403, "Lien incomplet", true},
      {"page with another token", plain(request("GET", "/?token=" + otherToken, self)), 403, "Lien incomplet", true},
      {"bridge without token", plain(request("POST", "/bridge", self, "", kAnswer)), 403, "Jeton manquant ou invalide.",
       true},
      {"bridge with another token",
       plain(request("POST", "/bridge", self, "X-Ombrivel-Token: " + otherToken + "\r\n", kAnswer)), 403,
       "Jeton manquant ou invalide.", true},
      {"bridge message not an object", plain(request("POST", "/bridge", self, withToken, "[1]")), 400,
       "Message invalide.", true},
      {"unknown file", plain(request("GET", "/nothing.js", self)), 404, "Introuvable.", true},
      {"page by its localhost name",
       plain(request("GET", page, "localhost:" + std::to_string(serve.port()), "Origin: http://" + self + "\r\n")), 200,
       "<!", true},
      {"bridge message", plain(request("POST", "/bridge", self, withToken, kAnswer)), 200, R"({"done":true)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long before = residentKiB(serve.pid());
    LoopbackSocket s(serve.port());
    ASSERT_TRUE(s.connected());
    HttpReply reply = c.send(s);
    long grown = residentKiB(serve.pid()) - before;  // measured while the connection is still open
    if (c.status == 0) {
      EXPECT_TRUE((reply.status >= 400 && reply.status < 500) || s.closedWithin(Millis(3000))) << reply.status;
    } else {
      EXPECT_EQ(reply.status, c.status);
      EXPECT_EQ(reply.body.rfind(c.body, 0), 0u) << reply.body.substr(0, 200);
      EXPECT_EQ(reply.headers["content-security-policy"].rfind("default-src 'none'", 0), 0u);
      EXPECT_EQ(reply.headers["x-content-type-options"], "nosniff");
      EXPECT_EQ(reply.headers["cache-control"], "no-store");
    }
    if (c.cheap) {
      EXPECT_LT(grown, 4 * 1024) << "KiB";
    }
  }
  // Right after the floods, a real request is answered as ever.
  HttpReply after = exchange(serve.port(), request("GET", page, self));
  EXPECT_EQ(after.status, 200);
  EXPECT_EQ(after.headers["content-type"], "text/html; charset=utf-8");
}

TEST(Serve, KeepsItsPortToItself) {
  ServeProcess first;
  ASSERT_TRUE(first.started());
  ServeProcess second(first.port());
  EXPECT_FALSE(second.started());
  std::optional<int> code = second.waitExit(Millis(5000));
  ASSERT_TRUE(code.has_value()) << "a second server took the same port";
  EXPECT_NE(*code, 0);
  EXPECT_NE(second.errorText().find("Impossible d'écouter sur 127.0.0.1:" + std::to_string(first.port()) +
                                    " (port déjà utilisé ?)"),
            std::string::npos)
      << second.errorText();
  // Every request still reaches the first one.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(exchange(first.port(), request("GET", "/?token=" + first.token(), first.host())).status, 200);
}

TEST(Serve, AnswersARealClientWithinASecondUnderSlowAndManyConnections) {
  ServeProcess serve;
  ASSERT_TRUE(serve.started());
  const std::string self = serve.host(), token = serve.token();
  const std::string pageRequest = request("GET", "/?token=" + token, self);

  // 50 clients sending their headers one byte a second.
  std::vector<LoopbackSocket> slow;
  for (int i = 0; i < 50; ++i) slow.emplace_back(serve.port());
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    for (size_t at = 0; trickling; ++at) {
      for (LoopbackSocket& s : slow) s.send(std::string_view(pageRequest).substr(at % pageRequest.size(), 1));
      for (int i = 0; i < 10 && trickling; ++i) std::this_thread::sleep_for(Millis(100));
    }
  });
  std::this_thread::sleep_for(Millis(1200));

  // 200 connections opened at once, each asking for a file.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  std::vector<LoopbackSocket> many;
  for (int i = 0; i < 200; ++i) many.emplace_back(serve.port(), Millis(0));
  for (LoopbackSocket& s : many) s.send(request("GET", "/assets/style.css", self), testing::until(deadline));

  auto timed = [&](const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    HttpReply reply = exchange(serve.port(), text, Millis(3000));
    return std::make_pair(reply, std::chrono::steady_clock::now() - start);
  };
  auto [page, pageTime] = timed(pageRequest);
  auto [bridge, bridgeTime] =
      timed(request("POST", "/bridge", self, "X-Ombrivel-Token: " + token + "\r\n", kAnswer));

  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int answered = 0;
  for (LoopbackSocket& s : many) answered += s.readReply(testing::until(deadline)).status == 200;
  trickling = false;
  trickle.join();

  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(page.complete);
  EXPECT_LT(pageTime, std::chrono::seconds(1));
  EXPECT_EQ(bridge.status, 200);
  EXPECT_EQ(bridge.body, R"({"done":true,"effects":[]})");
  EXPECT_LT(bridgeTime, std::chrono::seconds(1));
  EXPECT_EQ(answered, 200);
}

// The page sends a chosen file as its own bytes, not escaped into a message: the restore
// then reads them as the page's File.text() would have given them (UTF-8, a leading
// byte-order mark dropped, an invalid byte as U+FFFD).
TEST(Serve, TakesAChosenFileAsItsOwnBytes) {
  ServeProcess serve;
  ASSERT_TRUE(serve.started());
  const std::string withToken = "X-Ombrivel-Token: " + serve.token() + "\r\n";
  auto post = [&](const std::string& target, const std::string& contentType, const std::string& body) {
    std::string r = "POST " + target + " HTTP/1.1\r\nHost: " + serve.host() + "\r\n" + withToken +
                    "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
    return parseUntrustedJson(exchange(serve.port(), r, Millis(10000)).body);
  };
  auto question = [](const Json& step) {
    const Json& ask = step.contains("ask") ? step["ask"] : Json::object();
    return jsonText(ask, "kind") + " " + jsonText(ask, "message");
  };
  const std::string envelope =
      "{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,12],\"payload\":[7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22],"
      "\"updatedAt\":\"2026-06-12T08:30:00.000Z\"}";
  const std::string backup = buildBackupText(envelope, now());
  std::string invalidByte = backup;
  invalidByte[invalidByte.find("Ombrivel Logiciel")] = '\xFF';
  const std::string confirm =
      "confirm Importer cette sauvegarde chiffrée ? Le coffre local actuel sera remplacé. Vous devrez ensuite saisir "
      "le mot de passe maître de cette sauvegarde.";
  struct Case {
    const char* what;
    std::string bytes;
    std::string question;
  } cases[] = {
      {"the backup as exported", backup, confirm},
      {"a byte-order mark first", "\xEF\xBB\xBF" + backup, confirm},
      {"an invalid byte in a member the restore does not read", invalidByte, confirm},
      {"not a backup", std::string("PK\x03\x04\0\xFF binaire", 14),
       "alert Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(question(post("/bridge", "application/json", R"({"type":"action","action":"restoreBackup","args":{}})")),
              "file ")
        << c.what;
    Json step = post("/bridge?answer=file&name=sauvegarde.json&type=application%2Fjson", "application/octet-stream",
                     c.bytes);
    EXPECT_EQ(question(step), c.question) << c.what;
    // Declined (or seen): nothing is replaced, and the next case starts afresh.
    step = post("/bridge", "application/json", R"({"type":"answer","value":false})");
    EXPECT_TRUE(jsonBool(step, "done")) << c.what;
  }
}

}  // namespace
}  // namespace ombrivel
