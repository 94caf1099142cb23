// Pairing by QR code through the real App, with a scripted host in place of the
// local receiver: which session is collected, when polling stops, and what the
// person is asked before a received packet is imported.
#include "support/app_fixture.h"

#include "core/clock.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// A receiver that listens and hands out, per collection, the next scripted answer
// (null when the phone has sent nothing yet).
struct ScriptedReceiver {
  // Whole replies, with their ok flag and value or error, so a test can script a failure as well
  // as a packet.
  std::deque<Json> takes;
  std::vector<std::string> collected;  // session ids asked for
  // Any command other than the start is treated as a collection. An empty queue answers with a
  // successful null value, which keeps the session waiting instead of failing it.
  Json operator()(const std::string& command, const Json& args) {
    if (command == "start_local_qr_receiver")
      return Json{{"ok", true},
                  {"value", Json{{"host", "192.168.1.20"},
                                 {"port", 47123},
                                 {"path", "/ombrivel-local-transfer"},
                                 {"uploadUrl", "http://192.168.1.20:47123/ombrivel-local-transfer"}}}};
    // Recorded before the queue is looked at, so collections that bring nothing back are counted
    // too.
    collected.push_back(jsonText(args, "sessionId"));
    if (takes.empty()) return Json{{"ok", true}, {"value", nullptr}};
    Json next = takes.front();
    takes.pop_front();
    return next;
  }
};

// An open vault on the mobile screen, with the scripted receiver as host unless withHost is false.
// Without a host the app has nothing to start a receiver with.
struct Paired {
  TempDir dir;
  Launch l{dir.path()};
  // Shared because the host function keeps its own reference: the test and the app must see the
  // same queue and the same list of collected ids.
  std::shared_ptr<ScriptedReceiver> receiver = std::make_shared<ScriptedReceiver>();
  explicit Paired(bool withHost = true) {
    // Gives the app the address and port of the page, which a session without a receiver shows as
    // its own.
    l.event(Json{{"type", "start"}, {"pageHost", "127.0.0.1"}, {"pagePort", 5173}});
    l.action("unlockOrCreate", Json{{"password", "correct horse"}});
    l.section("mobile");
    if (withHost) l.ui.host = [r = receiver](const std::string& c, const Json& a) { return (*r)(c, a); };
  }
  // Needs a pairing to have been started, since it reads an optional without checking it. The
  // reference follows the app's state; sessionId returns a copy, which survives a second pairing.
  const Json& transfer() { return *l.app.state().localQrTransfer; }
  std::string sessionId() { return transfer()["session"]["sessionId"]; }
  // The timer the page was asked to arm last, fired now; false when none was armed.
  bool fireTimer() {
    Json effects = l.app.takeEffects();
    // The last match wins when several timers were armed. Taking the effects empties the queue, so
    // a timer fires once, and a test that needs another effect must take it before calling this.
    const Json* timer = nullptr;
    for (const auto& e : effects)
      if (e["type"] == "timer" && e["id"] == "qrPoll") timer = &e;
    if (!timer) return false;
    EXPECT_EQ((*timer)["ms"], 1500);
    // The arguments go back exactly as the app issued them, as a page would return them.
    l.event(Json{{"type", "timer"}, {"id", "qrPoll"}, {"args", (*timer)["args"]}});
    return true;
  }
};

// The byte count is given apart from the payload and need not match it, so a test can pick the
// size to display: 1600 / 1024 = 1.56 shows as 2 Ko, and 300 / 1024 = 0.29 shows as 1 Ko, not 0.
Json packetReply(int bytes, const std::string& payload) {
  return Json{{"ok", true},
              {"value", Json{{"payload", payload},
                             {"bytes", bytes},
                             {"receivedAt", "2026-12-16T10:00:00.000Z"},
                             {"remoteAddr", "192.168.1.42"}}}};
}

// Has a version and text, so importing it raises no compatibility question beyond the reception
// one. It names no source, and the history then shows "Ombrivel Mobile".
const std::string kPacket =
    R"({"appVersion":"0.1.100","document":{"name":"caf.txt","ocr_text":"Caisse d'allocations familiales"}})";

TEST(QrPairing, WithoutHostTheSessionIsPairingOnlyAndNothingPolls) {
  Paired p(false);
  p.l.action("startQrPairing", Json{{"mode", "professional-pc"}});
  const Json& session = p.transfer()["session"];
  EXPECT_EQ(p.transfer()["receiverStatus"], "pairing-only");
  EXPECT_TRUE(p.transfer()["receiverEndpoint"].is_null());
  EXPECT_EQ(session["desktopHost"], "127.0.0.1") << "the page's own host and port are kept";
  EXPECT_EQ(session["desktopPort"], 5173);
  EXPECT_EQ(session["uploadUrl"], "");
  EXPECT_EQ(session["receiverMode"], "professional-pc");
  EXPECT_EQ(p.l.app.state().lastAction, "QR local prêt en mode secours : Patient vers logiciel professionnel Ombrivel");
  // No timer may be armed: with no receiver there is nothing to collect.
  EXPECT_FALSE(p.fireTimer());
  EXPECT_TRUE(p.l.htmlHas("QR d&#039;appairage prêt · utilisez le fichier mobile si le réseau bloque"));
  EXPECT_TRUE(p.l.htmlHas("<svg"));
}

TEST(QrPairing, AReceiverThatCannotStartLeavesThePairingAndSaysWhy) {
  Paired p;
  // Replaces the receiver installed by Paired, so the very first command fails.
  p.l.ui.host = [](const std::string&, const Json&) {
    return Json{{"ok", false}, {"error", "La reception locale QR n'est pas encore disponible dans cette version."}};
  };
  p.l.action("startQrPairing", Json{{"mode", "patient-pc"}});
  EXPECT_EQ(p.transfer()["receiverStatus"], "pairing-only");
  EXPECT_EQ(p.l.app.state().lastError,
            "Réception QR locale indisponible : La reception locale QR n'est pas encore disponible dans cette version.");
  EXPECT_FALSE(p.fireTimer());
}

TEST(QrPairing, ListeningSessionIsCollectedUntilAPacketArrives) {
  Paired p;
  p.l.action("startQrPairing", Json{{"mode", "patient-pc"}});
  const Json& session = p.transfer()["session"];
  EXPECT_EQ(p.transfer()["receiverStatus"], "listening");
  EXPECT_EQ(session["desktopHost"], "192.168.1.20");
  EXPECT_EQ(session["desktopPort"], 47123);
  EXPECT_EQ(session["uploadUrl"], "http://192.168.1.20:47123/ombrivel-local-transfer");
  EXPECT_EQ(p.l.app.state().lastAction, "QR local prêt, en attente du téléphone : Patient vers son ordinateur Ombrivel");
  // The queue is still empty, so the collection made while pairing finds nothing and arms the
  // timer fired below.
  EXPECT_EQ(p.receiver->collected.size(), 1u) << "one collection at once";
  EXPECT_TRUE(p.l.htmlHas("Réception directe active : 192.168.1.20:47123"));

  ASSERT_TRUE(p.fireTimer());  // nothing yet
  EXPECT_EQ(p.receiver->collected.size(), 2u);

  // Queued only now, so that two empty collections come first and show that a null answer keeps
  // the polling going.
  p.receiver->takes.push_back(packetReply(1600, kPacket));
  p.l.ui.confirmAnswers = {true};
  ASSERT_TRUE(p.fireTimer());
  ASSERT_EQ(p.l.ui.questions.size(), 1u);
  EXPECT_EQ(p.l.ui.questions[0],
            "Paquet mobile reçu par QR local (2 Ko).\n\nVoulez-vous le relire et l'importer dans le coffre local ?");
  EXPECT_EQ(p.transfer()["receiverStatus"], "received");
  EXPECT_EQ(p.l.app.state().vault->documents.at(0).name, "caf.txt");
  EXPECT_EQ(p.l.app.state().vault->mobileImportHistory.at(0).source, "Ombrivel Mobile");
  EXPECT_FALSE(p.fireTimer()) << "polling stops on reception";
  p.l.section("mobile");
  EXPECT_TRUE(p.l.htmlHas("Paquet reçu (2 Ko) · validation requise"));
}

TEST(QrPairing, RefusingTheReceivedPacketWritesNothing) {
  Paired p;
  // Queued before pairing, so the collection made by startQrPairing itself receives it and no
  // timer has to fire.
  p.receiver->takes.push_back(packetReply(300, kPacket));
  p.l.ui.confirmAnswers = {false};
  p.l.action("startQrPairing", Json{{"mode", "patient-pc"}});
  ASSERT_EQ(p.l.ui.questions.size(), 1u);
  EXPECT_NE(p.l.ui.questions[0].find("(1 Ko)"), std::string::npos) << "300 bytes show as 1 Ko";
  EXPECT_EQ(p.l.app.state().lastAction, "Paquet QR local reçu, import annulé par l'utilisateur");
  EXPECT_TRUE(p.l.app.state().vault->documents.empty());
}

TEST(QrPairing, ASecondPairingEndsTheFirstOnesCollection) {
  Paired p;
  p.l.action("startQrPairing", Json{{"mode", "patient-pc"}});
  // Kept as a copy because the second pairing replaces the session in the state.
  const std::string first = p.sessionId();
  // Takes the first pairing's timer out of the queue, both to replay it late and to leave only the
  // second one's for fireTimer.
  Json firstTimers = p.l.app.takeEffects();
  p.l.action("startQrPairing", Json{{"mode", "professional-pc"}});
  const std::string second = p.sessionId();
  ASSERT_NE(first, second);
  // Both pairings collected once at their start; those ids are dropped so that only what the
  // timers cause is left.
  p.receiver->collected.clear();
  // The first pairing's timer fires late: it collects nothing.
  for (const auto& e : firstTimers)
    if (e["type"] == "timer") p.l.event(Json{{"type", "timer"}, {"id", "qrPoll"}, {"args", e["args"]}});
  EXPECT_TRUE(p.receiver->collected.empty());
  ASSERT_TRUE(p.fireTimer());
  EXPECT_EQ(p.receiver->collected, std::vector<std::string>{second});
}

TEST(QrPairing, PollingStopsOnExpiryAndOnError) {
  {
    Paired p;
    p.l.action("startQrPairing", Json{{"mode", "patient-pc"}});
    // The timer was armed under the normal clock and fires 301 seconds later, past the session's
    // end. The clock is put back before the checks so that it does not affect what runs next.
    setClockForTesting([] { return std::chrono::system_clock::now() + std::chrono::seconds(301); });
    ASSERT_TRUE(p.fireTimer());
    setClockForTesting(nullptr);
    EXPECT_EQ(p.l.app.state().lastAction, "Session QR locale expirée");
    EXPECT_FALSE(p.fireTimer());
  }
  {
    Paired p;
    // The error arrives in the first collection, so lastError is set by the pairing action itself
    // and no timer follows.
    p.receiver->takes.push_back(Json{{"ok", false}, {"error", "Session inconnue."}});
    p.l.action("startQrPairing", Json{{"mode", "patient-pc"}});
    EXPECT_EQ(p.l.app.state().lastError, "Lecture QR locale impossible : Session inconnue.");
    EXPECT_FALSE(p.fireTimer());
    EXPECT_EQ(p.transfer()["receiverStatus"], "listening") << "the session stays displayed";
  }
}

TEST(QrPairing, CopyAndDownloadOfTheSession) {
  Paired p(false);
  p.l.action("copyQrSession");  // no session yet: one is created instead
  ASSERT_TRUE(p.l.app.state().localQrTransfer);
  EXPECT_EQ(p.transfer()["session"]["receiverMode"], "patient-pc");
  EXPECT_TRUE(p.l.ui.clipboard.empty());

  p.l.action("copyQrSession");
  ASSERT_EQ(p.l.ui.clipboard.size(), 1u);
  EXPECT_EQ(p.l.ui.clipboard[0], p.transfer()["session"].dump(2));
  EXPECT_EQ(p.l.app.state().lastAction, "Session QR locale copiée");

  // Empties the queue, so a download found below can only come from the next action.
  p.l.app.takeEffects();
  p.l.action("downloadQrSession");
  bool downloaded = false;
  for (const auto& e : p.l.app.takeEffects())
    if (e["type"] == "download") {
      downloaded = true;
      const std::string name = e["fileName"];
      EXPECT_EQ(name.rfind("ombrivel-session-qr-locale-", 0), 0u);
      EXPECT_EQ(name.substr(name.size() - 5), ".json");
      // Compared as parsed JSON, so the file's indentation does not matter, whereas the clipboard
      // text above must match character for character.
      EXPECT_EQ(Json::parse(e["content"].get<std::string>()), p.transfer()["session"]);
    }
  EXPECT_TRUE(downloaded);
  EXPECT_EQ(p.l.app.state().lastAction, "Session QR locale téléchargée");
}

}  // namespace
}  // namespace ombrivel
