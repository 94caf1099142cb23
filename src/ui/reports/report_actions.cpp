// Actions of the reports that leave the screen: the bug report, the local diagnostic,
// and the printable certificate summary.
#include "ui/shell/actions.h"
#include "ui/shell/view.h"
#include "core/text/text_util.h"
#include "intake/ocr_components.h"
#include "practitioner/certificate_analysis.h"
#include "reports/bug_report.h"
#include "reports/local_diagnostic.h"
#include "ui/practitioner/certificate_screens.h"
#include "ui/reports/report_screens.h"

namespace ombrivel {
namespace {

ReportContext contextOf(App& app) {
  const AppState& s = app.state();
  ReportContext c;
  c.role = s.role;
  c.demoMode = s.demoMode;
  c.presentationMode = s.presentationMode;
  c.vault = s.vault;
  c.vaultStored = app.hasStoredVault();
  c.lastAction = s.lastAction;
  c.lastError = s.lastError;
  c.localQrTransfer = s.localQrTransfer;
  c.updateInfo = s.updateInfo;
  return c;
}

// A clipboard the page cannot write to is said, never passed over in silence.
bool copy(App& app, const std::string& text, const std::string& done) {
  if (!app.ui().writeClipboard(text)) {
    app.reportError("Copie impossible : le presse-papiers n'est pas disponible.");
    return false;
  }
  app.ui().alert(done);
  return true;
}

void copyBugReport(App& app, const Json&) { copy(app, bugReport(contextOf(app), now()), "Rapport bug copié."); }

void buildLocalDiagnostic(App& app) {
  app.state().diagnosticReport = localDiagnosticReport(contextOf(app), checkOcrComponents(), now());
  app.state().lastAction = "Diagnostic local exécuté";
}

void runLocalDiagnostic(App& app, const Json&) {
  buildLocalDiagnostic(app);
  app.switchSection("diagnostic");
}

void copyLocalDiagnostic(App& app, const Json&) {
  if (app.state().diagnosticReport.empty()) runLocalDiagnostic(app, Json::object());
  copy(app, app.state().diagnosticReport, "Rapport diagnostic copié.");
}

void showCertificatePrintPreview(App& app, const Json& args) {
  auto text = takeCertificateWorkingText(
      app, args, "Ouvrez un coffre ou chargez une démonstration avant de préparer le PDF certificat.");
  if (!text) return;
  AppState& s = app.state();
  app.replaceElement(kSectionArea,
                     drawSectionArea(drawCertificatePrintPreview(*s.vault, *text, s.demoMode ? s.demoScenario : "", now())).str());
  s.lastAction = "Résumé certificat médical préparé pour impression";
}

void copyCertificatePrintText(App& app, const Json&) {
  copy(app, app.state().certificateDraftText, "Texte du résumé certificat copié.");
}

void printPage(App& app, const Json&) { app.addEffect(Json{{"type", "print"}}); }

}  // namespace

void registerReportActions(ActionTable& t) {
  t["copyBugReport"] = copyBugReport;
  t["runLocalDiagnostic"] = runLocalDiagnostic;
  t["copyLocalDiagnostic"] = copyLocalDiagnostic;
  t["showCertificatePrintPreview"] = showCertificatePrintPreview;
  t["copyCertificatePrintText"] = copyCertificatePrintText;
  t["printPage"] = printPage;
}

}  // namespace ombrivel
