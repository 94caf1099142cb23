// Section `settings`: the consents of the open vault and what this copy of the
// program is; with no vault open, the trust notice.
#include "ui/guidance/guidance_screens.h"
#include "ui/vault/vault_screens.h"
#include "core/version.h"
#include "ui/shell/auto_lock_setting.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ombrivel {
namespace {

// "Verrouiller après [10] minutes sans activité": the delay is chosen inside the sentence.
void drawAutoLockChoice(Html& h, int current) {
  h.open("p", {{"class", "auto-lock"}});
  h.open("label", {{"for", "auto-lock-minutes"}});
  h.text("Verrouiller après … minutes sans activité");
  h.close("label");
  h.text(" ");
  h.open("select", {{"id", "auto-lock-minutes"}, {"class", "field"}, {"data-field", "autoLockMinutes"}, {"data-on", "change"}});
  // Works on a copy, so the extra entries added below never reach the shared kAutoLockChoices.
  std::vector<int> choices(std::begin(kAutoLockChoices), std::end(kAutoLockChoices));
  // A delay set by hand outside the list is shown as it is, not silently replaced.
  if (current > 0 && std::find(choices.begin(), choices.end(), current) == choices.end()) {
    // With 5 and 10 in the list and a current delay of 7, sorting puts 7 between them, and the
    // loop below then finds it and marks it selected.
    choices.push_back(current);
    std::sort(choices.begin(), choices.end());
  }
  // Zero is added after the sort so that it stays at the end instead of coming first. A current
  // delay of 0 is skipped by the test above and finds its option here.
  choices.push_back(0);
  for (int minutes : choices) {
    // The same text is both the option's label and its value, so a change hands back what
    // autoLockSettingText produced, and whatever stores the setting must accept that form.
    const std::string value = autoLockSettingText(minutes);
    if (minutes == current)
      h.el("option", value, {{"value", value}, {"selected", "selected"}});
    else
      h.el("option", value, {{"value", value}});
  }
  h.close("select");
  h.close("p");
  h.el("p", "Le coffre se verrouille aussi quand la session de l'ordinateur se verrouille ou qu'il se met en veille. "
            "Raccourci : Ctrl+L.",
       {{"class", "note"}});
}

}  // namespace

Html drawSettingsScreen(const View& v) {
  const AppState& s = v.state;
  // Everything below dereferences s.vault, so this return has to stay ahead of the first use of
  // the consents.
  if (!s.vault) return drawTrustNotice(v);
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Confiance et consentements");
  // The values are copied out of the vault for this one drawing. Ticking a box changes nothing in
  // this array; the change travels through data-field.
  struct Box {
    const char* field;
    const char* label;
    bool value;
  } boxes[] = {{"legalAccepted", "CGU / politique de confidentialité acceptées", s.vault->consents.legalAccepted},
               {"sensitiveDataAccepted", "Je comprends que mes documents peuvent contenir des données sensibles",
                s.vault->consents.sensitiveDataAccepted},
               {"localAnalysisAccepted", "J'autorise l'analyse locale de mes documents",
                s.vault->consents.localAnalysisAccepted}};
  for (const auto& b : boxes) {
    h.open("label", {{"class", "check"}});
    // The prefix tells consents apart from other fields: the first row gives
    // "consent.legalAccepted". A renamed field must also be renamed where the change is handled.
    std::string field = std::string("consent.") + b.field;
    if (b.value)
      h.open("input", {{"type", "checkbox"}, {"checked", "checked"}, {"data-field", field}, {"data-on", "change"}});
    else
      h.open("input", {{"type", "checkbox"}, {"data-field", field}, {"data-on", "change"}});
    h.el("span", b.label);
    h.close("label");
  }
  // Unlike the consents above, the delay is read from the application state and not from the
  // vault.
  drawAutoLockChoice(h, s.autoLockMinutes);
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "À propos");
  h.open("ul", {{"class", "plain-list"}});
  h.el("li", std::string("Version : ") + kAppVersion);
  h.el("li", std::string("Rôle : ") + (v.pro() ? "Pro" : "Particulier"));
  h.el("li", std::string("État coffre : ") + (s.hasVault() ? "ouvert" : "verrouillé"));
  h.el("li", std::string("Mode : ") + (s.demoMode ? "Démo fictive" : "Réel local"));
  h.el("li", "Mise à jour : automatique et signée en canal lab.");
  // close returns the Html, which allows the chain; the list is closed before the section that
  // holds it.
  h.close("ul").close("section");
  h.close("div");
  return h;
}

}  // namespace ombrivel
