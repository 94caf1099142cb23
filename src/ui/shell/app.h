#pragma once
// The interface: AppState plus the frame operations every action uses. The page is a
// view: it sends events (clicks, input, timers), the App runs the matching action to
// its end and redraws; the page applies the new drawing and the queued effects.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ui/shell/app_state.h"
#include "ui/shell/interface.h"
#include "ui/shell/ui_port.h"
#include "core/json.h"

namespace ombrivel {

class SettingsStore;

class App {
 public:
  // `ui` answers the page's questions; `interface` is the whole set of sections and
  // actions (ombrivelInterface() in the program).
  App(SettingsStore& store, UiPort& ui, const Interface& interface);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // From now on, each vault opened is read ahead in the background (reading_ahead.h).
  // The program's sessions do; tests that count what a drawing reads do not.
  void readDocumentsAhead() { readAhead_ = true; }

  // Page load: builds AppState from the local settings and draws once.
  void start();
  // One page event: {type: "start"|"section"|"action"|"input"|"timer", ...}.
  // Unknown events are ignored; an action's failure is shown, never thrown.
  void handleEvent(const Json& event);

  // The latest drawing of the application root.
  const std::string& html() const { return html_; }
  // True once after each drawing: an event that drew nothing sends the page no markup,
  // so what the person is typing is left alone.
  bool takeDrawn();
  // Page effects queued since the last call (downloads, timers, clipboard, chime...).
  Json takeEffects();
  void addEffect(Json effect);

  // --- frame operations ---
  void render();
  // Redraws one element of the page (its whole markup, id included) without drawing
  // the rest; and the same for a text-only element.
  void replaceElement(const std::string& id, const std::string& markup);
  void setElementText(const std::string& id, const std::string& text);
  // After the drawing, brings the shown section's first heading into view and gives
  // it focus, so every way of reaching a screen lands the person on it.
  void focusSection();
  // After a vault is created, unlocked or a demonstration loaded: the person's role
  // lands on the title of the dossier's cards (kOpenedDossierHeading), the
  // professional's on the section's heading.
  void focusOpenedDossier();
  void switchSection(const std::string& section);
  void logNavigation(const std::string& label, const Json& details = Json::object());

  // Encrypts and stores the open vault; nothing for a demonstration (no password).
  // A failure is reported to the person and returns false; the vault stays in memory.
  bool saveVault();

  // Settings store access; failed writes are reported to the person, never ignored.
  std::optional<std::string> readSetting(const std::string& key);
  bool hasSetting(const std::string& key);  // without reading the value
  bool writeSetting(const std::string& key, const std::string& value);
  bool removeSetting(const std::string& key);
  bool hasStoredVault();

  AppState& state() { return state_; }
  const AppState& state() const { return state_; }
  UiPort& ui() { return ui_; }
  SettingsStore& store() { return store_; }
  const SectionTable& sections() const { return interface_.sections; }

  // Shows a failure: sets lastError and opens a message box.
  void reportError(const std::string& message);

  // The navigation log is stored at the end of each event. A caller that answers the
  // page first (the browser mode's session) defers it and calls flushNavigationLog once
  // the answer is out: the store's durable write costs a click several milliseconds.
  void deferNavigationLogFlush(bool defer) { deferNavFlush_ = defer; }
  void flushNavigationLog();
  // Likewise the reading ahead of a vault just opened: deferred, it starts at
  // startReadingAheadIfDue, once the unlock's answer is out, so that its analyses do
  // not hold that answer back on a machine of two cores.
  void deferReadingAhead(bool defer) { deferReadAhead_ = defer; }
  void startReadingAheadIfDue();

 private:
  void runAction(const std::string& name, const Json& args);  // unknown names do nothing

  SettingsStore& store_;
  UiPort& ui_;
  AppState state_;
  std::string html_;
  Json effects_ = Json::array();
  bool navDirty_ = false;
  bool deferNavFlush_ = false;
  // What the last update attempt left, read once per process: a reload of the page
  // shows it again rather than finding the record already consumed.
  std::optional<Json> updateOutcome_;
  bool justUpdated_ = false;
  bool drawn_ = false;
  bool readAhead_ = false;
  bool readingPrepared_ = false;  // prepareReading started, or a vault was read: never again
  bool deferReadAhead_ = false;
  std::uint64_t readAheadGeneration_ = 0;  // the vault generation read ahead last
  const Interface& interface_;
};

// Sets the role everywhere it lives (setting, open vault, splash); neither saves nor
// redraws.
void setRole(App& app, Role role);

}  // namespace ombrivel
