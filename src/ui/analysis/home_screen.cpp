// The home role's cards above every screen and its home screen.
#include "analysis/assessment.h"
#include "ui/analysis/dossier_screens.h"
#include "core/clock.h"
#include "core/version.h"
#include "ui/rights/appeal_deadlines.h"

namespace ombrivel {

// Draws the home role's cards and its home screen, and supplies the assessment that the other
// analysis screens share. dossierScoreOf keeps one result under the "score" key through
// View::derived, so a redraw at the same vault revision reuses it and callers hold a reference
// instead of computing their own. The cards combine that score with the document count, the last
// action and any appeal deadline alerts. The home screen reads only the role, and its buttons
// carry data attributes that name an action or a section.
const DossierScore& dossierScoreOf(const View& v) {
  return v.derived("score", [&v] {
    // With no vault open, an empty one is scored, so callers get a valid result without testing
    // first. As a static object it can share the conditional with the open vault by reference, and
    // neither is copied.
    static const Vault kNoDossier;
    return dossierScore(v.state.vault ? *v.state.vault : kNoDossier);
  });
}

Html drawHomeCards(const View& v) {
  const AppState& s = v.state;
  const DossierScore& score = dossierScoreOf(v);
  Html h;
  // A tabindex of -1 lets script move the focus to this heading while keeping it out of the Tab
  // order.
  h.el("h2", s.demoMode ? "Dossier de démonstration" : "Votre dossier",
       {{"id", kOpenedDossierHeading}, {"class", "home-cards-title"}, {"tabindex", "-1"}});
  h.open("div", {{"class", "grid three home-cards"}});
  h.open("section", {{"class", "panel card " + dossierStatusClass(score.status)}});
  h.el("p", "Dossier prêt au dépôt", {{"class", "eyebrow"}});
  h.el("p", dossierStatusLabel(score.status), {{"class", "status-label"}});
  h.el("p", std::to_string(score.score) + "/100", {{"class", "big-number"}});
  h.el("p", score.explanation, {{"class", "note"}});
  h.close("section");
  h.open("section", {{"class", "panel card"}});
  h.el("p", "Documents", {{"class", "eyebrow"}});
  h.el("p", std::to_string(s.vault ? s.vault->documents.size() : 0), {{"class", "big-number"}});
  h.el("p", "document(s) dans le coffre local.");
  h.close("section");
  h.open("section", {{"class", "panel card"}});
  h.el("p", "Dernière action", {{"class", "eyebrow"}});
  h.raw(drawStatusLine(s.lastAction, "last-action"));
  h.el("p", std::string("Version ") + kAppVersion, {{"class", "note"}});
  h.close("section");
  h.close("div");
  // An appeal deadline close at hand shows above every screen: it cannot wait for a visit.
  const std::vector<DossierAlert> deadlines = appealDeadlineAlerts(s);
  if (!deadlines.empty()) {
    h.open("div", {{"class", "deadline-alerts"}});
    for (const auto& a : deadlines) h.raw(alertItem(a.title, a.message, a.level));
    h.close("div");
  }
  return h;
}

Html drawHomeScreen(const View& v) {
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", v.pro() ? "Vue Pro" : "Vous n'avez pas à gérer cela seul");
  h.el("p",
       "Importez vos courriers, certificats et décisions : Ombrivel les lit sur cet ordinateur et vous aide à voir "
       "ce qui manque. Vous pouvez aussi essayer avec un dossier de démonstration.");
  h.open("div", {{"class", "actions"}});
  // The scenario is named here because an empty one makes openScenario reuse the state's current
  // scenario, which may be another profile.
  h.el("button", "Dossier de démonstration",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "loadDemo"}, {"data-arg-scenario", "motor"}});
  h.el("button", "Choisir un autre profil", {{"type", "button"}, {"class", "btn"}, {"data-section", "demo"}});
  h.close("div");
  h.raw(alertsAndHistoryLinks());
  h.close("section");
  h.open("section", {{"class", "panel caution"}});
  h.el("h3", "Rappel important");
  h.el("p",
       "Ombrivel aide à organiser, comprendre et préparer. Il ne remplace pas un médecin, un avocat, un assistant "
       "social, la MDPH, la CPAM, la CAF ou une administration.");
  h.close("section").close("div");
  return h;
}

}  // namespace ombrivel
