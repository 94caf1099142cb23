// The automatic lock as the program runs it: the interface thread keeps the time, a
// page that sends nothing still gets the locked screen at its next tick, activity keeps
// the vault open, and a question waiting for its answer holds the lock until answered.
// Real time, with the test-only delay of one second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/session.h"
#include "support/temp_dir.h"
#include "vault/settings_store.h"

namespace ombrivel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kAfterOneSecond = "Coffre verrouillé après 1 seconde sans activité";
constexpr const char* kScreenLocked = "la session de l&#039;ordinateur a été verrouillée";

struct Fixture {
  Fixture() : store(dir.file("settings.sqlite3")), session(store, nullptr, AutoLockOptions{milliseconds(1000)}) {
    session.post(Json{{"type", "start"}});
    session.post(Json{{"type", "action"}, {"action", "chooseRole"}, {"args", Json{{"role", "home"}}}});
  }
  Json open() {
    return session.post(Json{{"type", "action"}, {"action", "unlockOrCreate"}, {"args", Json{{"password", "un mot de passe"}}}});
  }
  std::string tick() { return jsonText(session.post(Json{{"type", "tick"}}), "html"); }
  // The html the ticks bring within `limit`, or empty.
  std::string tickUntilDrawn(milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      std::string html = tick();
      if (!html.empty()) return html;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return "";
  }
  bool vaultOpen() {
    return jsonText(session.post(Json{{"type", "section"}, {"section", "vault"}}), "html").find("Coffre-fort local") !=
           std::string::npos;
  }

  testing::TempDir dir;
  SettingsStore store;
  Session session;
};

TEST(AutoLockSession, NoActivityForTheDelayLocksAndTheNextTickShowsWhy) {
  Fixture f;
  f.open();
  const auto opened = Clock::now();
  std::string html = f.tickUntilDrawn(milliseconds(5000));
  const auto waited = Clock::now() - opened;
  EXPECT_NE(html.find(kAfterOneSecond), std::string::npos) << html.substr(0, 400);
  EXPECT_GE(waited, milliseconds(950));
  EXPECT_FALSE(f.vaultOpen());
  EXPECT_EQ(f.tick(), "") << "the locked screen is sent once";
}

TEST(AutoLockSession, ActivityKeepsTheVaultOpenUntilItStops) {
  Fixture f;
  f.open();
  const auto end = Clock::now() + milliseconds(2500);
  while (Clock::now() < end) {
    f.session.post(Json{{"type", "activity"}});
    EXPECT_EQ(f.tick(), "");
    std::this_thread::sleep_for(milliseconds(200));
  }
  EXPECT_NE(f.tickUntilDrawn(milliseconds(4000)).find(kAfterOneSecond), std::string::npos);
}

TEST(AutoLockSession, AQuestionWaitingForItsAnswerHoldsTheLockUntilAnswered) {
  Fixture f;
  f.open();
  Json step = f.session.post(Json{{"type", "action"}, {"action", "deleteVault"}, {"args", Json::object()}});
  ASSERT_TRUE(step.contains("ask")) << step.dump();
  f.session.requestLock("screen");
  std::this_thread::sleep_for(milliseconds(1500));  // past the inactivity delay too
  EXPECT_EQ(f.tick(), "");
  step = f.session.post(Json{{"type", "answer"}, {"value", false}});  // keep the vault
  EXPECT_TRUE(step["done"].get<bool>());
  EXPECT_NE(f.tickUntilDrawn(milliseconds(3000)).find(kScreenLocked), std::string::npos);
  EXPECT_FALSE(f.vaultOpen());
}

TEST(AutoLockSession, NeverLocksOnItsOwnWithJamais) {
  Fixture f;
  f.open();
  f.session.post(Json{{"type", "input"}, {"field", "autoLockMinutes"}, {"value", "jamais"}});
  std::this_thread::sleep_for(milliseconds(2000));
  EXPECT_EQ(f.tick(), "");
  EXPECT_TRUE(f.vaultOpen());
  // A delay again: counted from that change, the last activity.
  f.session.post(Json{{"type", "input"}, {"field", "autoLockMinutes"}, {"value", "10"}});
  EXPECT_NE(f.tickUntilDrawn(milliseconds(3000)).find(kAfterOneSecond), std::string::npos);
}

TEST(AutoLockSession, ASessionLockWithNoVaultOpenIsNotKeptForTheNextOne) {
  Fixture f;
  f.session.requestLock("sleep");
  std::this_thread::sleep_for(milliseconds(100));
  f.open();
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(f.tick(), "");
  EXPECT_TRUE(f.vaultOpen());
}

}  // namespace
}  // namespace ombrivel
