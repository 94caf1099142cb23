// The public section "diagnostic": a check of the installation that reads no document,
// for a presentation or a support request.
#include "ui/reports/report_screens.h"

namespace ombrivel {

Html drawDiagnosticScreen(const View& v) {
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("p", "Diagnostic local", {{"class", "eyebrow"}});
  h.el("h2", "Vérifier la démo avant présentation");
  h.el("p",
       "Ce contrôle vérifie les ressources locales utiles sans lire de document utilisateur et sans envoyer de donnée "
       "sensible.");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Lancer le diagnostic", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "runLocalDiagnostic"}});
  h.el("button", "Copier le rapport", {{"type", "button"}, {"class", "btn"}, {"data-action", "copyLocalDiagnostic"}});
  h.close("div");
  h.el("p",
       "Le rapport contient uniquement des informations techniques : version, mode, coffre, OCR local et état de "
       "sauvegarde.",
       {{"class", "note"}});
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Points vérifiés");
  h.open("ul", {{"class", "check-list"}});
  for (const char* point : {"Ressources OCR françaises locales", "Présence du coffre local chiffré",
                            "Référentiel droits & aides local et packs synchronisés", "Compatibilité Mobile vers Logiciel",
                            "État des mises à jour signées (canal lab)", "Scores dossier, contradictions et évolutions documentaires",
                            "Mode démonstration / données fictives", "Sauvegarde exportable", "Garde-fous confidentialité"})
    h.el("li", point);
  h.close("ul");
  h.close("section");
  h.close("div");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Rapport");
  if (v.state.diagnosticReport.empty())
    h.el("p", "Aucun diagnostic lancé pour le moment.");
  else
    h.el("pre", v.state.diagnosticReport, {{"class", "diagnostic-report"}});
  h.close("section");
  return h;
}

}  // namespace ombrivel
