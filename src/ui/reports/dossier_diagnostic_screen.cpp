// Markup of the printable dossier diagnostic. The boxes are laid out as they come:
// paragraphs, the list (or its empty text), then the closing lines. The print style
// keeps each box on one page and hides what is marked `no-print`.
#include "ui/reports/dossier_diagnostic_screen.h"

namespace ombrivel {
namespace {

void lineBody(Html& h, const DiagnosticLine& l) {
  if (!l.lead.empty()) {
    h.el("strong", l.lead);
    if (!l.text.empty()) h.text(" ");
  }
  h.text(l.text);
  if (!l.list.empty()) {
    h.open("ul");
    for (const std::string& entry : l.list) h.el("li", entry);
    h.close("ul");
  }
}

void paragraph(Html& h, const DiagnosticLine& l) {
  if (l.lead.empty())
    h.open("p");
  else
    h.open("p", {{"class", "notice"}});
  lineBody(h, l);
  h.close("p");
}

void annex(Html& h, const std::string& rawText) {
  // Folded: the raw reading is often garbled and only serves to check the original.
  h.open("details", {{"class", "report-annex"}});
  h.el("summary", "Voir le texte OCR brut à vérifier (peut contenir des erreurs)");
  h.el("p", "Texte lu automatiquement : comparez-le au document original avant de vous y fier.",
       {{"class", "notice"}});
  h.el("pre", rawText, {{"class", "ocr-excerpt"}});
  h.close("details");
}

void itemList(Html& h, const std::vector<DiagnosticItem>& items) {
  h.open("ul", {{"class", "report-list"}});
  for (const DiagnosticItem& it : items) {
    h.open("li");
    if (it.lines.empty() && !it.annex) {
      h.text(it.text);
    } else {
      h.el("strong", it.text);
      h.open("ul", {{"class", "report-sublist"}});
      for (const DiagnosticLine& l : it.lines) {
        h.open("li");
        lineBody(h, l);
        h.close("li");
      }
      h.close("ul");
      if (it.annex) annex(h, *it.annex);
    }
    h.close("li");
  }
  h.close("ul");
}

void drawBox(Html& h, const DiagnosticBox& b) {
  h.open("section", {{"class", "report-box"}, {"data-box", toString(b.id)}});
  h.el("h2", b.heading);
  for (const DiagnosticLine& p : b.paragraphs) paragraph(h, p);
  if (!b.items.empty())
    itemList(h, b.items);
  else if (!b.emptyText.empty())
    h.el("p", b.emptyText, {{"class", "empty"}});
  for (const DiagnosticLine& c : b.closing) paragraph(h, c);
  h.close("section");
}

}  // namespace

Html drawDossierDiagnostic(const DossierDiagnostic& d) {
  Html h;
  h.open("article", {{"class", "report"}, {"id", "dossier-diagnostic"}, {"aria-label", d.title}});
  h.open("div", {{"class", "report-toolbar no-print"}, {"role", "toolbar"}, {"aria-label", "Diagnostic imprimable"}});
  h.el("button", "Imprimer / enregistrer en PDF",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "printPage"}});
  h.el("button", "Copier le texte",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "copyDossierDiagnosticText"}});
  h.el("button", "Retour", {{"type", "button"}, {"class", "btn btn-ghost"}, {"data-action", "closeDossierDiagnostic"}});
  h.close("div");
  for (const DiagnosticBox& b : d.boxes) drawBox(h, b);
  h.close("article");
  return h;
}

}  // namespace ombrivel
