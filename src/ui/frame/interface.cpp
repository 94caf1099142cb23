// The program's interface: the dispatcher from a section to its screen, the reading
// ahead of a vault just opened, and the Interface given to the shell.
#include "ui/frame/interface.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <stdexcept>
#include <vector>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "demo/demo_scenarios.h"
#include "mobile/mobile_readers.h"
#include "practitioner/certificate_analysis.h"
#include "rights/appeal_deadline.h"
#include "rights/decision_analysis.h"
#include "rights/pre_evaluation.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/practitioner/dashboard_screens.h"
#include "ui/shell/long_list.h"
#include "ui/updates/update_actions.h"
#include "ui/vault/vault_screens.h"

namespace ombrivel {

Html drawHomeSection(const View& v) {
  if (!v.state.hasVault()) return drawVaultPanel(v);
  return v.pro() ? drawProDashboard(v) : drawHomeScreen(v);
}

Html drawSection(const View& v, const std::string& requested) {
  const SectionEntry* entry = findSection(sectionTable(), requested.empty() ? "home" : requested);
  // A section that reads the dossier falls back to home with no vault open.
  if (!entry || (entry->needsVault && !v.state.hasVault()))
    return v.state.hasVault() ? drawHomeScreen(v) : drawVaultPanel(v);
  return entry->draw(v);
}

void readDossierAhead(const Vault& vault, const std::atomic<bool>& stop) {
  // Each analysis is a step: stopping waits for the step under way only.
  DossierScore score;
  const std::vector<std::function<void()>> steps = {
      [&] { score = dossierScore(vault); },
      [&] { explainDocumentsAhead(vault); },
      [&] { assistantPlan(vault, score); },
      [&] { dailyRealityLines(vault.documents); },
      [&] { preEvaluateRights(vault, score.missing); },
      [&] { analyzeDecisions(vault.documents); },
      [&] { appealDeadlinesOf(vault.documents); },
      [&] { analyseCertificate(vault); },
  };
  for (const auto& step : steps) {
    if (stop) return;
    step();
  }
}

void prepareDossierReading(const Vault&, const std::atomic<bool>& stop) {
  // Not before the window has settled, and not at all when a vault opens first: opening
  // one stops this, waiting for the step under way, and a vault opened within two
  // seconds (a restore, a test) should not wait for tables its own reading builds.
  for (int waited = 0; waited < 40; ++waited) {
    if (stop) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Linux gives each thread its own nice value, and the threads it starts inherit it:
  // what the person does meanwhile keeps the processor.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
  readDossierAhead(demoScenarioVault(demoScenarios().front().id), stop);
}

namespace {

// Adds one group's actions; a name that two groups claim would silently lose one of
// them, so it stops the program at its first start instead.
void addActions(ActionTable& all, void (*registerActions)(ActionTable&)) {
  ActionTable group;
  registerActions(group);
  for (auto& [name, action] : group)
    if (!all.emplace(name, std::move(action)).second) throw std::logic_error("action registered twice: " + name);
}

}  // namespace

const Interface& ombrivelInterface() {
  static const Interface kInterface = [] {
    Interface ui;
    ui.sections = sectionTable();
    addActions(ui.actions, registerRoleActions);
    addActions(ui.actions, registerOpenedFileActions);
    addActions(ui.actions, registerLongListActions);
    for (const SectionEntry& section : ui.sections)
      if (section.registerActions) addActions(ui.actions, section.registerActions);
    ui.drawPage = drawPage;
    ui.readAhead = readDossierAhead;
    ui.prepareReading = prepareDossierReading;
    ui.restoreUpdateOutcome = restoreUpdateOutcome;
    ui.automaticUpdateCheckTimer = automaticUpdateCheckTimer;
    return ui;
  }();
  return kInterface;
}

}  // namespace ombrivel
