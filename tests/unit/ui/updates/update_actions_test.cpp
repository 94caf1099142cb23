// The update flow of the interface over a scripted update service: what it shows,
// what it stores for the next start, and that the vault is saved before installing.
#include <gtest/gtest.h>

#include <deque>

#include "ui/shell/settings_keys.h"
#include "core/version.h"
#include "support/app_fixture.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {

using testing::Launch;
using testing::TempDir;

// Answers the update commands the way the host does: a job, then the polls queued here.
struct ScriptedService {
  // Replies are handed out front first, one per poll. Once a queue is empty its polls answer "not
  // done" with no events, so a test scripts only the replies it cares about.
  std::deque<Json> checkPolls, installPolls;
  // Command names in order of arrival, polls and refused commands included, so a test can tell
  // both what was started and what was not.
  std::vector<std::string> calls;
  bool restartWorks = true;
  std::optional<std::string> refuse;  // every command fails with this

  Json operator()(const std::string& command, const Json& args) {
    calls.push_back(command);
    if (refuse) return Json{{"ok", false}, {"error", *refuse}};
    // The job ids "c" and "i" keep the check apart from the install: the poll below picks its
    // queue by them, and the timer events that the tests write by hand carry the same letters.
    if (command == "updater_check") return Json{{"ok", true}, {"value", {{"job", "c"}}}};
    if (command == "updater_download_and_install") return Json{{"ok", true}, {"value", {{"job", "i"}}}};
    if (command == "updater_restart") return restartWorks ? Json{{"ok", true}, {"value", nullptr}} : Json{{"ok", false}, {"error", "non"}};
    if (command == "updater_poll") {
      // A reference, so that the pop below shortens the scripted queue itself. A job other than
      // "c" reads the install queue.
      auto& queue = args["job"] == "c" ? checkPolls : installPolls;
      // The front is copied before it is popped, since popping destroys the element.
      Json next = queue.empty() ? Json{{"events", Json::array()}, {"done", false}} : queue.front();
      if (!queue.empty()) queue.pop_front();
      return Json{{"ok", true}, {"value", next}};
    }
    return Json{{"ok", false}, {"error", "Commande inconnue"}};
  }
};

// The last reply of a check that found an update. It does not say whether the version is newer;
// the code under test decides that against its own version.
Json offer(const std::string& version) {
  return Json{{"events", Json::array()}, {"done", true}, {"ok", true},
              {"result", {{"update", {{"version", version}, {"currentVersion", kAppVersion}, {"body", "Notes."},
                                      {"date", "2026-07-01"}}}}}};
}

// Fires every timer the page was asked to arm, until none is left (or `limit` fired).
int fireTimers(Launch& l, int limit = 50) {
  // The limit ends the loop when every fired timer arms another one, as a page polling a job that
  // never finishes would.
  int fired = 0;
  for (; fired < limit; ++fired) {
    Json timer;
    // When a batch holds several timers the last one wins. The splash timer is passed over, so it
    // is neither fired nor counted.
    for (const auto& e : l.app.takeEffects())
      if (e["type"] == "timer" && e["id"] != "splash") timer = e;
    // A Json that was never assigned is null, which here means that the batch had no timer to
    // fire.
    if (timer.is_null()) break;
    // The timer's own arguments go back with it, which is how a poll knows its job. A timer armed
    // without arguments gets an empty object.
    l.event(Json{{"type", "timer"}, {"id", timer["id"]}, {"args", timer.value("args", Json::object())}});
  }
  return fired;
}

// Both helpers read the state and not the page, so they work whichever section is on screen.
std::string status(Launch& l) { return jsonText(l.app.state().updateInfo, "status"); }
std::string message(Launch& l) { return jsonText(l.app.state().updateInfo, "message"); }

TEST(UpdateActions, WithoutAHostTheCheckSaysItNeedsTheApplication) {
  TempDir dir;
  // No host is given to the interface here, so there is no service to answer the check.
  Launch l(dir.path());
  fireTimers(l);  // the automatic check, 1.2 s after start-up
  EXPECT_EQ(status(l), "idle");  // a note, not a red error box
  EXPECT_NE(message(l).find("nécessite l'application Ombrivel installée"), std::string::npos) << message(l);
  // The person is told what is needed in plain words: the internal command names must not leak
  // into the message.
  EXPECT_EQ(message(l).find("updater"), std::string::npos) << message(l);
}

TEST(UpdateActions, LabInstallsANewerVersionAfterSavingTheVaultAndRestarts) {
  TempDir dir;
  ScriptedService svc;
  Launch l(dir.path());
  // Passed by reference, because the test goes on filling the queues and reading the calls after
  // this line. A copy would keep the empty queues of this moment.
  l.ui.host = std::ref(svc);
  // With a vault open there is something to save before the install, and a password to decrypt the
  // result with below.
  l.action("unlockOrCreate", Json{{"password", "un mot de passe"}});
  ASSERT_TRUE(l.app.state().vault);
  svc.checkPolls = {Json{{"events", Json::array()}, {"done", false}}, offer("0.1.160-lab")};
  // Three polls: 3 of 7 MiB received, then the other 4 and the end of the download, then the
  // result of the job.
  svc.installPolls = {
      Json{{"events", {{{"event", "Started"}, {"contentLength", 7 << 20}}, {{"event", "Progress"}, {"chunkLength", 3 << 20}}}},
           {"done", false}},
      Json{{"events", {{{"event", "Progress"}, {"chunkLength", 4 << 20}}, {{"event", "Finished"}}}}, {"done", false}},
      Json{{"events", Json::array()}, {"done", true}, {"ok", true}, {"result", {{"installed", "0.1.160-lab"}}}}};
  l.app.takeEffects();
  l.action("checkForUpdates");
  EXPECT_EQ(l.app.state().activeSection, "updates");
  EXPECT_EQ(status(l), "checking");
  // One poll at a time: the first says "not yet", the second brings the offer.
  l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "c"}}}});
  l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "c"}}}});
  // No install action was sent: the poll that brought the newer version started the download
  // itself.
  EXPECT_EQ(status(l), "downloading");
  // Saved before anything is downloaded, with the timeline entry, and the attempt recorded.
  Vault stored = decryptVault("un mot de passe", *l.store.get(keys::kVault));
  ASSERT_FALSE(stored.timeline.empty());
  // The vault already had its creation entry, so finding this one at the front shows that new
  // entries go first.
  EXPECT_EQ(stored.timeline.front().label, "État du dossier sauvegardé avant mise à jour");
  // The search is for compact JSON, with no space after the colon, which is how dump() writes it
  // without an indent.
  EXPECT_NE(l.store.get(keys::kUpdateResult)->find("\"status\":\"pending\""), std::string::npos);
  l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "i"}}}});
  // 3 << 20 of 7 << 20 bytes is 42.86 %, rounded to 43. The sizes are divided by 1024 * 1024,
  // which gives the whole numbers 3 and 7.
  EXPECT_TRUE(l.htmlHas("Progression : 43% (3 / 7 Mo)")) << message(l);
  l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "i"}}}});
  // "Finished" ends the download and not the job: the reply still said done = false, so the
  // install is under way until the third poll.
  EXPECT_EQ(status(l), "installing");
  l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "i"}}}});
  EXPECT_EQ(status(l), "installed");
  EXPECT_EQ(message(l), "Mise à jour installée. Redémarrage de Ombrivel...");
  // The restart is asked for in the same event that brought the result, without a further timer.
  EXPECT_EQ(svc.calls.back(), "updater_restart");
  // The record written as "pending" before the download has changed, so the next start can tell
  // how the attempt ended.
  EXPECT_NE(l.store.get(keys::kUpdateResult)->find("\"status\":\"installed\""), std::string::npos);
  // A poll for a job no longer followed does nothing.
  const size_t calls = svc.calls.size();
  l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "i"}}}});
  // Polls are recorded too, so an unchanged count proves that the late timer never reached the
  // service.
  EXPECT_EQ(svc.calls.size(), calls);
}

TEST(UpdateActions, AFailedInstallKeepsTheVersionAndTellsItAtTheNextStartWhenReached) {
  TempDir dir;
  // Declared outside the block so that it outlives the Launch holding a reference to it.
  ScriptedService svc;
  {
    Launch l(dir.path());
    l.ui.host = std::ref(svc);
    svc.checkPolls = {offer("0.1.160-lab")};
    // A null length stands for a download whose total size the host does not know.
    svc.installPolls = {Json{{"events", {{{"event", "Started"}, {"contentLength", nullptr}},
                                         {{"event", "Progress"}, {"chunkLength", 1000}}}},
                             {"done", false}},
                        Json{{"events", Json::array()}, {"done", true}, {"ok", false},
                             {"error", "Signature de la mise a jour invalide : fichier refuse, rien n'a ete installe."}}};
    // Stopping at two leaves both install replies in their queue for the events sent by hand
    // below. No vault is open in this test, and the install starts all the same.
    fireTimers(l, 2);  // the automatic check and its poll
    // The page checks below need the updates section on screen.
    l.section("updates");
    l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "i"}}}});
    EXPECT_EQ(jsonNumber(l.app.state().updateInfo, "downloadedBytes"), 1000);
    EXPECT_FALSE(l.app.state().updateInfo.contains("progressPercent")) << "no percentage without a length";
    EXPECT_FALSE(l.htmlHas("Progression"));
    l.event(Json{{"type", "timer"}, {"id", "updatePoll"}, {"args", {{"job", "i"}}}});
    EXPECT_EQ(status(l), "error");
    // A fixed sentence first, then the host's own error text, word for word, after "Détail :".
    EXPECT_EQ(message(l), "Mise à jour impossible pour le moment. Ombrivel reste utilisable dans sa version actuelle. "
                          "Détail : Signature de la mise a jour invalide : fichier refuse, rien n'a ete installe.");
    EXPECT_TRUE(l.htmlHas("Plus tard"));
    // "Installer maintenant" after "Plus tard" tries the same update again.
    l.action("postponeUpdate");
    EXPECT_EQ(message(l), "Mise à jour reportée. Vous pouvez revenir ici plus tard depuis le menu Mises à jour.");
    // Emptied so that the first call recorded is the first one the button causes: the install
    // starts from the offer already known, without a new check.
    svc.calls.clear();
    l.action("installUpdate");
    EXPECT_EQ(svc.calls.front(), "updater_download_and_install");
  }
  // The target is newer than this build: the failed record stays and shows nothing.
  {
    Launch again(dir.path());
    EXPECT_EQ(status(again), "idle");
    // The start that stayed silent did not remove the record either.
    EXPECT_TRUE(again.store.get(keys::kUpdateResult).has_value());
  }
  // Targeting this very version, a failure is told at every start.
  Json failed{{"targetVersion", kAppVersion}, {"status", "failed"}, {"installedAt", "2026-07-01T10:00:00.000Z"}};
  // The first round plants the record and the second plants nothing, so the second passes only if
  // telling the failure leaves the record in the store.
  for (int start = 0; start < 2; ++start) {
    {
      Launch l(dir.path());
      // This Launch has already started, so it is the next one that reads the record.
      if (start == 0) l.store.set(keys::kUpdateResult, failed.dump());
    }
    Launch l(dir.path());
    EXPECT_EQ(status(l), "error");
    EXPECT_EQ(message(l), "La tentative précédente n'a pas pu finaliser la mise à jour. Le logiciel actuel reste utilisable.");
  }
}

// It reads through takeEffects, so it is asked right after a launch, before another call takes the
// effects.
bool armsAutomaticCheck(Launch& l) {
  bool armed = false;
  for (const auto& e : l.app.takeEffects()) armed |= e["type"] == "timer" && e["id"] == "updateCheck";
  return armed;
}

TEST(UpdateActions, TheRestartIntoAnInstalledUpdateShowsItOnce) {
  TempDir dir;
  {
    Launch l(dir.path());
    EXPECT_TRUE(armsAutomaticCheck(l));
    // The attempt is still "pending", but its target is the version now running. That match is
    // what lets the next start conclude that the update went through.
    l.store.set(keys::kUpdateResult, Json{{"targetVersion", kAppVersion}, {"notes", "Notes."}, {"status", "pending"},
                                          {"installedAt", "2026-07-01T10:00:00.000Z"}}.dump());
  }
  {
    Launch l(dir.path());
    EXPECT_EQ(status(l), "installed");
    EXPECT_EQ(message(l), std::string("Ombrivel ") + kAppVersion + " est installé. Mise à jour finalisée après redémarrage.");
    EXPECT_FALSE(armsAutomaticCheck(l)) << "the check would replace the confirmation";
    // The start that showed the confirmation also removed the record, which is why the launch
    // after it is back to "idle".
    EXPECT_FALSE(l.store.get(keys::kUpdateResult).has_value());
    l.section("updates");
    // The notes come from the stored record, as no check has run in this launch.
    EXPECT_TRUE(l.htmlHas("Notes de version :"));
  }
  Launch l(dir.path());
  EXPECT_EQ(status(l), "idle");
  EXPECT_TRUE(armsAutomaticCheck(l));
}

TEST(UpdateActions, EqualOrOlderOffersAreIgnored) {
  // Vaults made by this build carry 0.1.159-lab. The first offer has the same numbers without the
  // suffix and must count as identical, although semantic versioning ranks a release above its own
  // pre-release. The second is older by its last number.
  for (const char* version : {"0.1.159", "0.1.158-lab"}) {
    TempDir dir;
    ScriptedService svc;
    Launch l(dir.path());
    l.ui.host = std::ref(svc);
    svc.checkPolls = {offer(version)};
    l.action("checkForUpdates");
    fireTimers(l);
    EXPECT_EQ(status(l), "current") << version;
    EXPECT_EQ(message(l), "Version identique ou plus ancienne ignorée. Aucune installation lancée.") << version;
    EXPECT_EQ(std::count(svc.calls.begin(), svc.calls.end(), "updater_download_and_install"), 0) << version;
    // An ignored offer leaves no attempt behind, so the next start has nothing to tell.
    EXPECT_FALSE(l.store.get(keys::kUpdateResult).has_value()) << version;
  }
  TempDir dir;
  Launch l(dir.path());
  // No check has run in this launch, so there is no offer to install, and the person is sent back
  // to the check.
  l.action("installUpdate");
  EXPECT_EQ(message(l), "Aucune mise à jour prête à installer. Relancez d'abord la vérification.");
}

}  // namespace
}  // namespace ombrivel
