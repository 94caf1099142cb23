// Checking and installing updates. The host does the network and file work on its own
// thread; the interface starts a job, then follows it on a timer, so the window keeps
// answering during a slow check or download. Each arming carries the job it follows:
// a timer for an older job does nothing.
#include "ui/updates/update_actions.h"

#include "ui/shell/actions.h"
#include "ui/shell/settings_keys.h"
#include "core/clock.h"
#include "core/records.h"
#include "core/version.h"
#include "updates/update_flow.h"

namespace ombrivel {
namespace {

// The same constants name the timer effect and, behind the prefix "timer:", its handler in
// registerUpdateActions; an id changed in one place only would leave the timer without its
// handler.
constexpr const char* kCheckTimer = "updateCheck";
constexpr const char* kPollTimer = "updatePoll";
constexpr int kPollMillis = 250;

// The channel comes from the version of the running program, so the information kept about a newer
// version still shows the channel this copy follows.
std::string runningChannel() { return updateChannel(kAppVersion); }

// Call it after startJob, which sets the job id copied into the arguments. Following goes on
// because onPoll arms again after each reply that is not done.
void armPoll(App& app) {
  app.addEffect(Json{{"type", "timer"}, {"id", kPollTimer}, {"ms", kPollMillis},
                     {"args", Json{{"job", app.state().updateJob}}}});
}

// An automatic check leaves the page alone unless its screen is shown.
void redrawIfShown(App& app) {
  if (app.state().activeSection == "updates") app.render();
}

// Ends a check that leaves nothing to install. A person who asked is brought to the screen.
void finishCheck(App& app, bool manual) {
  if (manual) app.switchSection("updates");
  else redrawIfShown(app);
}

// Clearing the job first makes a timer still armed for it stale. The information is replaced
// whole, so version numbers and notes of an earlier check disappear with it.
void checkFailed(App& app, const std::string& error, bool manual) {
  AppState& s = app.state();
  s.updateJob.clear();
  // Without the signed service (the browser mode) this is a calm note, not a failure.
  s.updateInfo = Json{{"status", updateServiceMissing(error) ? "idle" : "error"},
                      {"message", checkFailureMessage(error)},
                      {"channel", runningChannel()},
                      {"checkedAt", nowIso()}};
  finishCheck(app, manual);
}

// Starts a host job; its id, or the error sentence.
bool startJob(App& app, const std::string& command, const Json& args, std::string& error) {
  // Three things count as failure: no reply, a reply whose "ok" is not true, and a reply without a
  // job id. The state's job is written on success only; after a failure the callers go through
  // checkFailed or installFailed, which clear whatever id was there.
  std::optional<Json> reply = app.ui().invokeHost(command, args);
  if (!reply) {
    error = "updater unavailable : aucune application hote ne sert cette page.";
    return false;
  }
  if (!jsonBool(*reply, "ok")) {
    error = jsonText(*reply, "error");
    return false;
  }
  // The conditional yields a temporary, a copy of the value or null, and the const reference keeps
  // it alive to the end of the function.
  const Json& value = reply->contains("value") ? (*reply)["value"] : Json();
  std::string job = jsonText(value, "job");
  if (job.empty()) {
    error = "reponse inattendue du service de mise a jour";
    return false;
  }
  app.state().updateJob = job;
  return true;
}

// The two flags are set before the job starts because onPoll and checkDone, which run later from
// the timer, have no other way to know whether the job is a check and who asked for it.
void checkForUpdates(App& app, bool manual) {
  AppState& s = app.state();
  s.updateInfo = Json{{"status", "checking"},
                      {"message", "Vérification du manifeste signé Tamsere..."},
                      {"channel", runningChannel()}};
  s.updateJobIsInstall = false;
  s.updateCheckManual = manual;
  if (manual) app.switchSection("updates");
  std::string error;
  // No timer is armed when the job did not start, so the failure is reported here and not by
  // onPoll.
  if (!startJob(app, "updater_check", Json::object(), error)) return checkFailed(app, error, manual);
  armPoll(app);
}

// Stores what restoreUpdateOutcome reads at the next start. Notes stay unset when the body is
// missing or is not a string, which keeps "no notes" distinct from empty notes.
void writeOutcome(App& app, const Json& update, const std::string& status) {
  std::optional<std::string> notes;
  if (update.contains("body") && update["body"].is_string()) notes = update["body"].get<std::string>();
  app.writeSetting(keys::kUpdateResult, updateOutcomeRecord(jsonText(update, "version"), notes, status, nowIso()));
}

// Reached before the job starts, when a poll fails, or when the job ends badly. The pending update
// is kept, so the installation can be tried again.
void installFailed(App& app, const std::string& error) {
  AppState& s = app.state();
  s.updateJob.clear();
  if (s.updateInstalling) writeOutcome(app, s.updateInstalling->value("update", Json::object()), "failed");
  // Starting from the saved base drops the byte counts and percentage of the interrupted download.
  // It must be read before updateInstalling is reset below.
  Json info = s.updateInstalling ? s.updateInstalling->value("base", Json::object()) : s.updateInfo;
  info["status"] = "error";
  info["message"] = "Mise à jour impossible pour le moment. Ombrivel reste utilisable dans sa version actuelle. "
                    "Détail : " + (error.empty() ? std::string("erreur inconnue") : error);
  s.updateInfo = std::move(info);
  s.updateInstalling.reset();
  app.render();
}

// Shared by the button and the automatic lab path. A version that is not newer stops here, before
// the vault, the stored outcome or the host is touched.
void installUpdate(App& app, const Json& update, bool automatic) {
  AppState& s = app.state();
  const std::string version = jsonText(update, "version");
  std::string current = jsonText(update, "currentVersion");
  if (current.empty()) current = kAppVersion;
  if (!isNewerVersion(version, current)) {
    s.updateInfo["status"] = "current";
    s.updateInfo["message"] = "Version identique ou plus ancienne ignorée. Aucune installation lancée.";
    app.render();
    return;
  }
  // This copy is both shown and kept in updateInstalling, because progress events change
  // updateInfo and the end of the job needs a version without them.
  Json base{{"status", "downloading"},
            {"message", automatic ? "Mise à jour lab détectée. Préparation automatique..."
                                  : "Préparation de la mise à jour..."},
            {"currentVersion", current},
            {"latestVersion", version},
            {"channel", runningChannel()},
            {"notes", jsonText(update, "body")},
            {"checkedAt", nowIso()}};
  // Set before the first step that can fail: installFailed takes from it the version to record and
  // the base to show.
  s.updateInstalling = Json{{"update", update}, {"base", base}};
  // The dossier is saved first: an update that ends the process loses nothing.
  s.lastAction = "État sauvegardé avant mise à jour";
  // The timeline entry is added before saving so that the saved vault contains it. If saving fails
  // the installation is given up before the host is asked for anything. With no vault open there
  // is nothing to save.
  if (s.vault) {
    addTimelineEntry(*s.vault, "État du dossier sauvegardé avant mise à jour", AlertLevel::info);
    if (!app.saveVault()) return installFailed(app, "enregistrement du coffre impossible avant la mise à jour");
  }
  // Written before the job starts, so a process that ends during the installation still leaves a
  // trace for the next start. A later "failed" or "installed" is written under the same key.
  writeOutcome(app, update, "pending");
  s.updateInfo = base;
  app.render();
  std::string error;
  s.updateJobIsInstall = true;
  if (!startJob(app, "updater_download_and_install", Json{{"version", version}}, error))
    return installFailed(app, error);
  armPoll(app);
}

// Changes the state without drawing; onPoll draws once after a whole batch. Events of another kind
// are ignored.
void applyInstallEvent(AppState& s, const Json& event) {
  Json& info = s.updateInfo;
  const std::string kind = jsonText(event, "event");
  if (kind == "Started") {
    info["status"] = "downloading";
    info["downloadedBytes"] = 0;
    // Without a numeric size both fields are removed, so the Progress branch cannot work with a
    // total that belongs to something else.
    if (event.contains("contentLength") && event["contentLength"].is_number()) {
      info["downloadTotalBytes"] = event["contentLength"];
      info["progressPercent"] = 0;
    } else {
      info.erase("downloadTotalBytes");
      info.erase("progressPercent");
    }
    info["message"] = "Téléchargement signé en cours...";
  } else if (kind == "Progress") {
    // An event gives the size of its own chunk, so the total is summed here: after "Started",
    // chunks of 300 and 200 give 300, then 500. The same event applied twice would be counted
    // twice.
    std::uint64_t done = static_cast<std::uint64_t>(jsonNumber(info, "downloadedBytes", 0)) +
                         static_cast<std::uint64_t>(jsonNumber(event, "chunkLength", 0));
    info["downloadedBytes"] = done;
    std::optional<std::uint64_t> total;
    if (info.contains("downloadTotalBytes") && info["downloadTotalBytes"].is_number())
      total = info["downloadTotalBytes"].get<std::uint64_t>();
    if (auto p = progressPercent(done, total)) info["progressPercent"] = *p;
    else info.erase("progressPercent");
    info["message"] = "Téléchargement signé en cours...";
  } else if (kind == "Finished") {
    // It is the download that has finished, not the job: polling continues, and the job's own
    // "done" and "ok" decide the outcome.
    info["status"] = "installing";
    info["progressPercent"] = 100;
    info["message"] = "Téléchargement terminé. Installation passive en cours, Ombrivel va redémarrer.";
  }
}

// The outcome is stored and the screen drawn before the restart is requested, since the process
// may end during that call. If the host does not reply or refuses, the message asks the person to
// reopen the program.
void installSucceeded(App& app) {
  AppState& s = app.state();
  s.updateJob.clear();
  Json update = s.updateInstalling ? s.updateInstalling->value("update", Json::object()) : Json::object();
  writeOutcome(app, update, "installed");
  Json info = s.updateInstalling ? s.updateInstalling->value("base", Json::object()) : s.updateInfo;
  info["status"] = "installed";
  info["progressPercent"] = 100;
  info["message"] = "Mise à jour installée. Redémarrage de Ombrivel...";
  s.updateInfo = std::move(info);
  s.updateInstalling.reset();
  s.pendingUpdate.reset();
  app.render();
  std::optional<Json> reply = app.ui().invokeHost("updater_restart", Json::object());
  if (!reply || !jsonBool(*reply, "ok")) {
    s.updateInfo["message"] = "Mise à jour installée. Fermez puis rouvrez Ombrivel pour utiliser la nouvelle version.";
    app.render();
  }
}

// Sorts a finished check into four cases: failed, no update, version not newer, newer. Only the
// last fills pendingUpdate.
void checkDone(App& app, const Json& poll) {
  AppState& s = app.state();
  const bool manual = s.updateCheckManual;
  s.updateJob.clear();
  if (!jsonBool(poll, "ok")) return checkFailed(app, jsonText(poll, "error"), manual);
  const Json& result = poll.contains("result") ? poll["result"] : Json();
  const Json update = result.is_object() && result.contains("update") ? result["update"] : Json();
  const std::string at = nowIso();
  // A successful check whose "update" is null or absent means that nothing is published beyond
  // this version.
  if (!update.is_object()) {
    s.updateInfo = Json{{"status", "current"},
                        {"message", "Vous utilisez déjà la dernière version publiée pour ce canal."},
                        {"channel", runningChannel()},
                        {"checkedAt", at}};
    return finishCheck(app, manual);
  }
  std::string current = jsonText(update, "currentVersion");
  if (current.empty()) current = kAppVersion;
  const std::string version = jsonText(update, "version");
  Json info{{"status", "current"}, {"message", ""}, {"currentVersion", current}, {"latestVersion", version},
            {"channel", runningChannel()}, {"notes", jsonText(update, "body")}, {"checkedAt", at}};
  // The status stays "current", as set when info was built; only the message is filled in.
  if (!isNewerVersion(version, current)) {
    info["message"] = "Version identique ou plus ancienne ignorée. Aucune installation lancée.";
    s.updateInfo = std::move(info);
    return finishCheck(app, manual);
  }
  // Kept whole, since installFromButton may need it long after this check, even once postponed.
  s.pendingUpdate = update;
  // On the lab channel the installation follows at once without a question; on another it waits
  // for the button. Unlike finishCheck, this result is drawn whichever section is shown.
  const bool lab = runningChannel() == "lab";
  info["status"] = "available";
  info["message"] = lab ? "Nouvelle version lab détectée. Installation automatique en cours..."
                        : "Nouvelle version stable disponible. Vous pouvez l'installer maintenant ou plus tard.";
  s.updateInfo = std::move(info);
  if (manual) app.switchSection("updates");
  else app.render();
  if (lab) installUpdate(app, update, true);
}

// The heart of the flow: each call either drops a stale timer, arms the next one, or hands over to
// a function that ends the job.
void onPoll(App& app, const Json& args) {
  AppState& s = app.state();
  const std::string job = jsonText(args, "job");
  // The empty test matters because updateJob is empty once a job is over, and a timer without a
  // job would otherwise match it.
  if (job.empty() || job != s.updateJob) return;  // stale
  std::optional<Json> reply = app.ui().invokeHost("updater_poll", Json{{"job", job}});
  // Two levels of "ok" exist: this one says whether the host answered the poll, the one inside
  // "value" whether the job succeeded, and that one counts only once "done" is true.
  if (!reply || !jsonBool(*reply, "ok")) {
    const std::string error = reply ? jsonText(*reply, "error") : "updater unavailable";
    return s.updateJobIsInstall ? installFailed(app, error) : checkFailed(app, error, s.updateCheckManual);
  }
  const Json& poll = (*reply)["value"];
  if (!s.updateJobIsInstall) {
    if (!jsonBool(poll, "done")) return armPoll(app);
    return checkDone(app, poll);
  }
  bool changed = false;
  // Events are applied before "done" is looked at, since the last reply can carry both.
  for (const Json& event : jsonList(poll, "events")) {
    applyInstallEvent(s, event);
    changed = true;
  }
  if (!jsonBool(poll, "done")) {
    if (changed) app.render();
    return armPoll(app);
  }
  if (changed) app.render();
  if (jsonBool(poll, "ok")) return installSucceeded(app);
  installFailed(app, jsonText(poll, "error"));
}

// The reference into pendingUpdate stays valid during the call: installSucceeded resets it only
// from a later poll.
void installFromButton(App& app, const Json&) {
  AppState& s = app.state();
  if (!s.pendingUpdate) {
    s.updateInfo["status"] = "error";
    s.updateInfo["message"] = "Aucune mise à jour prête à installer. Relancez d'abord la vérification.";
    app.render();
    return;
  }
  installUpdate(app, *s.pendingUpdate, false);
}

// Only the message changes. The status and pendingUpdate remain, so an available update can still
// be installed from the same screen.
void postponeUpdate(App& app, const Json&) {
  app.state().updateInfo["message"] =
      "Mise à jour reportée. Vous pouvez revenir ici plus tard depuis le menu Mises à jour.";
  app.render();
}

}  // namespace

bool restoreUpdateOutcome(App& app) {
  std::optional<std::string> stored = app.readSetting(keys::kUpdateResult);
  RestoredOutcome r = restoreUpdateOutcomeFrom(stored, kAppVersion, nowIso());
  // Read before the move below, which takes the contents of r.updateInfo.
  const bool installed = r.updateInfo && jsonText(*r.updateInfo, "status") == "installed";
  if (r.updateInfo) app.state().updateInfo = std::move(*r.updateInfo);
  if (r.removeKey) app.removeSetting(keys::kUpdateResult);
  return installed;
}

// Only builds the effect; the caller has to add it for the check to run.
Json automaticUpdateCheckTimer() {
  return Json{{"type", "timer"}, {"id", kCheckTimer}, {"ms", kAutomaticCheckDelayMs}};
}

// The names without a prefix must match the data-action values that the updates screen puts on its
// buttons.
void registerUpdateActions(ActionTable& t) {
  t["checkForUpdates"] = [](App& app, const Json&) { checkForUpdates(app, true); };
  t[std::string("timer:") + kCheckTimer] = [](App& app, const Json&) { checkForUpdates(app, false); };
  t[std::string("timer:") + kPollTimer] = onPoll;
  t["installUpdate"] = installFromButton;
  t["postponeUpdate"] = postponeUpdate;
}

}  // namespace ombrivel
