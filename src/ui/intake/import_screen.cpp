// The import section: the drop zone, the phone-packet box and the last import report.
#include <algorithm>

#include "ui/intake/import_screen.h"
#include "core/french_date.h"

namespace ombrivel {
namespace {

// Draws one panel from the first stored report, or a single sentence when there is none. The vault
// is dereferenced without a test, so callers need an open vault.
Html drawLastImport(const View& v) {
  Html h;
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "last-import-title"}});
  h.el("h2", "Dernier import", {{"id", "last-import-title"}});
  const Vault& vault = *v.state.vault;
  // A missing report list and an empty one mean the same to the reader. The presence test comes
  // first because empty() needs a list to look at.
  if (!vault.importReports || vault.importReports->empty()) {
    h.el("p", "Aucun import analysé dans ce coffre pour le moment.", {{"class", "empty"}});
    return h.close("section");
  }
  // Just the front entry is drawn, so the heading holds as long as new reports are put at the
  // start of the list.
  const ImportReport& r = vault.importReports->front();
  h.el("p", frenchDateTime(r.importedAt) + " - " + std::to_string(r.importedCount) + " fichier(s) ajouté(s), " +
                std::to_string(r.rejectedCount) + " refusé(s).");
  // Refused files count as alerts but not as documents to reread, since they were not added. With
  // 2 refused, 1 partial, 1 failed and 0 unsupported, toReview is 2 and alerts is 4.
  int toReview = r.ocrPartial + r.ocrFailed + r.ocrUnsupported;
  int alerts = r.rejectedCount + r.ocrPartial + r.ocrFailed + r.ocrUnsupported;
  h.open("p", {{"class", "pills"}});
  h.el("span", "OCR OK : " + std::to_string(r.ocrSuccess), {{"class", "pill green"}});
  h.text(" ");
  h.el("span", "À relire : " + std::to_string(toReview), {{"class", "pill orange"}});
  h.text(" ");
  // This pill turns green at zero, whereas the one for rereading stays orange whatever its number.
  h.el("span", "Alertes : " + std::to_string(alerts), {{"class", alerts > 0 ? "pill orange" : "pill green"}});
  h.close("p");
  if (!r.importedFiles.empty()) {
    h.el("h3", "Fichiers ajoutés");
    h.open("ul", {{"class", "check-list"}});
    // At most five names are listed, with no mention of the others; the full count is in the
    // sentence above. The explicit size_t is needed because std::min cannot deduce one type from
    // an int and a size.
    for (size_t i = 0; i < std::min<size_t>(5, r.importedFiles.size()); ++i) h.el("li", r.importedFiles[i]);
    h.close("ul");
  }
  // This heading is drawn even without a rejection, unlike the one for added files, so that the
  // absence of problems is stated outright.
  h.el("h3", "Fichiers non importés");
  if (r.issues.empty()) {
    h.el("p", "Aucun rejet sur ce dernier import.", {{"class", "empty"}});
  } else {
    h.open("ul", {{"class", "check-list"}});
    // Stops after six issues, while the refused count shown above is not cut.
    for (size_t i = 0; i < std::min<size_t>(6, r.issues.size()); ++i)
      h.el("li", r.issues[i].fileName + " : " + r.issues[i].reason);
    h.close("ul");
  }
  return h.close("section");
}

}  // namespace

// Puts the drop zone and the phone box side by side, with the last report below them across the
// full width. It needs an open vault because of that report.
Html drawImportScreen(const View& v) {
  Html h;
  h.open("div", {{"class", "grid two-one"}});
  h.open("section", {{"class", "panel"}, {"aria-labelledby", "import-title"}});
  h.el("h2", "Importer des documents", {{"id", "import-title"}});
  h.el("p", "Glissez vos fichiers ici ou choisissez-les. Analyse locale prototype : aucun envoi serveur.");
  // A plain div is not reachable by keyboard, hence the button role and the tabindex. data-drop
  // here and data-files on the input name the same action, so dropping and choosing files lead to
  // one import.
  h.open("div", {{"class", "drop-zone"},
                 {"role", "button"},
                 {"tabindex", "0"},
                 {"aria-label", "Importer des fichiers par glisser-déposer ou sélection"},
                 {"data-drop", "importFiles"}});
  h.el("strong", "Déposer PDF, images ou documents");
  h.el("span", "PDF, PNG, JPG, WEBP, TXT ou MD — 25 Mo maximum par fichier");
  // The file input is hidden and taken out of the tab order, which leaves the drop zone as the
  // single stop for keyboards and screen readers.
  h.open("input", {{"type", "file"}, {"multiple", "multiple"}, {"hidden", "hidden"}, {"tabindex", "-1"},
                   {"aria-hidden", "true"}, {"data-files", "importFiles"}});
  h.close("div");
  h.el("p",
       "Lecture locale : PDF texte, TXT/MD, OCR française des images et des PDF scannés (pages remises à "
       "l'endroit). Un texte lu par OCR reste à vérifier avant conclusion.",
       {{"class", "note"}});
  if (v.state.importRunning) {
    // The line names the page being read ("Page 3/12 · courrier.pdf"); the import stops at
    // the next page and keeps nothing when asked to.
    h.open("div", {{"class", "import-progress"}, {"role", "status"}, {"aria-live", "polite"}});
    // lastAction is shared by many actions, so it is shown as progress only inside the
    // importRunning branch. The polite live region around it lets screen readers announce each new
    // line without cutting speech short.
    h.el("p", v.state.lastAction, {{"id", "import-progress-line"}});
    h.el("button", "Annuler l'import", {{"type", "button"}, {"class", "btn"}, {"data-cancel-import", "1"}});
    h.close("div");
  }
  h.close("section");
  h.open("aside", {{"class", "panel"}});
  h.el("h3", "Paquet mobile Ombrivel");
  h.el("p",
       "Importer les notes, dictées, alertes de cohérence et éléments de réalité fonctionnelle saisis sur "
       "téléphone.");
  h.el("button", "Recevoir depuis mon téléphone", {{"type", "button"}, {"class", "btn"}, {"data-section", "mobile"}});
  h.el("p", "Pas d’inquiétude : vos données restent locales. Aucun envoi vers nos serveurs.", {{"class", "note"}});
  h.close("aside");
  h.close("div");
  // The report is already finished markup; passing it as text would show its tags instead of
  // drawing them.
  h.raw(drawLastImport(v));
  return h;
}

}  // namespace ombrivel
