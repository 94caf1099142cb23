// Loading, presenting and leaving the fictitious dossiers.
#include "ui/shell/actions.h"
#include "ui/demo/demo_mode.h"
#include "ui/shell/settings_keys.h"
#include "demo/demo_scenarios.h"

namespace ombrivel {
namespace {

// Opens the scenario without redrawing, so the presentation redraws only once.
void openScenario(App& app, const std::string& scenarioId) {
  AppState& s = app.state();
  const DemoScenario& scenario = findDemoScenario(scenarioId.empty() ? s.demoScenario : scenarioId);
  s.demoMode = true;
  s.presentationMode = false;
  s.lockedSection.clear();
  s.activeSection = "home";
  s.demoScenario = scenario.id;
  // Without a password saveVault writes nothing: a real vault open before stays as stored.
  wipePassword(s.masterPassword);
  s.certificateDraftText.clear();
  replaceVault(s, demoScenarioVault(scenario.id, s.role));
  s.lastAction = "Mode démo activé : " + scenario.title;
}

}  // namespace

void loadDemoScenario(App& app, const std::string& scenarioId) {
  openScenario(app, scenarioId);
  app.render();
  app.focusOpenedDossier();
}

void startProPresentation(App& app) {
  AppState& s = app.state();
  // No save here: the vault about to be replaced must not be written.
  setRole(app, Role::pro);
  openScenario(app, "appeal");
  s.presentationMode = true;
  s.lastAction = "Mode présentation pro activé : données fictives uniquement";
  app.render();
  app.focusSection();
}

void leaveDemo(App& app) {
  AppState& s = app.state();
  s.demoMode = false;
  s.presentationMode = false;
  closeVault(s);
  s.activeSection = "home";
  app.render();
  app.focusSection();
}

void registerDemoActions(ActionTable& t) {
  t["loadDemo"] = [](App& app, const Json& a) { loadDemoScenario(app, jsonText(a, "scenario")); };
  t["startProPresentation"] = [](App& app, const Json&) { startProPresentation(app); };
  t["leaveDemo"] = [](App& app, const Json&) { leaveDemo(app); };
}

}  // namespace ombrivel
