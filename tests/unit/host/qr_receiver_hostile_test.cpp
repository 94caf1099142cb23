// A live pairing session under a hostile local network: malformed requests, peers that
// send one byte a second, a body far over the limit, a thousand wrong tokens. The real
// packet must still arrive and be collected, and memory must stay within the limits.
// Every byte goes to 127.0.0.1 only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "host/loopback_http.h"
#include "host/qr_receiver.h"

namespace ombrivel {
namespace {

using testing::HttpReply;
using testing::LoopbackSocket;
using testing::Millis;

const std::string kSession = "session-hostile";
const std::string kToken = "0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kPacket = R"({"schema":"ombrivel.mobile-transfer.v1","document":{"name":"vrai.txt","ocr_text":"CAF"}})";

std::string post(const std::string& token, const std::string& body, const std::string& length = "") {
  return "POST /ombrivel-local-transfer HTTP/1.1\r\nx-ombrivel-session: " + kSession + "\r\nx-ombrivel-token: " + token +
         "\r\nContent-Length: " + (length.empty() ? std::to_string(body.size()) : length) + "\r\n\r\n" + body;
}

TEST(QrReceiverHostile, TheRealPacketArrivesThroughAHostileLoad) {
  LocalQrReceiverStore store;
  QrReceiverParams p;
  p.sessionId = kSession;
  p.token = kToken;
  p.lifetime = Millis(120000);
  p.sizeLimit = qrPayloadLimitBytes(50);
  QrStartResult started = startLocalQrReceiver(store, p);
  ASSERT_TRUE(started.info) << started.error;
  const int port = started.info->port;
  const long before = testing::residentKiB(::getpid());

  // 50 peers that send their request one byte a second, for the whole test.
  std::atomic<bool> done{false};
  std::thread slow([&] {
    std::vector<LoopbackSocket> peers;
    for (int i = 0; i < 50; ++i) peers.emplace_back(port, Millis(2000));
    const std::string head = post(kToken, kPacket);
    for (size_t k = 0; !done && k < head.size(); ++k) {
      for (auto& s : peers) s.send(std::string_view(head).substr(k, 1), Millis(50));
      for (int t = 0; t < 10 && !done; ++t) std::this_thread::sleep_for(Millis(100));
    }
  });

  // 100 malformed requests and 1 000 wrong tokens, from 20 clients at once.
  const std::vector<std::string> malformed = {
      "GET / HTTP/1.1\r\n\r\n",
      "POST\r\n\r\n",
      "POST /ombrivel-local-transfer HTTP/1.1\r\nContent-Length: x\r\n\r\n",
      post(kToken, "[1,2]"),
      post(kToken, "{\"schema\":1}"),
      post(kToken, "pas du json"),
      std::string(9000, 'A') + "\r\n\r\n",
      "POST /ombrivel-local-transfer HTTP/1.1\r\nx-ombrivel-session: autre\r\n\r\n",
      "\xff\xfe\r\n\r\n",
      "POST /ombrivel-local-transfer/ HTTP/1.1\r\n\r\n",
  };
  std::atomic<int> malformedRefused{0}, wrongTokenRefused{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 20; ++c)
    clients.emplace_back([&, c] {
      for (int i = 0; i < 5; ++i) {
        HttpReply r = testing::exchange(port, malformed[static_cast<size_t>(c * 5 + i) % malformed.size()], Millis(15000));
        if (r.status >= 400 && r.status < 500) ++malformedRefused;
      }
      for (int i = 0; i < 50; ++i) {
        std::string token = kToken;
        token[static_cast<size_t>((c + i) % 48)] = 'Z';
        HttpReply r = testing::exchange(port, post(token, kPacket), Millis(15000));
        if (r.status == 403) ++wrongTokenRefused;
      }
    });

  // A body of 51 MiB is refused from its announced length.
  {
    LoopbackSocket big(port);
    ASSERT_TRUE(big.connected());
    big.send(post(kToken, "", std::to_string(51ull * 1048576)));
    big.send(std::string(64 * 1024, '{'), Millis(1000));  // a start of the body: never read
    HttpReply r = big.readReply(Millis(15000));
    EXPECT_EQ(r.status, 400);
    EXPECT_NE(r.body.find("Paquet trop volumineux : limite 52428800 octets."), std::string::npos) << r.body;
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(malformedRefused.load(), 100);
  EXPECT_EQ(wrongTokenRefused.load(), 1000);
  EXPECT_FALSE(takeLocalQrReceivedPayload(store, kSession).packet) << "nothing hostile was kept";

  // The phone, while the slow peers still hold their connections.
  HttpReply real = testing::exchange(port, post(kToken, kPacket), Millis(15000));
  EXPECT_EQ(real.status, 200) << real.body;
  QrTakeResult taken = takeLocalQrReceivedPayload(store, kSession);
  ASSERT_TRUE(taken.packet) << taken.error;
  EXPECT_EQ(taken.packet->payload, kPacket);

  const long after = testing::residentKiB(::getpid());
  done = true;
  slow.join();
  // The receiver keeps no more than one packet and its connections' buffers.
  EXPECT_LT(after - before, 64 * 1024) << "resident memory grew by " << (after - before) << " KiB";
  std::printf("resident memory under the hostile load: %ld KiB before, %ld KiB after (+%ld KiB)\n", before, after,
              after - before);
}

}  // namespace
}  // namespace ombrivel
