/*
 * Fills a single action table by passing it through the register functions in turn, and turns a
 * file to keep into an effect queued on the App.
 */
#include "app/actions.h"

#include "exports/downloads.h"

namespace ombrivel {

ActionTable allActions() {
  ActionTable t;
  registerRoleActions(t);
  registerVaultActions(t);
  registerNavigationActions(t);
  registerImportActions(t);
  registerRightsActions(t);
  registerDemoActions(t);
  registerMobileActions(t);
  registerCertificateActions(t);
  registerReportActions(t);
  registerDossierDiagnosticActions(t);
  registerUpdateActions(t);
  return t;
}

void offerDownload(App& app, const Download& d) {
  // The "type" value tells this effect apart from others; the remaining keys carry the file
  // itself.
  app.addEffect(Json{{"type", "download"}, {"fileName", d.fileName}, {"mediaType", d.mediaType}, {"content", d.content}});
}

void registerNavigationActions(ActionTable& t) {
}

}  // namespace ombrivel
