// A live pairing session under a hostile local network: malformed requests, peers that
// send one byte a second, a body far over the limit, a thousand wrong tokens. The real
// packet must still arrive and be collected, and memory must stay within the limits.
// Every byte goes to 127.0.0.1 only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/heap_tuning.h"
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

// A session of two minutes that takes packets up to 50 MiB.
QrReceiverParams sessionParams() {
  QrReceiverParams p;
  p.sessionId = kSession;
  p.token = kToken;
  p.lifetime = Millis(120000);
  p.sizeLimit = qrPayloadLimitBytes(50);
  return p;
}

TEST(QrReceiverHostile, TheRealPacketArrivesThroughAHostileLoad) {
  LocalQrReceiverStore store;
  const QrReceiverParams p = sessionParams();
  QrStartResult started = startLocalQrReceiver(store, p);
  ASSERT_TRUE(started.info) << started.error;
  const int port = started.info->port;
  const long before = testing::residentKiB(::getpid());

  // 50 peers that send their request one byte a second, for the whole test.
  std::atomic<bool> done{false};
  std::thread slow([&] {
    std::vector<LoopbackSocket> peers;
    // Five machines of ten (one machine may hold 32 connections at most).
    const std::string machines[] = {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4", "127.0.1.5"};
    for (int i = 0; i < 50; ++i) peers.emplace_back(port, Millis(2000), machines[i / 10].c_str());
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
      const std::string from = "127.0.2." + std::to_string(c % 4 + 1);  // four machines
      for (int i = 0; i < 5; ++i) {
        HttpReply r = testing::exchange(port, malformed[static_cast<size_t>(c * 5 + i) % malformed.size()],
                                        Millis(15000), from.c_str());
        if (r.status >= 400 && r.status < 500) ++malformedRefused;
      }
      for (int i = 0; i < 50; ++i) {
        std::string token = kToken;
        token[static_cast<size_t>((c + i) % 48)] = 'Z';
        HttpReply r = testing::exchange(port, post(token, kPacket), Millis(15000), from.c_str());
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


// A neighbour's 150 connections with a wrong token, each announcing 50 MiB and then
// sending a byte a second, and 50 more sending their headers a byte a second: refused
// requests are answered at once and one machine cannot take every place, so the phone's
// packet, sent in the middle of it, is answered within five seconds.
TEST(QrReceiverHostile, ANeighbourDrippingRefusedBodiesDoesNotDelayThePhone) {
  LocalQrReceiverStore store;
  const QrReceiverParams p = sessionParams();
  QrStartResult started = startLocalQrReceiver(store, p);
  ASSERT_TRUE(started.info) << started.error;
  const int port = started.info->port;

  std::string wrong = kToken;
  wrong[0] = 'Z';
  const std::string refusedHead = post(wrong, "", std::to_string(50ull * 1048576));
  std::atomic<bool> done{false};
  std::vector<std::thread> neighbours;
  for (int group = 0; group < 4; ++group)
    neighbours.emplace_back([&, group] {
      std::vector<LoopbackSocket> peers;
      for (int i = 0; i < 50; ++i) {
        // Ten connections per machine: within its share, so every one is served.
        const std::string from = "127.0.3." + std::to_string(group * 5 + i / 10 + 1);
        peers.emplace_back(port, Millis(2000), from.c_str());
        if (group < 3) peers.back().send(refusedHead, Millis(200));
      }
      const std::string dripped = group < 3 ? std::string(60, '{') : post(kToken, kPacket);
      for (size_t k = 0; !done && k < dripped.size(); ++k) {
        for (auto& s : peers) s.send(std::string_view(dripped).substr(k, 1), Millis(20));
        for (int t = 0; t < 10 && !done; ++t) std::this_thread::sleep_for(Millis(100));
      }
    });
  std::this_thread::sleep_for(Millis(1500));  // the neighbour is in full swing

  const auto start = std::chrono::steady_clock::now();
  HttpReply real = testing::exchange(port, post(kToken, kPacket), Millis(15000), "127.0.0.1");
  const auto took = std::chrono::steady_clock::now() - start;
  done = true;
  for (auto& t : neighbours) t.join();
  EXPECT_EQ(real.status, 200) << real.body;
  EXPECT_LT(took, Millis(5000));
  QrTakeResult taken = takeLocalQrReceivedPayload(store, kSession);
  ASSERT_TRUE(taken.packet) << "the phone was told 200: the packet must be there";
  EXPECT_EQ(taken.packet->payload, kPacket);
  std::printf("the phone's packet under the neighbour's load: answered in %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<Millis>(took).count()));
}

TEST(QrReceiverHostile, OneMachineCannotTakeEveryPlace) {
  LocalQrReceiverStore store;
  const QrReceiverParams p = sessionParams();
  QrStartResult started = startLocalQrReceiver(store, p);
  ASSERT_TRUE(started.info) << started.error;
  const int port = started.info->port;
  std::vector<LoopbackSocket> silent;
  for (int i = 0; i < p.limits.maxConnectionsPerPeer; ++i) silent.emplace_back(port, Millis(2000), "127.0.4.1");
  std::this_thread::sleep_for(Millis(300));  // all accepted
  LoopbackSocket oneMore(port, Millis(2000), "127.0.4.1");
  EXPECT_TRUE(oneMore.closedWithin(Millis(1000))) << "past its share, a machine's connection is closed at once";
  EXPECT_FALSE(silent.front().closedWithin(Millis(100))) << "those within its share are still served";
  EXPECT_EQ(testing::exchange(port, post(kToken, kPacket), Millis(3000), "127.0.0.1").status, 200);
}

// A 50 MiB body with the right token is read whole before it is refused (it is not a
// packet); the program keeps freed heap for its analyses, but gives it back once idle.
// As main() does, before any thread exists: the allocator's settings hold for the
// threads made afterwards, whichever test of this program runs first.
const bool kHeapAsInTheProgram = (keepLargeBlocksInHeap(), true);

TEST(QrReceiverHostile, MemoryGoesBackOnceARefusedLargeBodyIsGone) {
  ASSERT_TRUE(kHeapAsInTheProgram);
  startIdleHeapTrim(Millis(100));
  LocalQrReceiverStore store;
  QrStartResult started = startLocalQrReceiver(store, sessionParams());
  ASSERT_TRUE(started.info) << started.error;
  std::this_thread::sleep_for(Millis(300));
  const long before = testing::residentKiB(::getpid());
  {
    const std::string body(50 * 1048576 - 1, 'x');
    HttpReply r = testing::exchange(started.info->port, post(kToken, body), Millis(30000));
    EXPECT_EQ(r.status, 422) << r.body;
  }
  long after = testing::residentKiB(::getpid());
  for (int i = 0; i < 50 && after - before > 30 * 1024; ++i) {
    std::this_thread::sleep_for(Millis(100));
    after = testing::residentKiB(::getpid());
  }
  EXPECT_LE(after - before, 30 * 1024) << "resident memory still " << (after - before) / 1024 << " MiB above";
}

}  // namespace
}  // namespace ombrivel
