// The one table of the page's sections. Adding a section is a row here and its own
// files: the frame, the navigation, the locked panel and the dispatcher read this table.
#include "ui/analysis/dossier_screens.h"
#include "ui/demo/demo_mode.h"
#include "ui/frame/interface.h"
#include "ui/guidance/guidance_screens.h"
#include "ui/intake/import_screen.h"
#include "ui/knowledge/pack_library_screen.h"
#include "ui/mobile/mobile_screen.h"
#include "ui/practitioner/certificate_screens.h"
#include "ui/reports/dossier_diagnostic_screen.h"
#include "ui/reports/report_screens.h"
#include "ui/rights/appeal_deadlines.h"
#include "ui/rights/decision_screen.h"
#include "ui/updates/updates_screen.h"
#include "ui/vault/vault_screens.h"

namespace ombrivel {

namespace {

// 24×24 line drawings of the navigation, stroke in the current text colour; a row
// without one (home among them) shows the shell's house.
namespace icon {
// Holds one row per section, tying an id to its labels, vault flag, drawing function, action
// registrar, titles and icon. drawSection finds a row by id and calls its drawing function, while
// ombrivelInterface walks the same rows to collect their actions. The icons are SVG fragments
// without an svg element of their own, and their attributes use single quotes so that the C++
// strings need no escapes. In the paths, capital letters give absolute positions and small ones
// give offsets.
constexpr const char* kDossier = "<path d='M3 6h7l2 2h9v11H3z'/><path d='M7 12h10'/><path d='M7 15h7'/>";
// The short strokes are symmetric about (12,12): the straight ones run from 3 to 7 and from 17 to
// 21, the diagonal ones from 5.6 to 8.4 and from 15.6 to 18.4.
constexpr const char* kAlerts = "<circle cx='12' cy='12' r='2'/><path d='M12 3v4M12 17v4M3 12h4M17 12h4M5.6 5.6l2.8 2.8M15.6 15.6l2.8 2.8M5.6 18.4l2.8-2.8M15.6 8.4l2.8-2.8'/>";
// The folded corner must follow the outline: the page edge cuts from (14,3) to (18,7), and the
// fold joins the same two points through (14,7).
constexpr const char* kCertificate = "<path d='M6 3h8l4 4v14H6z'/><path d='M14 3v4h4'/><path d='M12 11v6M9 14h6'/>";
constexpr const char* kDecision = "<path d='M6 3h12v18H6z'/><path d='M9 8h6M9 12h6M9 16h6'/>";
constexpr const char* kSummary = "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M8 12l3 3 5-6'/>";
// The pans hang from the ends of the beam at x 5 and 19; the left one goes from (5,7) to (2,13)
// and (8,13).
constexpr const char* kRights = "<path d='M12 4v16M7 20h10M5 7h14'/><path d='M5 7l-3 6h6zM19 7l-3 6h6z'/>";
constexpr const char* kTimeline = "<path d='M12 3v18'/><circle cx='12' cy='7' r='1.5'/><circle cx='12' cy='12' r='1.5'/><circle cx='12' cy='17' r='1.5'/><path d='M14 7h4M6 12h4M14 17h4'/>";
// The shaft ends at y 4 + 11 = 15, exactly where the arrow head has its tip, (12,15). Moving one
// means moving the other.
constexpr const char* kExport = "<path d='M12 4v11'/><path d='M7 10l5 5 5-5'/><path d='M4 20h16'/>";
// The mirror of the export arrow: the tip is at (12,9), where the shaft ends, and the bar is at
// the top.
constexpr const char* kImport = "<path d='M4 4h16'/><path d='M12 20V9'/><path d='M7 14l5-5 5 5'/>";
constexpr const char* kMobile = "<rect x='7' y='2' width='10' height='20' rx='2'/><path d='M11 18h2'/>";
// The shackle rises from (8,11) to y 7, turns in a half circle of radius 4 to (16,7) and comes
// down to y 11, the top edge of the body.
constexpr const char* kVault = "<rect x='5' y='11' width='14' height='10' rx='2'/><path d='M8 11V7a4 4 0 0 1 8 0v4'/>";
// The last stroke is only 0.01 long, so it shows as a dot only with round or square line caps.
constexpr const char* kLost = "<circle cx='12' cy='12' r='9'/><path d='M9.5 9a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7v.5'/><path d='M12 17h.01'/>";
constexpr const char* kHelp = "<circle cx='12' cy='12' r='3'/><path d='M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1'/>";
}  // namespace icon

// These two names make the fourth column readable. In the table, each row marked kNeedsVault has a
// locked title and each kPublic row has nullptr there; a new row should keep to this.
constexpr bool kPublic = false;
constexpr bool kNeedsVault = true;

}  // namespace

// A registrar belongs on one row only: ombrivelInterface runs each one it finds, whatever the
// row's labels or vault flag, and addActions throws when a name comes twice. For labels, "alerts"
// is listed for the professional role alone, "import" for the home role alone, "rights" for both
// and "summary" for neither.
const SectionTable& sectionTable() {
  // The order is the navigation's, for both roles; a section a role does not list has
  // no label in it. Sections without a label are reached from buttons inside screens.
  static const SectionTable kTable = {
      // id, home label, pro label, vault, screen, actions, locked title, pro title, pro subtitle, icon
      {"home", "Accueil", "Accueil", kPublic, drawHomeSection, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"import", "Importer", nullptr, kNeedsVault, drawImportScreen, registerImportActions,
       "Importer des documents", "Importer un dossier",
       "Ajouter PDF, images et courriers au coffre local pour analyse prudente.", icon::kImport},
      {"mobile", "Mobile ↔ Logiciel", nullptr, kPublic, drawMobileScreen, registerMobileActions, nullptr, nullptr,
       nullptr, icon::kMobile},
      {"vault", "Coffre local", nullptr, kNeedsVault, drawVaultScreen, registerVaultActions, "Coffre local", nullptr,
       nullptr, icon::kVault},
      {"dossier", "Dossier intelligent", "Dossiers", kNeedsVault, drawDossierScreen, nullptr, "Dossier intelligent",
       "Dossiers", "Synthèse, score, pièces à renforcer et lecture documentaire.", icon::kDossier},
      {"alerts", nullptr, "Analyse IA", kNeedsVault, drawAlertsScreen, nullptr, "Alertes IA", "Analyse IA",
       "Priorités, alertes et points de vigilance détectés localement.", icon::kAlerts},
      {"certificate", nullptr, "CERFA & Formulaires", kPublic, drawCertificateScreen, registerCertificateActions,
       nullptr, "CERFA & Formulaires", "Bibliothèque métier et cas phare certificat médical MDPH.",
       icon::kCertificate},
      {"decision", nullptr, "Décisions & recours", kNeedsVault, drawDecisionScreen, registerAppealDeadlineActions,
       "Analyse décision MDPH",
       "Décisions & recours", "Lecture prudente des accords, refus, motifs et délais à vérifier.", icon::kDecision},
      {"rights", "Référentiel droits & aides", "Référentiel droits & aides", kPublic, drawRightsScreen,
       registerRightsActions, nullptr, "Référentiel droits & aides",
       "Recherche locale dans les packs Ombrivel, sans promesse de droit.", icon::kRights},
      {"lost", "Je suis perdu", nullptr, kNeedsVault, drawLostScreen, nullptr, "Je suis perdu administrativement",
       nullptr, nullptr, icon::kLost},
      {"export", "Exporter", "Exports", kNeedsVault, drawExportScreen, registerDossierDiagnosticActions, "Export PDF",
       "Exports", "Synthèses et PDF professionnels à relire avant partage.", icon::kExport},
      {"summary", nullptr, nullptr, kNeedsVault, drawSummaryScreen, nullptr, "Solidité du dossier", nullptr, nullptr,
       icon::kSummary},
      {"timeline", nullptr, nullptr, kNeedsVault, drawTimelineScreen, nullptr, "Timeline intelligente", nullptr,
       nullptr, icon::kTimeline},
      {"demo", nullptr, nullptr, kPublic, drawDemoScreen, registerDemoActions, nullptr, nullptr, nullptr, nullptr},
      {"privacy", nullptr, nullptr, kPublic, drawPrivacyScreen, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"limits", nullptr, nullptr, kPublic, drawLimitsScreen, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"guide", nullptr, nullptr, kPublic, drawGuideScreen, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"about", nullptr, nullptr, kPublic, drawAboutScreen, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"checklist", nullptr, nullptr, kPublic, drawChecklistScreen, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"diagnostic", nullptr, nullptr, kPublic, drawDiagnosticScreen, registerReportActions, nullptr, nullptr, nullptr,
       nullptr},
      {"updates", nullptr, nullptr, kPublic, drawUpdatesScreen, registerUpdateActions, nullptr, nullptr, nullptr,
       nullptr},
      {"settings", nullptr, nullptr, kPublic, drawSettingsScreen, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"help", nullptr, nullptr, kPublic, drawHelpScreen, nullptr, nullptr, nullptr, nullptr, icon::kHelp},
  };
  // The table is built on the first call and lives until the program ends, so callers may keep the
  // reference and pointers to its rows.
  return kTable;
}

}  // namespace ombrivel
