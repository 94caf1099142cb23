/*
 * Runs the interface. A page event enters through handleEvent, which runs an action or switches
 * section; the result is left as markup in html_ and as instructions in effects_, which the caller
 * collects with takeDrawn and takeEffects. Settings pass through wrappers that turn a StoreError
 * into a plain return value. Two counters follow the vault: vaultGeneration shows that a vault
 * still has to be read ahead, and vaultRevision, raised by saveVault, makes derived results stale.
 * A page load runs start, which replaces the whole state, so what must survive a reload is either
 * stored or kept in App itself.
 */
#include "ui/shell/app.h"

#include <iostream>
#include <new>
#include <utility>

#include "core/clock.h"
#include "ui/shell/auto_lock_setting.h"
#include "ui/shell/reading_ahead.h"
#include "ui/shell/sections.h"
#include "ui/shell/settings_keys.h"
#include "ui/shell/view.h"
#include "vault/settings_store.h"
#include "vault/vault_crypto.h"

namespace ombrivel {

// All three are kept as references, so they must outlive the App.
App::App(SettingsStore& store, UiPort& ui, const Interface& interface)
    : store_(store), ui_(ui), interface_(interface) {}

App::~App() {
  if (readAhead_) stopReadingAhead();  // before the analyses' own statics go
}

// A failed read gives the caller the same answer as a missing key, and no message box opens,
// unlike in writeSetting and removeSetting.
std::optional<std::string> App::readSetting(const std::string& key) {
  try {
    return store_.get(key);
  } catch (const StoreError& e) {
    state_.lastError = e.what();
    return std::nullopt;
  }
}

bool App::writeSetting(const std::string& key, const std::string& value) {
  try {
    store_.set(key, value);
    return true;
  } catch (const StoreError& e) {
    reportError(e.what());
    return false;
  }
}

bool App::removeSetting(const std::string& key) {
  try {
    store_.remove(key);
    return true;
  } catch (const StoreError& e) {
    reportError(e.what());
    return false;
  }
}

// False means absent or unreadable: a store failure gives the same answer as a missing key.
bool App::hasSetting(const std::string& key) {
  try {
    return store_.has(key);
  } catch (const StoreError& e) {
    state_.lastError = e.what();
    return false;
  }
}

bool App::hasStoredVault() { return hasSetting(keys::kVault); }

// Does not redraw; the catch blocks of handleEvent call render themselves after it.
void App::reportError(const std::string& message) {
  state_.lastError = message;
  ui_.alert(message);
}

void App::start() {
  AppState fresh;
  auto role = readSetting(keys::kRole);
  // Tells whether a role was stored at all, which the role alone cannot show, since home is also
  // the fallback.
  fresh.roleStored = role.has_value();
  fresh.role = enumFromText(role.value_or(""), Role::home);
  fresh.showProSplash = fresh.role == Role::pro;
  if (auto name = readSetting(keys::kPractitionerName); name && !name->empty()) fresh.proPractitionerName = *name;
  fresh.proWelcomeSound = readSetting(keys::kWelcomeSound).value_or("") == "enabled";
  fresh.autoLockMinutes = autoLockMinutesFromSetting(readSetting(keys::kAutoLockMinutes));
  // Undoes the joining done by flushNavigationLog. JSON text escapes line breaks inside strings,
  // so each line is one whole entry. Only the newest 40 are kept: of 43 lines, the first three go.
  if (auto log = readSetting(keys::kNavDebug)) {
    std::string line;
    for (char c : *log) {
      if (c == '\n') {
        fresh.navDebug.push_back(line);
        line.clear();
      } else {
        line.push_back(c);
      }
    }
    // The stored text has no final line break, so the last entry is still waiting in line.
    if (!line.empty()) fresh.navDebug.push_back(line);
    while (fresh.navDebug.size() > 40) fresh.navDebug.erase(fresh.navDebug.begin());
  }
  // Wiped before the move, because replacing the state could release the password's memory without
  // clearing it.
  wipePassword(state_.masterPassword);
  state_ = std::move(fresh);
  effects_ = Json::array();
  // Comes after the move above, which would erase any updateInfo the callback writes. The first
  // start keeps a copy, possibly empty, and later starts put that copy back.
  if (!updateOutcome_) {
    justUpdated_ = interface_.restoreUpdateOutcome && interface_.restoreUpdateOutcome(*this);
    updateOutcome_ = state_.updateInfo;
  }
  state_.updateInfo = *updateOutcome_;
  // justUpdated_ keeps its value from the first start, so a page reload after an update does not
  // queue the check either.
  if (!justUpdated_ && interface_.automaticUpdateCheckTimer) addEffect(interface_.automaticUpdateCheckTimer());
  render();
}

void App::handleEvent(const Json& event) {
  const std::string type = jsonText(event, "type");
  try {
    if (type == "start") {
      start();
      // Must follow start(), which replaces state_ and these two fields with it.
      state_.pageHost = jsonText(event, "pageHost");
      const double port = jsonNumber(event, "pagePort", 0);
      // The range is tested on the double, before the cast: 8080 is kept, while 70000 or a missing
      // port gives 0.
      state_.pagePort = port >= 1 && port <= 65535 ? static_cast<int>(port) : 0;
    } else if (type == "section") {
      std::string section = jsonText(event, "section");
      std::string source = jsonText(event, "source", "bindEvents");
      logNavigation(source == "global" ? "global:click" : "bindEvents:click",
                    Json{{"requested", section}, {"source", source == "global" ? "initGlobalNavigation" : "bindEvents"}});
      switchSection(section);
    } else if (type == "action" || type == "input" || type == "timer") {
      std::string name = type == "action" ? jsonText(event, "action")
                         : type == "input" ? "input:" + jsonText(event, "field")
                                           : "timer:" + jsonText(event, "id");
      Json args = event.contains("args") && event["args"].is_object() ? event["args"] : Json::object();
      // Written after the copy of args, so the field's own value replaces any "value" already
      // there.
      if (type == "input") args["value"] = jsonText(event, "value");
      runAction(name, args);
    }
    // A demonstration is not the vault a waiting action was meant for: its data are
    // fictitious and never saved.
    if (state_.actionOnceVaultOpens && state_.vault && !state_.demoMode && !state_.presentationMode) {
      // Taken out and cleared before it runs, so an action that throws is not started again by the
      // next event.
      Json waiting = std::move(*state_.actionOnceVaultOpens);
      state_.actionOnceVaultOpens.reset();
      runAction(jsonText(waiting, "action"),
                waiting.contains("args") && waiting["args"].is_object() ? waiting["args"] : Json::object());
    }
  } catch (const std::bad_alloc&) {
    // Its own text is an English word; the person needs to know nothing was done.
    reportError("Mémoire insuffisante : l'action a été abandonnée.");
    render();
  } catch (const std::exception& e) {
    reportError(e.what());
    // Redraws because the action may have changed part of the state before it threw.
    render();
  }
  // Both steps stand outside the try, so they also run after a failed action, which may already
  // have opened a vault or logged entries.
  if (!deferReadAhead_) startReadingAheadIfDue();
  if (!deferNavFlush_) flushNavigationLog();
}

void App::startReadingAheadIfDue() {
  if (!readAhead_) return;
  if (state_.vault) {
    readingPrepared_ = true;  // its own reading builds the tables: no preparation after it
    if (interface_.readAhead && state_.vaultGeneration != readAheadGeneration_) {
      // Recorded before the reading starts, so later events with the same vault open do not start
      // it again.
      readAheadGeneration_ = state_.vaultGeneration;
      startReadingAhead(*state_.vault, interface_.readAhead);
    }
  } else if (interface_.prepareReading && !readingPrepared_) {
    // The lock screen is out; a vault opened meanwhile stops this and reads its own.
    readingPrepared_ = true;
    startReadingAhead(Vault(), interface_.prepareReading);
  }
}

void App::runAction(const std::string& name, const Json& args) {
  auto it = interface_.actions.find(name);
  if (it != interface_.actions.end()) it->second(*this, args);
}

Json App::takeEffects() {
  Json out = std::move(effects_);
  // Set back to an array so that a call with nothing queued returns an empty list.
  effects_ = Json::array();
  return out;
}

void App::addEffect(Json effect) { effects_.push_back(std::move(effect)); }

void App::focusSection() { addEffect(Json{{"type", "focusSection"}}); }

void App::focusOpenedDossier() {
  if (state_.role == Role::home && state_.vault)
    addEffect(Json{{"type", "focus"}, {"target", kOpenedDossierHeading}});
  else
    focusSection();
}

bool App::takeDrawn() { return std::exchange(drawn_, false); }

void App::replaceElement(const std::string& id, const std::string& markup) {
  addEffect(Json{{"type", "replace"}, {"target", id}, {"html", markup}});
}

void App::setElementText(const std::string& id, const std::string& text) {
  addEffect(Json{{"type", "text"}, {"target", id}, {"text", text}});
}

void App::logNavigation(const std::string& label, const Json& details) {
  Json entry = Json::object();
  entry["at"] = nowIso();
  entry["label"] = label;
  // Only these keys are copied from details; a new one must be added here too, or it is dropped
  // from the log.
  for (const char* key : {"requested", "normalized", "source", "eventType", "activeBefore", "activeAfter",
                          "lockedBefore", "lockedAfter", "renderedSection"})
    if (details.contains(key)) entry[key] = details[key];
  entry["activeSection"] = state_.activeSection;
  entry["lockedSection"] = state_.lockedSection;
  entry["vaultState"] = state_.vaultState();
  entry["hasVault"] = state_.hasVault();
  entry["demoMode"] = state_.demoMode;
  entry["presentationMode"] = state_.presentationMode;
  entry["showProSplash"] = state_.showProSplash;
  entry["hash"] = "";
  state_.navDebug.push_back(entry.dump());
  while (state_.navDebug.size() > 40) state_.navDebug.erase(state_.navDebug.begin());
  navDirty_ = true;
}

// The log is written once per event rather than once per entry: the stored text is
// the same after every event, at a fraction of the disk writes.
void App::flushNavigationLog() {
  if (!navDirty_) return;
  // Lowered before the write. After a failed write, the next logged entry raises it again and the
  // whole log is written then.
  navDirty_ = false;
  std::string joined;
  for (size_t i = 0; i < state_.navDebug.size(); ++i) {
    if (i) joined += '\n';
    joined += state_.navDebug[i];
  }
  try {
    store_.set(keys::kNavDebug, joined);
  } catch (const StoreError&) {
    // A diagnostic log that cannot be written must not interrupt the person.
  }
}

void App::switchSection(const std::string& requested) {
  std::string section = normalizeSection(requested);
  Json before{{"requested", requested},
              {"normalized", section},
              {"source", "switchSection"},
              {"activeBefore", state_.activeSection},
              {"lockedBefore", state_.lockedSection}};
  logNavigation("switchSection:before", before);
  state_.activeSection = section;
  state_.mobileNotice = {};
  // The forms search lasts only while the person stays in the certificate section.
  if (section != "certificate") state_.formsQuery.clear();
  std::string source;
  if (!state_.hasVault()) {
    // Without a vault, a section that needs one is remembered as locked; a public one leaves no
    // lock behind.
    state_.lockedSection = isPublicSection(sections(), section) ? "" : section;
    source = "switchSection:no-vault";
  } else {
    state_.lockedSection.clear();
    source = "switchSection:vault";
  }
  Json after{{"requested", requested},
             {"normalized", section},
             {"source", source},
             {"activeAfter", state_.activeSection},
             {"lockedAfter", state_.lockedSection}};
  logNavigation("switchSection:after-state", after);
  render();
  logNavigation("switchSection:after-render", after);
  focusSection();
}

void App::render() {
  logNavigation("render:start", Json{{"source", "render"}});
  // Used only for the log entry: drawPage receives the view and not this name.
  std::string resolved;
  if (!state_.hasVault()) {
    if (isPublicSection(sections(), state_.activeSection)) resolved = state_.activeSection;
    else if (!state_.lockedSection.empty()) resolved = state_.lockedSection;
    else resolved = state_.role == Role::pro ? "locked-pro-home" : "locked-home";
  } else {
    resolved = state_.activeSection;
  }
  logNavigation("render:resolved", Json{{"source", "render"}, {"renderedSection", resolved}});
  // The replaced vault is looked up only while no vault is open, as the && stops before reaching
  // the store.
  View view{state_, hasStoredVault(), !state_.vault && hasSetting(keys::kReplacedVault)};
  html_ = interface_.drawPage(view);
  drawn_ = true;
  addEffect(Json{{"type", "classes"},
                 {"highContrast", state_.highContrast},
                 {"cognitive", state_.cognitiveMode},
                 {"role", toText(state_.role)}});
  // Splash: one 1.9 s timer at a time; the chime plays with it.
  if (state_.role == Role::pro && state_.showProSplash && !state_.splashTimerPending) {
    state_.splashTimerPending = true;
    if (state_.proWelcomeSound) addEffect(Json{{"type", "chime"}});
    addEffect(Json{{"type", "timer"}, {"id", "splash"}, {"ms", 1900}});
  }
  if (state_.role == Role::pro) addEffect(Json{{"type", "animateNumbers"}});
}

void setRole(App& app, Role role) {
  AppState& s = app.state();
  s.role = role;
  // A failed write leaves roleStored as it was, but the new role still applies to this session.
  if (app.writeSetting(keys::kRole, toString(s.role))) s.roleStored = true;
  if (s.vault) s.vault->role = s.role;
  s.showProSplash = s.role == Role::pro;
}

bool App::saveVault() {
  // Whatever is saved has changed: what was derived from the vault before is stale.
  ++state_.vaultRevision;
  // Having nothing to write counts as success. The revision was raised before this test, so a
  // demonstration's changes also refresh what is derived from it.
  if (!state_.vault || state_.masterPassword.empty()) return true;
  try {
    // Encryption is finished before the store is touched, so a failure here leaves the stored
    // vault as it was.
    std::string envelope = encryptVault(state_.masterPassword, *state_.vault);
    store_.set(keys::kVault, envelope);
    state_.unsavedChanges = false;
    return true;
  } catch (const std::exception& e) {
    // The catch takes any std::exception, since encryption can fail as well as the store, for
    // example for lack of memory.
    state_.unsavedChanges = true;
    reportError(std::string("Enregistrement du coffre impossible. Vos dernières modifications restent ouvertes "
                            "dans cette session. Détail : ") + e.what());
    return false;
  }
}

}  // namespace ombrivel
