// The local QR receiver against its real listening socket. Requests are written byte for
// byte by a plain socket client, and always sent to 127.0.0.1: the receiver listens on
// every interface, but a test never posts to the network address it announces.
#include "host/qr_receiver.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <sched.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include "core/clock.h"
#include "host/checked_mutex.h"
#include "host/host_commands.h"
#include "host/loopback_http.h"

namespace ombrivel {
namespace {

using testing::HttpReply;
using testing::LoopbackSocket;
using testing::Millis;
using Clock = std::chrono::steady_clock;

// Starting a receiver again under this same identifier replaces the previous one, which is how
// several tests get a new receiver while still using the default argument of take().
const std::string kSession = "session-7f3a";
const std::string kToken = "tok-0123456789abcdefghijkl";  // 26 bytes
// The accented letters take two bytes each in UTF-8, so this text has more bytes than characters.
// Lengths in these tests come from size(), which counts bytes, as Content-Length must.
const std::string kPacket = R"({"schema":"ombrivel.mobile-transfer.v1","note":"Élise, 3 pièces"})";
const std::string kLine = "POST /ombrivel-local-transfer HTTP/1.1";

// Joins the parts exactly as given and adds no header of its own, so a case can announce a length
// that does not match its body, leave a header out or cut the body short.
std::string request(const std::string& line, const std::vector<std::string>& headers, const std::string& body) {
  std::string out = line + "\r\n";
  for (const auto& h : headers) out += h + "\r\n";
  return out + "\r\n" + body;
}

// Returns four headers; the header-count cases build on that number. The length is that of the
// body passed here, so a caller may send a shorter body than it announced.
std::vector<std::string> headersFor(const std::string& body, const std::string& token = kToken) {
  return {"Host: 127.0.0.1", "x-ombrivel-session: " + kSession, "x-ombrivel-token: " + token,
          "Content-Length: " + std::to_string(body.size())};
}

std::string goodRequest(const std::string& body = kPacket) { return request(kLine, headersFor(body), body); }

// One request on a fresh connection to 127.0.0.1:port, and its reply.
HttpReply post(int port, const std::string& bytes, Millis timeout = Millis(3000)) {
  return testing::exchange(port, bytes, timeout);
}

// Parsing with exceptions off turns a bad body into a non-object. The raw text then comes back in
// angle brackets, so a failed comparison shows what was really received.
std::string message(const HttpReply& reply) {
  Json body = Json::parse(reply.body, nullptr, false);
  return body.is_object() ? jsonText(body, "message") : "<" + reply.body + ">";
}

// Everything the receiver sends until it closes the connection.
std::string readToClose(LoopbackSocket& s, Millis timeout = Millis(3000)) {
  std::string in;
  char buf[4096];
  // The deadline covers the whole exchange, not each read. When it passes, whatever has arrived is
  // returned, so a caller that compares the text sees a partial answer rather than a hang.
  auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    pollfd p{s.fd(), POLLIN, 0};
    // A quiet 50 ms slice and a failed poll are treated alike: the loop goes round and checks the
    // deadline again.
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::recv(s.fd(), buf, sizeof buf, 0);
    if (n < 0 && errno == EAGAIN) continue;
    // Zero means the peer closed its side. A real socket error also ends the reading and keeps
    // what came before it.
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
  }
  return in;
}

// True once connecting to `port` is refused: nothing listens there any more.
bool stopsListeningWithin(int port, Millis timeout) {
  // Each probe is a real connection attempt, so while the port is open the receiver sees a series
  // of visitors that send nothing. False means the port still answered up to the deadline, which a
  // test may also want.
  auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (!LoopbackSocket(port, Millis(200)).connected()) return true;
    std::this_thread::sleep_for(Millis(20));
  }
  return false;
}

// The lifetime goes to the receiver as it stands: the 30 to 600 second range belongs to
// qrReceiverLifetime, which is not called here. That is why a test can ask for 800 ms. Twenty
// seconds has to cover every case that shares one receiver.
QrReceiverParams params(std::uint64_t sizeLimit = 1048576) {
  QrReceiverParams p;
  p.sessionId = kSession;
  p.token = kToken;
  p.lifetime = Millis(20000);
  p.sizeLimit = sizeLimit;
  return p;
}

class QrReceiverTest : public ::testing::Test {
 protected:
  // Uses EXPECT because a fatal assertion cannot return from a function with a result. A failed
  // start gives port 0, and the test goes on to fail at its first connection.
  int start(const QrReceiverParams& p = params()) {
    QrStartResult r = startLocalQrReceiver(store_, p);
    EXPECT_TRUE(r.info) << r.error;
    return r.info ? r.info->port : 0;
  }
  // Having no packet for the session is an empty optional with an empty error text, so this check
  // holds for both outcomes. A successful take also removes the packet.
  std::optional<ReceivedQrPacket> take(const std::string& session = kSession) {
    QrTakeResult r = takeLocalQrReceivedPayload(store_, session);
    EXPECT_EQ(r.error, "");
    return r.packet;
  }

  // GoogleTest builds a new fixture for each test, so packets and sessions do not pass from one
  // test to the next.
  LocalQrReceiverStore store_;
};

// One receiver gets all the cases in turn, and a valid request must still succeed at the end: a
// refusal neither uses up the session nor closes the port. The cases also fix the order of the
// checks. For example, GET with length 0 gets 405 and not the 400 for an empty packet, so the
// method is judged first.
TEST_F(QrReceiverTest, RefusesEachFaultyRequestAndKeepsWaiting) {
  const std::string limitRefusal = "Paquet trop volumineux : limite 1048576 octets.";
  // Four real headers plus 61 fillers make 65 lines, one more than the receiver allows. The
  // accepting test stops at 64, so the two together fix the boundary.
  std::vector<std::string> manyHeaders = headersFor(kPacket);
  while (manyHeaders.size() < 65) manyHeaders.push_back("x-filler: " + std::to_string(manyHeaders.size()));
  // Keeps the length at 26 and changes only the last byte, so neither a length check nor a
  // comparison of the beginning would be enough to refuse it.
  std::vector<std::string> wrongToken = headersFor(kPacket, kToken.substr(0, kToken.size() - 1) + "X");

  struct Case {
    const char* what;
    std::string bytes;
    bool closeAfter;  // the client ends its side after sending
    int code;
    std::string message;
  } cases[] = {
      {"method in lower case", request("post /ombrivel-local-transfer HTTP/1.1", headersFor(kPacket), kPacket), false,
       405, "Methode refusee : POST attendu."},
      {"GET", request("GET /ombrivel-local-transfer HTTP/1.1", headersFor(""), ""), false, 405,
       "Methode refusee : POST attendu."},
      {"trailing slash", request("POST /ombrivel-local-transfer/ HTTP/1.1", headersFor(kPacket), kPacket), false, 404,
       "Chemin de transfert local inconnu."},
      {"query", request("POST /ombrivel-local-transfer?a=1 HTTP/1.1", headersFor(kPacket), kPacket), false, 404,
       "Chemin de transfert local inconnu."},
      {"no session header",
       request(kLine, {"x-ombrivel-token: " + kToken, "Content-Length: " + std::to_string(kPacket.size())}, kPacket),
       false, 403, "Session QR refusee."},
      {"other session",
       request(kLine, {"x-ombrivel-session: Session-7f3a", "x-ombrivel-token: " + kToken,
                       "Content-Length: " + std::to_string(kPacket.size())},
               kPacket),
       false, 403, "Session QR refusee."},
      {"no token header",
       request(kLine, {"x-ombrivel-session: " + kSession, "Content-Length: " + std::to_string(kPacket.size())}, kPacket),
       false, 403, "Jeton QR refuse."},
      {"token differing in its last byte", request(kLine, wrongToken, kPacket), false, 403, "Jeton QR refuse."},
      {"token cut short", request(kLine, headersFor(kPacket, kToken.substr(0, 24)), kPacket), false, 403,
       "Jeton QR refuse."},
      {"Content-Length 0", request(kLine, headersFor(""), ""), false, 400, "Paquet vide."},
      {"no Content-Length", request(kLine, {"x-ombrivel-session: " + kSession, "x-ombrivel-token: " + kToken}, kPacket),
       true, 400, "Paquet vide."},
      {"Content-Length with letters",
       request(kLine, {"x-ombrivel-session: " + kSession, "x-ombrivel-token: " + kToken, "Content-Length: 6x"}, kPacket),
       true, 400, "Paquet vide."},
      {"negative Content-Length",
       request(kLine, {"x-ombrivel-session: " + kSession, "x-ombrivel-token: " + kToken, "Content-Length: -5"}, kPacket),
       true, 400, "Paquet vide."},
      {"chunked body",
       request(kLine, {"x-ombrivel-session: " + kSession, "x-ombrivel-token: " + kToken, "Transfer-Encoding: chunked"},
               "5\r\n[1,2]\r\n0\r\n\r\n"),
       true, 400, "Paquet vide."},
      {"JSON array", request(kLine, headersFor("[1,2]"), "[1,2]"), false, 422, "Schema mobile Ombrivel attendu."},
      {"schema as a number", request(kLine, headersFor(R"({"schema":1})"), R"({"schema":1})"), false, 422,
       "Schema mobile Ombrivel attendu."},
      {"another schema", request(kLine, headersFor(R"({"schema":"v2"})"), R"({"schema":"v2"})"), false, 422,
       "Schema mobile Ombrivel attendu."},
      {"not JSON", request(kLine, headersFor("{schema"), "{schema"), false, 422, "JSON invalide : Texte JSON illisible."},
      {"one word", "POST\r\n\r\n", false, 400, "Requete locale incomplete."},
      {"nothing at all", "", true, 400, "Requete locale incomplete."},
      {"headers cut short", kLine + "\r\nx-ombrivel-session: " + kSession + "\r\n", true, 400,
       "Fin de requete locale inattendue."},
      {"body cut short", request(kLine, headersFor(kPacket), kPacket.substr(0, 10)), true, 400,
       "Corps local illisible : connexion fermee avant la fin du corps"},
      {"body cut short, wrong token (answered before any body is read)",
       request(kLine, wrongToken, kPacket.substr(0, 10)), true, 403, "Jeton QR refuse."},
      {"request line not UTF-8", request("POST /ombrivel-local-transfer\xff HTTP/1.1", headersFor(kPacket), kPacket),
       false, 400, "Requete locale illisible : texte hors UTF-8"},
      {"header not UTF-8", request(kLine, {"x-note: \xc3\x28", "Content-Length: 0"}, ""), false, 400,
       "Entetes locales illisibles : texte hors UTF-8"},
      {"request line too long, no line feed yet", "POST /" + std::string(9000, 'a'), false, 400,
       "Ligne de requete locale trop longue : plus de 8192 octets."},
      {"header line too long", kLine + "\r\nx-long: " + std::string(8200, 'b') + "\r\n\r\n", false, 400,
       "Ligne de requete locale trop longue : plus de 8192 octets."},
      {"65 header lines", request(kLine, manyHeaders, kPacket), false, 400,
       "Entetes locales trop nombreuses : plus de 64 lignes."},
      // Decided from the announced length, before the method or the token are looked
      // at and without waiting for a body that is never sent.
      {"one byte over the limit",
       request("GET / HTTP/1.1", {"x-ombrivel-token: nope", "Content-Length: 1048577"}, ""), false, 400, limitRefusal},
      {"a length past 64 bits reads as no body",
       request(kLine, {"x-ombrivel-session: " + kSession, "x-ombrivel-token: " + kToken,
                       "Content-Length: 99999999999999999999999"},
               ""),
       true, 400, "Paquet vide."},
  };
  const int port = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own connection, since the receiver closes it after one reply.
    LoopbackSocket s(port);
    ASSERT_TRUE(s.connected());
    ASSERT_TRUE(s.send(c.bytes));
    // Only the sending half is closed, so the reply can still be read. For a body cut short, this
    // is what tells the receiver that no more bytes will come; otherwise it would wait until its
    // time-out.
    if (c.closeAfter) ::shutdown(s.fd(), SHUT_WR);
    HttpReply reply = s.readReply();
    EXPECT_EQ(reply.status, c.code);
    EXPECT_EQ(message(reply), c.message);
    // A header that is absent reads as an empty string here and fails the comparison.
    EXPECT_EQ(reply.headers["connection"], "close");
    EXPECT_TRUE(s.closedWithin(Millis(2000)));
  }
  EXPECT_FALSE(take());  // nothing was stored
  // The same receiver that refused everything above now takes a good packet.
  HttpReply ok = post(port, goodRequest());
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(message(ok), "Paquet Ombrivel recu. Validation utilisateur requise sur le logiciel PC.");
}

TEST_F(QrReceiverTest, AcceptsWhatThePhoneMaySend) {
  // Four real headers plus 60 fillers make exactly 64 lines, the most that is accepted.
  std::vector<std::string> manyHeaders = headersFor(kPacket);
  while (manyHeaders.size() < 64) manyHeaders.push_back("x-filler: " + std::to_string(manyHeaders.size()));
  struct Case {
    const char* what;
    std::string bytes;
    // Differs in one case only, where the limit equals the packet's own size: a body of exactly
    // the limit passes, and the refusal starts one byte above it.
    std::uint64_t sizeLimit;
  } cases[] = {
      {"no protocol version", request("POST /ombrivel-local-transfer", headersFor(kPacket), kPacket), 1048576},
      {"header names in capitals, values with blanks",
       request(kLine,
               {"X-OMBRIVEL-SESSION:" + kSession, "X-Ombrivel-Token: \t " + kToken + "  ",
                "CONTENT-LENGTH:  " + std::to_string(kPacket.size())},
               kPacket),
       1048576},
      {"a repeated header keeps its last value",
       request(kLine,
               {"x-ombrivel-token: wrong-wrong-wrong-wrong-wrong", "x-ombrivel-session: " + kSession,
                "x-ombrivel-token: " + kToken, "Content-Length: " + std::to_string(kPacket.size())},
               kPacket),
       1048576},
      {"length with a plus sign, LF-only lines, a line without colon",
       "POST /ombrivel-local-transfer HTTP/1.1\nx-ombrivel-session: " + kSession + "\nnot a header\nx-ombrivel-token: " +
           kToken + "\nContent-Length: +" + std::to_string(kPacket.size()) + "\n\n" + kPacket,
       1048576},
      {"body exactly at the limit", goodRequest(), kPacket.size()},
      {"64 header lines", request(kLine, manyHeaders, kPacket), 1048576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A session accepts a single packet, so each case needs a new receiver. It replaces the
    // previous one under the same identifier.
    const int port = start(params(c.sizeLimit));
    HttpReply reply = post(port, c.bytes);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body,
              R"({"message":"Paquet Ombrivel recu. Validation utilisateur requise sur le logiciel PC.","ok":true})");
    // Taking the packet also empties the store, so the next case cannot pass on a leftover from
    // this one.
    std::optional<ReceivedQrPacket> packet = take();
    ASSERT_TRUE(packet);
    // The payload must be the body byte for byte, not JSON that was parsed and written out again.
    EXPECT_EQ(packet->payload, kPacket);
    EXPECT_EQ(packet->bytes, kPacket.size());
  }
}

// Fixes the whole reply, including header order and length. The lengths count the JSON body alone:
// for the refused token, 11 bytes up to the colon, 18 for the quoted message, 11 for the ok field
// with its comma and 1 for the closing brace make 41.
TEST_F(QrReceiverTest, AnswersWithTheExactBytes) {
  const int port = start();
  struct Case {
    std::string request;
    std::string answer;
  } cases[] = {
      {request(kLine, headersFor(kPacket, kToken + "x"), kPacket),
       "HTTP/1.1 403 Forbidden\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 41\r\n"
       "Connection: close\r\n\r\n{\"message\":\"Jeton QR refuse.\",\"ok\":false}"},
      {request(kLine, headersFor("[]"), "[]"),
       "HTTP/1.1 422 Unprocessable Entity\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 56\r\n"
       "Connection: close\r\n\r\n{\"message\":\"Schema mobile Ombrivel attendu.\",\"ok\":false}"},
      {goodRequest(),
       "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 96\r\n"
       "Connection: close\r\n\r\n"
       "{\"message\":\"Paquet Ombrivel recu. Validation utilisateur requise sur le logiciel PC.\",\"ok\":true}"},
  };
  // The accepted request comes last because it uses up the session; the two refusals before it
  // leave the receiver waiting.
  for (const Case& c : cases) {
    LoopbackSocket s(port);
    ASSERT_TRUE(s.send(c.request));
    // Reads raw bytes up to the close instead of a parsed reply, so anything sent after the body
    // would show up as a difference.
    EXPECT_EQ(readToClose(s), c.answer);
  }
}

TEST_F(QrReceiverTest, TakeGivesThePacketOnceAndOnlyToItsSession) {
  const int port = start();
  EXPECT_FALSE(take());  // nothing received yet
  LoopbackSocket s(port);
  // The client's own end of the connection is what the receiver sees as the remote address. The
  // system picks that port, so the test has to ask for it.
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&local), &length);
  // Both bounds are cut to whole milliseconds, as the recorded time is, so a packet received
  // within the same millisecond still satisfies the comparison.
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
  ASSERT_TRUE(s.send(goodRequest()));
  ASSERT_EQ(s.readReply().status, 200);
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();

  EXPECT_FALSE(take("session-other"));  // another session: null, and the packet stays
  std::optional<ReceivedQrPacket> packet = take();
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->sessionId, kSession);
  EXPECT_EQ(packet->payload, kPacket);
  EXPECT_EQ(packet->bytes, kPacket.size());
  // The port is in network byte order in the socket address and must be converted before it is
  // printed.
  EXPECT_EQ(packet->remoteAddr, "127.0.0.1:" + std::to_string(ntohs(local.sin_port)));
  long long at = std::stoll(packet->receivedAt);
  EXPECT_GE(at, before);
  EXPECT_LE(at, after);
  EXPECT_FALSE(take());  // taken once
}

TEST_F(QrReceiverTest, ReceptionTimeIsMillisecondsSince1970OrZeroBefore) {
  struct Case {
    long long millis;
    const char* text;
  } cases[] = {{1781253000123, "1781253000123"}, {0, "0"}, {-5000, "0"}};
  for (const Case& c : cases) {
    // The clock stands still at the case's value, so the recorded text can be compared exactly. A
    // time before 1970, such as -5000, is recorded as 0 and not as a negative number.
    setClockForTesting([&] { return TimePoint(std::chrono::milliseconds(c.millis)); });
    const int port = start();
    EXPECT_EQ(post(port, goodRequest()).status, 200);
    // Put back before the assertion that may leave the test early; otherwise the fixed clock,
    // which refers to this loop's variable, would remain in place for later tests.
    setClockForTesting(nullptr);
    std::optional<ReceivedQrPacket> packet = take();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->receivedAt, c.text);
  }
}

TEST_F(QrReceiverTest, OnePacketPerSession) {
  QrReceiverParams p = params();
  // How long the port stays open after the packet has arrived, so that a phone that missed the
  // answer can send again.
  p.retryGrace = Millis(1500);
  const int port = start(p);
  // Two senders already connected when the first packet lands: the second one, with
  // another packet, is told.
  const std::string full = goodRequest();
  // Has the accepted schema, so only the packet already received can be the reason for refusing
  // it.
  const std::string other = R"({"schema":"ombrivel.mobile-transfer.v1","document":{"name":"autre.txt"}})";
  const std::string otherFull = request(kLine, headersFor(other), other);
  LoopbackSocket first(port), second(port);
  // Holding back the last byte leaves each request waiting in its body. The test can then decide
  // which one completes first, whatever order the connections were served in.
  ASSERT_TRUE(first.send(full.substr(0, full.size() - 1)));
  ASSERT_TRUE(second.send(otherFull.substr(0, otherFull.size() - 1)));
  std::this_thread::sleep_for(Millis(400));  // both accepted
  ASSERT_TRUE(first.send(full.substr(full.size() - 1)));
  HttpReply stored = first.readReply();
  EXPECT_EQ(stored.status, 200);
  // Completed only after the first sender has its answer, so the packet is certainly stored by
  // then.
  ASSERT_TRUE(second.send(otherFull.substr(otherFull.size() - 1)));
  HttpReply refused = second.readReply();
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(message(refused), "Un paquet QR a deja ete recu pour cette session.");
  std::optional<ReceivedQrPacket> packet = take();
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->payload, kPacket);

  // The phone that missed its answer sends the same bytes again: it is told the packet
  // is here, and nothing is kept twice, even once the interface has taken the first.
  HttpReply retry = post(port, goodRequest());
  EXPECT_EQ(retry.status, 200);
  EXPECT_EQ(message(retry), "Paquet Ombrivel recu. Validation utilisateur requise sur le logiciel PC.");
  EXPECT_FALSE(take()) << "a retry is not a second packet";
  // A different packet is still refused although the store is empty by now: taking the packet does
  // not open the session to another one.
  EXPECT_EQ(post(port, otherFull).status, 409);
  EXPECT_FALSE(take());
  // Then, past the time left for a retry, the port is closed.
  EXPECT_TRUE(stopsListeningWithin(port, Millis(2500)));
}

TEST_F(QrReceiverTest, ExpiresWithoutAPacketButKeepsOneThatCame) {
  QrReceiverParams p = params();
  p.lifetime = Millis(800);
  const int idle = start(p);
  // Waits the full 400 ms, half the lifetime, to show that the port does not close early. The
  // probes made meanwhile do not extend the lifetime, as the next check shows.
  EXPECT_FALSE(stopsListeningWithin(idle, Millis(400)));
  EXPECT_TRUE(stopsListeningWithin(idle, Millis(1500)));

  // The first receiver has ended by itself, so this one starts with a lifetime of its own.
  const int used = start(p);
  EXPECT_EQ(post(used, goodRequest()).status, 200);
  std::this_thread::sleep_for(Millis(1200));  // past the lifetime: the packet is still there
  EXPECT_TRUE(take());
}

TEST_F(QrReceiverTest, ANewSessionReplacesTheOldOne) {
  QrReceiverParams old = params();
  old.sessionId = "session-old";
  const int oldPort = start(old);
  // Both receivers share one store, and starting the second is all it takes to end the first, long
  // before its 20 seconds are over.
  const int newPort = start();
  EXPECT_TRUE(stopsListeningWithin(oldPort, Millis(1000)));
  EXPECT_EQ(post(newPort, goodRequest()).status, 200);
  // The replaced session is simply unknown: the result is empty, without an error, and the new
  // session's packet stays where it is.
  EXPECT_FALSE(take("session-old"));
  EXPECT_TRUE(take());

  // The same identifier started again: the end of the first receiver must not forget
  // the second one.
  const int firstPort = start();
  // Two receivers with one identifier overlap here while the first shuts down. Cleaning up by
  // identifier alone would remove the entry that now belongs to the second.
  const int secondPort = start();
  EXPECT_TRUE(stopsListeningWithin(firstPort, Millis(1000)));
  std::this_thread::sleep_for(Millis(200));  // the first receiver has ended by now
  EXPECT_EQ(post(secondPort, goodRequest()).status, 200);
  EXPECT_TRUE(take());
}

TEST_F(QrReceiverTest, ASlowPeerDoesNotKeepThePhoneOut) {
  const int port = start();  // default time-outs: ten seconds for a head
  LoopbackSocket slow(port);
  std::atomic<bool> done{false};
  // The request has more than 200 bytes, so at one every 200 ms it would take over 40 seconds. The
  // slow connection is therefore still open while the other request is served.
  std::thread trickle([&] {
    const std::string bytes = goodRequest();
    for (size_t i = 0; i < bytes.size() && !done; ++i) {
      slow.send(bytes.substr(i, 1));
      std::this_thread::sleep_for(Millis(200));
    }
  });
  std::this_thread::sleep_for(Millis(300));
  // This local hides the fixture's start() for the rest of the test, so the receiver must be
  // started before it.
  auto start = Clock::now();
  HttpReply reply = post(port, goodRequest());
  auto took = Clock::now() - start;
  // The flag lets the thread stop at its next byte. The join has to come before the test returns,
  // since destroying a thread that is still joinable ends the process; no fatal assertion stands
  // between the two.
  done = true;
  trickle.join();
  EXPECT_EQ(reply.status, 200);
  EXPECT_LT(took, Millis(1000));
}

TEST_F(QrReceiverTest, DropsASilentOrTricklingPeerWhenItsTimeIsUp) {
  struct Case {
    const char* what;
    std::string atOnce;
    // Slow but never silent for long: a time-out that began again at each byte would not fire for
    // these cases within the test's bounds.
    std::string trickled;  // ten bytes a second
    std::string message;
  } cases[] = {
      {"silent", "", "", "Requete locale illisible : delai de lecture depasse"},
      {"trickling head", "", goodRequest(), "Requete locale illisible : delai de lecture depasse"},
      {"trickling headers", kLine + "\r\n", goodRequest(), "Entetes locales illisibles : delai de lecture depasse"},
      {"trickling body", request(kLine, headersFor(kPacket), ""), kPacket,
       "Corps local illisible : delai de lecture depasse"},
  };
  QrReceiverParams p = params();
  p.limits.headTimeout = Millis(500);
  p.limits.bodyTimeout = Millis(500);
  // With no extra time per MiB, the body has a flat 500 ms whatever its length.
  p.limits.bodyTimePerMiB = Millis(0);
  const int port = start(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackSocket s(port);
    ASSERT_TRUE(s.send(c.atOnce));
    auto start = Clock::now();
    HttpReply reply;
    // Each turn sends at most one byte and then waits up to 100 ms for a reply, which sets the
    // pace. Status 0 means that no reply has come yet.
    for (size_t i = 0; reply.status == 0; ++i) {
      if (i < c.trickled.size()) s.send(c.trickled.substr(i, 1));
      reply = s.readReply(Millis(100));
      // Ends the loop if the receiver never gives up on the peer.
      ASSERT_LT(Clock::now() - start, Millis(3000));
    }
    auto took = Clock::now() - start;
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(message(reply), c.message);
    // The limit is 500 ms, but the receiver may start counting a little before this clock does,
    // hence the lower bound of 400.
    EXPECT_GE(took, Millis(400));
    EXPECT_LT(took, Millis(1500));
  }
  // Dropping four peers has not ended the session.
  EXPECT_EQ(post(port, goodRequest()).status, 200);
}

TEST_F(QrReceiverTest, ConnectionsPastTheCapWaitTheirTurn) {
  QrReceiverParams p = params();
  p.limits.maxConnections = 2;
  p.limits.headTimeout = Millis(600);
  const int port = start(p);
  LoopbackSocket silent1(port), silent2(port);
  std::this_thread::sleep_for(Millis(250));  // both accepted, the cap is reached
  auto start = Clock::now();
  // The system completes the connection even though the receiver is not serving it yet, so the
  // request can be sent and then waits. The silent peers have used about 250 of their 600 ms,
  // which leaves roughly 350 to wait.
  HttpReply reply = post(port, goodRequest(), Millis(3000));
  auto took = Clock::now() - start;
  EXPECT_EQ(reply.status, 200);
  EXPECT_GE(took, Millis(250));  // held back until a silent peer was dropped
  EXPECT_LT(took, Millis(1500));
}

// The tool for trying without a phone, run as a person would, against 127.0.0.1.
TEST_F(QrReceiverTest, TheSendToolPostsAsThePhoneDoes) {
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  testing::TempDir dir;
  {
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before the tool reads it.
    std::ofstream(dir.file("packet.json"), std::ios::binary) << kPacket;
  }
  // The refused token comes first because the second run uses up the session. The tool must print
  // the status and the body, and exit with 0 only for the accepted packet.
  struct Case {
    std::string token;
    int exitCode;
    std::string printed;
  } cases[] = {
      {kToken + "x", 1, "403 {\"message\":\"Jeton QR refuse.\",\"ok\":false}\n"},
      {kToken, 0, "200 {\"message\":\"Paquet Ombrivel recu. Validation utilisateur requise sur le logiciel PC.\",\"ok\":true}\n"},
  };
  const int port = start();
  for (const Case& c : cases) {
    const std::string command = "node " OMBRIVEL_SOURCE_DIR "/scripts/send_packet.mjs http://127.0.0.1:" +
                                std::to_string(port) + "/ombrivel-local-transfer " + kSession + " " + c.token + " " +
                                dir.file("packet.json");
    // Only standard output comes through this pipe, so the comparison below leaves out whatever
    // the tool writes to its error stream.
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string printed;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) printed.append(buf, n);
    // Called once the output has been read to its end. It waits for the command and returns a wait
    // status, from which the exit code still has to be extracted.
    int status = ::pclose(out);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    EXPECT_EQ(printed, c.printed);
  }
  std::optional<ReceivedQrPacket> packet = take();
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->payload, kPacket);
}

// Lifetimes are held to 30 to 600 seconds and sizes to 1 to 50 MiB, so 0 gives the minimum and not
// "no limit". The largest 64-bit value guards the conversion: made signed before the clamp it
// would be -1, and the lifetime would come out as 30 instead of 600.
TEST(QrReceiver, ClampsLifetimeAndSizeLimit) {
  struct {
    std::uint64_t asked;
    long long seconds;
  } lifetimes[] = {{0, 30}, {30, 30}, {300, 300}, {600, 600}, {3600, 600}, {~0ull, 600}};
  for (auto c : lifetimes) EXPECT_EQ(qrReceiverLifetime(c.asked).count(), c.seconds) << c.asked;
  struct {
    std::uint64_t mb;
    std::uint64_t bytes;
  } limits[] = {{0, 1048576}, {1, 1048576}, {50, 52428800}, {100, 52428800}, {~0ull, 52428800}};
  for (auto c : limits) EXPECT_EQ(qrPayloadLimitBytes(c.mb), c.bytes) << c.mb;
}

TEST(QrReceiver, ALockLetGoDuringAnExceptionRefusesLaterHolders) {
  CheckedMutex m;
  // The holder is a temporary released at the end of the statement, which is why the next line can
  // take the lock again without blocking.
  EXPECT_TRUE(m.hold());
  EXPECT_TRUE(m.hold());  // an ordinary release leaves it usable
  try {
    // The holder needs a name to live until the throw. It is then released while the exception
    // unwinds, and that is what marks the mutex: every check after it gets an empty holder.
    auto h = m.hold();
    throw std::runtime_error("torn");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(m.hold());
}

TEST(QrReceiver, WithoutANetworkTheHostIsLoopback) {
  // The answer is worked out in a child process, since changing the network namespace would affect
  // the tests that follow. The pipe brings the text back, so that the parent does the checking.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A network namespace of its own has no interface but a loopback that is down.
    std::string host = ::unshare(CLONE_NEWNET) == 0 ? qrHostAddressToward("9.9.9.9") : "skip";
    (void)!::write(out[1], host.data(), host.size());
    ::_exit(0);
  }
  ::close(out[1]);
  // The parent has closed its own writing end, so the loop sees the end of the data once the child
  // exits. With that end still open, the read would block for good.
  std::string host;
  char buf[64];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) host.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  // Making a namespace usually needs privileges. Without them the whole test is skipped, including
  // the loopback check at the end, which does not need the child.
  if (host == "skip") GTEST_SKIP() << "no permission to make a network namespace";
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(qrHostAddressToward("127.0.0.2"), "127.0.0.1");  // a loopback route is never announced
}

// The host commands as the interface calls them, on the process's own store.
TEST(QrReceiverHostCommands, StartChecksItsArgumentsAndDescribesTheReceiver) {
  // Passes numbers as the interface does, in seconds and megabytes; the commands apply the clamps
  // before starting the receiver.
  auto startWith = [](const std::string& session, const std::string& token, std::uint64_t limitMb) {
    return invokeHostCommand("start_local_qr_receiver", Json{{"sessionId", session},
                                                             {"oneTimeToken", token},
                                                             {"ttlSeconds", 30},
                                                             {"payloadSizeLimitMb", limitMb}});
  };
  // A session made only of blanks counts as absent. The token needs at least 24 bytes: 23 are
  // refused here, and 24 are accepted further down.
  struct {
    std::string session, token, error;
  } refused[] = {{"", kToken, "Session QR absente."},
                 {" \t ", kToken, "Session QR absente."},
                 {kSession, std::string(23, 'k'), "Jeton QR trop court."}};
  for (const auto& c : refused) {
    HostReply r = startWith(c.session, c.token, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }

  // The announced host depends on the machine running the test, so any IPv4 address of its
  // interfaces is accepted, or loopback when there is no network.
  std::set<std::string> addresses{"127.0.0.1"};
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a; a = a->ifa_next) {
      // An interface may be listed without an address, so the pointer is tested before its family
      // is read.
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN];
      ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
      addresses.insert(text);
    }
    ::freeifaddrs(list);
  }
  HostReply r = startWith(kSession, std::string(24, 'k'), 0);
  ASSERT_TRUE(r.ok) << r.error;
  const Json& info = r.value;
  std::vector<std::string> keys;
  for (auto it = info.begin(); it != info.end(); ++it) keys.push_back(it.key());
  // Comparing a list and not a set also fixes the order of the fields, which is not alphabetical.
  EXPECT_EQ(keys, (std::vector<std::string>{"host", "port", "path", "uploadUrl"}));
  EXPECT_TRUE(addresses.count(info["host"].get<std::string>())) << info["host"];
  EXPECT_EQ(info["path"], "/ombrivel-local-transfer");
  EXPECT_EQ(info["uploadUrl"], "http://" + info["host"].get<std::string>() + ":" +
                                   std::to_string(info["port"].get<int>()) + "/ombrivel-local-transfer");

  // The size limit, read back from the refusal of a body one MiB-multiple plus one byte.
  struct {
    std::uint64_t mb;
    std::uint64_t bytes;
  } limits[] = {{0, 1048576}, {1, 1048576}, {50, 52428800}, {100, 52428800}};
  // The request carries only a length. The size is judged before the session and the token, so the
  // refusal comes without credentials and without sending 50 MiB.
  for (auto c : limits) {
    HostReply started = startWith(kSession, kToken, c.mb);
    ASSERT_TRUE(started.ok) << started.error;
    HttpReply reply = post(started.value["port"].get<int>(),
                               request(kLine, {"Content-Length: " + std::to_string(c.bytes + 1)}, ""));
    EXPECT_EQ(message(reply), "Paquet trop volumineux : limite " + std::to_string(c.bytes) + " octets.") << c.mb;
  }
}

TEST(QrReceiverHostCommands, TakeReturnsTheRecordThenNull) {
  // The host commands share one store for the whole process, so this start also replaces any
  // receiver left under the same session by an earlier test.
  HostReply started = invokeHostCommand(
      "start_local_qr_receiver",
      Json{{"sessionId", kSession}, {"oneTimeToken", kToken}, {"ttlSeconds", 60}, {"payloadSizeLimitMb", 1}});
  ASSERT_TRUE(started.ok) << started.error;
  const Json take{{"sessionId", kSession}};
  HostReply nothing = invokeHostCommand("take_local_qr_received_payload", take);
  // Nothing received yet is a success with a null value, so the interface can ask repeatedly
  // without handling an error.
  EXPECT_TRUE(nothing.ok);
  EXPECT_TRUE(nothing.value.is_null());

  ASSERT_EQ(post(started.value["port"].get<int>(), goodRequest()).status, 200);
  HostReply got = invokeHostCommand("take_local_qr_received_payload", take);
  ASSERT_TRUE(got.ok) << got.error;
  std::vector<std::string> keys;
  for (auto it = got.value.begin(); it != got.value.end(); ++it) keys.push_back(it.key());
  // The order of the fields is part of the check, as it is for the start command.
  EXPECT_EQ(keys, (std::vector<std::string>{"sessionId", "receivedAt", "bytes", "remoteAddr", "payload"}));
  EXPECT_EQ(got.value["payload"], kPacket);
  EXPECT_EQ(got.value["bytes"], kPacket.size());
  // The record was handed over by the previous call, so asking again gives null.
  EXPECT_TRUE(invokeHostCommand("take_local_qr_received_payload", take).value.is_null());
}

}  // namespace
}  // namespace ombrivel
