// Section "export": what the printable diagnostic holds, a reminder that it may carry
// sensitive data, and the two ways out (the diagnostic, the bug report).
#include "ui/reports/dossier_diagnostic_screen.h"

namespace ombrivel {

Html drawExportScreen(const View& v) {
  Html h;
  if (!v.state.hasVault()) return h;
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Export diagnostic dossier");
  h.el("p",
       "L'export génère un diagnostic imprimable : documents lus, contradictions détectées, pièces manquantes, packs "
       "ou droits à vérifier, et avertissements prudents. Vérifiez avant partage : il peut contenir des données "
       "sensibles.");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Générer diagnostic imprimable",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "showDossierDiagnostic"}});
  h.el("button", "Copier rapport bug", {{"type", "button"}, {"class", "btn"}, {"data-action", "copyBugReport"}});
  h.close("div");
  h.close("section");
  return h;
}

}  // namespace ombrivel
