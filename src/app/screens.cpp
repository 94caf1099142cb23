// Which screen each section draws, and the home screen of the home role.
#include <map>

#include "app/screens.h"
#include "app/sections.h"
#include "core/version.h"
#include "knowledge/rights_screen.h"
#include "rights/decision_screen.h"

namespace ombrivel {
namespace {

struct Pending {
  const char* title;
  const char* what;
};

// Sections whose screens come with later work. Each says what it will do.
const std::map<std::string, Pending>& pendingScreens() {
  static const std::map<std::string, Pending> kPending = {
      {"import", {"Importer des documents", "L'import lira vos PDF, images et courriers localement (OCR français)."}},
      {"mobile", {"Mobile ↔ Logiciel", "La réception des paquets du téléphone et l'appairage QR arrivent bientôt."}},
      {"dossier", {"Dossier intelligent", "L'analyse complète du dossier (scores, pièces, explications) arrive bientôt."}},
      {"alerts", {"Alertes IA", "Les priorités et points de vigilance du dossier arrivent bientôt."}},
      {"certificate", {"CERFA & Formulaires", "La bibliothèque de formulaires et l'assistant certificat arrivent bientôt."}},
      {"lost", {"Je suis perdu administrativement", "La prochaine action simple conseillée arrive bientôt."}},
      {"export", {"Export PDF", "Les exports et rapports imprimables arrivent bientôt."}},
      {"summary", {"Solidité du dossier", "La synthèse de solidité du dossier arrive bientôt."}},
      {"timeline", {"Timeline intelligente", "La chronologie du dossier arrive bientôt."}},
      {"demo", {"Dossier de démonstration", "Les dossiers fictifs de démonstration arrivent bientôt."}},
      {"privacy", {"Confidentialité locale", "Cette page de prudence arrive bientôt."}},
      {"limits", {"Limites et prudence", "Cette page de prudence arrive bientôt."}},
      {"guide", {"Guide rapide", "Le didacticiel arrive bientôt."}},
      {"about", {"À propos", "La page de version arrive bientôt."}},
      {"checklist", {"Checklist de test", "La checklist de démonstration arrive bientôt."}},
      {"diagnostic", {"Diagnostic local", "Le rapport technique sans données sensibles arrive bientôt."}},
      {"updates", {"Mises à jour", "La vérification des mises à jour signées arrive bientôt."}},
  };
  return kPending;
}

}  // namespace

Html drawSection(const View& v, const std::string& requested) {
  std::string section = normalizeSection(requested.empty() ? "home" : requested);
  const bool open = v.state.hasVault();
  if (section == "home") return open ? (v.pro() ? drawProDashboard(v) : drawHomeScreen(v)) : (v.pro() ? drawVaultPanel(v) : drawVaultPanel(v));
  if (section == "help") return drawHelpScreen(v);
  if (section == "settings") return drawSettingsScreen(v);
  if (section == "vault" && open) return drawVaultScreen(v);
  if (section == "rights") return drawRightsScreen(v);
  if (section == "decision" && open) return drawDecisionScreen(v);
  auto it = pendingScreens().find(section);
  if (it != pendingScreens().end()) return drawNotYetBuilt(it->second.title, it->second.what);
  return open ? drawHomeScreen(v) : drawVaultPanel(v);
}

Html drawHomeCards(const View& v) {
  const AppState& s = v.state;
  Html h;
  h.open("div", {{"class", "grid three home-cards"}});
  h.open("section", {{"class", "panel card"}});
  h.el("p", "Dossier prêt au dépôt", {{"class", "eyebrow"}});
  h.el("p", "Le score du dossier sera calculé ici dès que l'analyse du dossier sera disponible.", {{"class", "note"}});
  h.close("section");
  h.open("section", {{"class", "panel card"}});
  h.el("p", "Documents", {{"class", "eyebrow"}});
  h.el("p", std::to_string(s.vault ? s.vault->documents.size() : 0), {{"class", "big-number"}});
  h.el("p", "document(s) dans le coffre local.");
  h.close("section");
  h.open("section", {{"class", "panel card"}});
  h.el("p", "Dernière action", {{"class", "eyebrow"}});
  h.el("p", s.lastAction, {{"class", "last-action"}});
  h.el("p", std::string("Version ") + kAppVersion, {{"class", "note"}});
  h.close("section");
  h.close("div");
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
  h.el("button", "Dossier de démonstration",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "loadDemo"}, {"data-arg-scenario", "motor"}});
  h.el("button", "Choisir un autre profil", {{"type", "button"}, {"class", "btn"}, {"data-section", "demo"}});
  h.close("div").close("section");
  h.open("section", {{"class", "panel caution"}});
  h.el("h3", "Rappel important");
  h.el("p",
       "Ombrivel aide à organiser, comprendre et préparer. Il ne remplace pas un médecin, un avocat, un assistant "
       "social, la MDPH, la CPAM, la CAF ou une administration.");
  h.close("section").close("div");
  return h;
}

Html drawProDashboard(const View& v) {
  Html h;
  h.raw(drawNotYetBuilt("Tableau de bord Pro",
                        "Les indicateurs du cabinet et la pré-évaluation rapide du dossier ouvert arrivent bientôt."));
  return h;
}

}  // namespace ombrivel
