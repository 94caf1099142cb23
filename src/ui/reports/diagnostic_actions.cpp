// Actions of the printable dossier diagnostic: shown in place of the section area
// without drawing the page again, so the rest of the frame stays as it is; printed
// through the platform's dialog; copied as plain text; left for the export section.
#include "ui/shell/actions.h"
#include "ui/shell/view.h"
#include "core/clock.h"
#include "reports/dossier_diagnostic.h"
#include "ui/reports/dossier_diagnostic_screen.h"

namespace ombrivel {
namespace {

DossierDiagnostic diagnosticOf(const AppState& s) {
  std::optional<std::string> scenario;
  if (s.demoMode) scenario = s.demoScenario;
  return buildDossierDiagnostic(*s.vault, scenario, now());
}

void showDossierDiagnostic(App& app, const Json&) {
  const AppState& s = app.state();
  if (!s.vault) return;
  app.replaceElement(kSectionArea, drawSectionArea(drawDossierDiagnostic(diagnosticOf(s))).str());
  app.focusSection();  // the report's title, not the page's body the button left
}

void copyDossierDiagnosticText(App& app, const Json&) {
  const AppState& s = app.state();
  if (!s.vault) return;
  if (!app.ui().writeClipboard(dossierDiagnosticText(diagnosticOf(s)))) {
    app.reportError("Copie impossible : le presse-papiers n'est pas disponible.");
    return;
  }
  app.ui().alert("Export copié dans le presse-papiers.");
}

void closeDossierDiagnostic(App& app, const Json&) { app.switchSection("export"); }

}  // namespace

void registerDossierDiagnosticActions(ActionTable& t) {
  t["showDossierDiagnostic"] = showDossierDiagnostic;
  t["copyDossierDiagnosticText"] = copyDossierDiagnosticText;
  t["closeDossierDiagnostic"] = closeDossierDiagnostic;
}

}  // namespace ombrivel
