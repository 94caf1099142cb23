// Profile choice and switch, display toggles, professional settings, the splash timer.
#include "ui/shell/actions.h"
#include "ui/shell/settings_keys.h"
#include "core/unicode.h"

namespace ombrivel {
namespace {

// Registers handlers that change the application state and then redraw the page from it. Both role
// actions go through applyRole, which returns to home, saves the vault, renders, and only then
// focuses the section. The professional settings are also written with writeSetting, while the
// contrast and simple mode toggles only change the state here.
void applyRole(App& app, Role role, const char* proAction, const char* homeAction) {
  setRole(app, role);
  app.state().activeSection = "home";
  // Reads the role back from the state after setRole, so the message follows the role really in
  // force.
  app.state().lastAction = app.state().role == Role::pro ? proAction : homeAction;
  app.saveVault();
  app.render();
  app.focusSection();
}

std::string trimmed(const std::string& text) {
  const char* ws = " \t\r\n\f\v";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(ws);
  return text.substr(b, e - b + 1);
}

}  // namespace

void registerRoleActions(ActionTable& t) {
  t["chooseRole"] = [](App& app, const Json& a) {
    // Anything but "pro" chooses the home profile.
    applyRole(app, enumFromText(jsonText(a, "role"), Role::home), "Profil Pro sélectionné",
              "Profil particulier sélectionné");
  };
  t["switchRole"] = [](App& app, const Json&) {
    applyRole(app, app.state().role == Role::pro ? Role::home : Role::pro, "Profil Pro activé",
              "Profil particulier activé");
  };
  t["toggleContrast"] = [](App& app, const Json&) {
    app.state().highContrast = !app.state().highContrast;
    app.render();
  };
  t["toggleCognitive"] = [](App& app, const Json&) {
    app.state().cognitiveMode = !app.state().cognitiveMode;
    app.render();
  };
  t["input:practitionerName"] = [](App& app, const Json& a) {
    std::string name = trimmed(jsonText(a, "value"));
    // A blank name takes the default, so an empty one is never stored.
    if (name.empty()) name = "Docteur LAVERNE";
    // Cutting after the trim keeps leading blanks from using up the limit of 64.
    name = utf16Prefix(name, 64);
    app.state().proPractitionerName = name;
    app.writeSetting(keys::kPractitionerName, name);
    app.state().lastAction = "Nom d'accueil Pro mis à jour";
    app.render();
  };
  t["input:welcomeSound"] = [](App& app, const Json& a) {
    // Only the exact text "true" turns the sound on.
    bool on = jsonText(a, "value") == "true";
    app.state().proWelcomeSound = on;
    app.writeSetting(keys::kWelcomeSound, on ? "enabled" : "disabled");
    app.state().lastAction = on ? "Signature sonore Pro activée" : "Signature sonore Pro désactivée";
    // Queued only when switching on, so the person hears what was just enabled.
    if (on) app.addEffect(Json{{"type", "chime"}});
    app.render();
  };
  t["timer:splash"] = [](App& app, const Json&) {
    app.state().showProSplash = false;
    app.state().splashTimerPending = false;
    app.render();
  };
}

}  // namespace ombrivel
