// Which screen each section draws, and the home screen of the home role.
#include "analysis/dossier_screens.h"
#include "app/screens.h"
#include "demo/demo_mode.h"
#include "app/guidance_screens.h"
#include "app/sections.h"
#include "core/version.h"
#include "knowledge/pack_library_screen.h"
#include "mobile/mobile_screen.h"
#include "practitioner/certificate_screens.h"
#include "reports/report_screens.h"
#include "reports/dossier_diagnostic_screen.h"
#include "rights/decision_screen.h"
#include "updates/updates_screen.h"

namespace ombrivel {

// Tries the sections that draw without a vault first, then the ones that need one. The split
// matches isPublicSection in sections.cpp: a section that changes sides has to move in both
// places.
Html drawSection(const View& v, const std::string& requested) {
  const bool open = v.state.hasVault();
  // An empty text means home, and `reference` arrives here as rights.
  const std::optional<Section> known = sectionFromText(requested.empty() ? "home" : requested);
  // Unknown text is no error: it gets the home screen, or the vault panel when nothing is open.
  if (!known) return open ? drawHomeScreen(v) : drawVaultPanel(v);
  const Section section = *known;
  switch (section) {
    // The role counts only once a vault is open.
    case Section::home: return open ? (v.pro() ? drawProDashboard(v) : drawHomeScreen(v)) : drawVaultPanel(v);
    case Section::help: return drawHelpScreen(v);
    case Section::settings: return drawSettingsScreen(v);
    case Section::rights: return drawRightsScreen(v);
    case Section::demo: return drawDemoScreen(v);
    case Section::mobile: return drawMobileScreen(v);
    case Section::certificate: return drawCertificateScreen(v);
    case Section::diagnostic: return drawDiagnosticScreen(v);
    case Section::privacy: return drawPrivacyScreen(v);
    case Section::limits: return drawLimitsScreen(v);
    case Section::guide: return drawGuideScreen(v);
    case Section::about: return drawAboutScreen(v);
    case Section::checklist: return drawChecklistScreen(v);
    case Section::updates: return drawUpdatesScreen(v);
    // Lets the vault-bound sections through to the second switch. It also silences compiler
    // warnings about a missing case, so a new Section has to be added here by hand.
    default: break;
  }
  // The sections below read the dossier; with no vault open they fall back to home.
  if (open) {
    switch (section) {
      case Section::vault: return drawVaultScreen(v);
      case Section::import: return drawImportScreen(v);
      case Section::dossier: return drawDossierScreen(v);
      case Section::summary: return drawSummaryScreen(v);
      case Section::alerts: return drawAlertsScreen(v);
      case Section::lost: return drawLostScreen(v);
      case Section::timeline: return drawTimelineScreen(v);
      case Section::decision: return drawDecisionScreen(v);
      case Section::exports: return drawExportScreen(v);
      default: break;
    }
  }
  // Reached, for example, by `export` with the vault closed: the first switch breaks, the second
  // is skipped and the vault panel is drawn.
  return open ? drawHomeScreen(v) : drawVaultPanel(v);
}

}  // namespace ombrivel
