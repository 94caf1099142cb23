// Which screen each section draws, and the home screen of the home role.
#include <map>

#include "analysis/dossier_screens.h"
#include "app/screens.h"
#include "demo/demo_mode.h"
#include "app/guidance_screens.h"
#include "app/sections.h"
#include "core/version.h"
#include "knowledge/pack_library_screen.h"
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
      {"mobile", {"Mobile ↔ Logiciel", "La réception des paquets du téléphone et l'appairage QR arrivent bientôt."}},
      {"certificate", {"CERFA & Formulaires", "La bibliothèque de formulaires et l'assistant certificat arrivent bientôt."}},
      {"export", {"Export PDF", "Les exports et rapports imprimables arrivent bientôt."}},
      {"diagnostic", {"Diagnostic local", "Le rapport technique sans données sensibles arrive bientôt."}},
      {"updates", {"Mises à jour", "La vérification des mises à jour signées arrive bientôt."}},
  };
  return kPending;
}

}  // namespace

Html drawSection(const View& v, const std::string& requested) {
  std::string section = normalizeSection(requested.empty() ? "home" : requested);
  const bool open = v.state.hasVault();
  if (section == "home") return open ? (v.pro() ? drawProDashboard(v) : drawHomeScreen(v)) : drawVaultPanel(v);
  if (section == "help") return drawHelpScreen(v);
  if (section == "settings") return drawSettingsScreen(v);
  if (section == "vault" && open) return drawVaultScreen(v);
  if (section == "import" && open) return drawImportScreen(v);
  if (section == "rights") return drawRightsScreen(v);
  if (section == "dossier" && open) return drawDossierScreen(v);
  if (section == "summary" && open) return drawSummaryScreen(v);
  if (section == "alerts" && open) return drawAlertsScreen(v);
  if (section == "lost" && open) return drawLostScreen(v);
  if (section == "timeline" && open) return drawTimelineScreen(v);
  if (section == "decision" && open) return drawDecisionScreen(v);
  if (section == "demo") return drawDemoScreen(v);
  if (section == "privacy") return drawPrivacyScreen(v);
  if (section == "limits") return drawLimitsScreen(v);
  if (section == "guide") return drawGuideScreen(v);
  if (section == "about") return drawAboutScreen(v);
  if (section == "checklist") return drawChecklistScreen(v);
  auto it = pendingScreens().find(section);
  if (it != pendingScreens().end()) return drawNotYetBuilt(it->second.title, it->second.what);
  return open ? drawHomeScreen(v) : drawVaultPanel(v);
}

}  // namespace ombrivel
