// Section `settings`: the consents of the open vault and what this copy of the
// program is; with no vault open, the trust notice.
#include "ui/guidance/guidance_screens.h"
#include "ui/vault/vault_screens.h"
#include "core/version.h"

namespace ombrivel {

Html drawSettingsScreen(const View& v) {
  const AppState& s = v.state;
  if (!s.vault) return drawTrustNotice(v);
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Confiance et consentements");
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
    std::string field = std::string("consent.") + b.field;
    if (b.value)
      h.open("input", {{"type", "checkbox"}, {"checked", "checked"}, {"data-field", field}, {"data-on", "change"}});
    else
      h.open("input", {{"type", "checkbox"}, {"data-field", field}, {"data-on", "change"}});
    h.el("span", b.label);
    h.close("label");
  }
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "À propos");
  h.open("ul", {{"class", "plain-list"}});
  h.el("li", std::string("Version : ") + kAppVersion);
  h.el("li", std::string("Rôle : ") + (v.pro() ? "Pro" : "Particulier"));
  h.el("li", std::string("État coffre : ") + (s.hasVault() ? "ouvert" : "verrouillé"));
  h.el("li", std::string("Mode : ") + (s.demoMode ? "Démo fictive" : "Réel local"));
  h.el("li", "Mise à jour : automatique et signée en canal lab.");
  h.close("ul").close("section");
  h.close("div");
  return h;
}

}  // namespace ombrivel
