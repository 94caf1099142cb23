#pragma once
// What the shell asks of the screens above it. The top of the interface
// (ui/frame/interface.h, `ombrivelInterface()`) fills it in once; the shell holds it by
// reference and never includes a screen, so the arrows of the layer point one way.
#include <atomic>
#include <string>

#include "core/json.h"
#include "core/records.h"
#include "ui/shell/action_table.h"
#include "ui/shell/sections.h"

namespace ombrivel {

class App;
struct View;

// Reads `vault` ahead in steps, returning early once `stop` is set (see reading_ahead.h).
using ReadAheadFn = void (*)(const Vault& vault, const std::atomic<bool>& stop);

struct Interface {
  SectionTable sections;  // in navigation order
  // Every action: those of the sections' rows and those of the frame.
  ActionTable actions;
  // The whole content of the application root.
  std::string (*drawPage)(const View&) = nullptr;
  // What a newly opened vault is read ahead with.
  ReadAheadFn readAhead = nullptr;
  // What is read ahead once per start while no vault is open (the lock screen), with an
  // empty vault: the analyses build their own tables at their first use, and the first
  // drawing after the unlock should not wait for them.
  ReadAheadFn prepareReading = nullptr;
  // At start-up, before the first drawing: what the last update attempt left becomes
  // the state; true when this start is the restart into a freshly installed update.
  bool (*restoreUpdateOutcome)(App&) = nullptr;
  // The automatic update check armed once per start-up (a timer effect).
  Json (*automaticUpdateCheckTimer)() = nullptr;
};

}  // namespace ombrivel
