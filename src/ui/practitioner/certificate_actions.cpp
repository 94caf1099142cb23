// Actions of the section "CERFA & Formulaires": search and selection in the forms
// library, the live coherence check while the person types, and the working text of
// the certificate assistant (reset, copy, text file).
#include <algorithm>

#include "ui/shell/actions.h"
#include "core/clock.h"
#include "core/text/text_util.h"
#include "exports/downloads.h"
#include "practitioner/cerfa.h"
#include "practitioner/certificate_analysis.h"
#include "ui/practitioner/certificate_screens.h"
#include "practitioner/coherence.h"
#include "practitioner/coherence_contract.h"
#include "reports/certificate_template.h"

namespace ombrivel {

namespace {

void scrollTo(App& app, const char* target) { app.addEffect(Json{{"type", "scroll"}, {"target", target}}); }

void typeFormsQuery(App& app, const Json& args) {
  app.state().formsQuery = jsonText(args, "value");
  app.render();
}

void searchForms(App& app, const Json& args) {
  app.state().formsQuery = jsonText(args, "query");
  app.render();
}

// The focus goes down to the list the search filtered (focus brings it into view).
void showFormResults(App& app, const Json&) {
  app.addEffect(Json{{"type", "focus"}, {"target", kFormResults}});
}

void selectCerfaForm(App& app, const Json& args) {
  const std::string id = jsonText(args, "form");
  app.state().selectedCerfaFormId = id.empty() ? "mdph-certificat-medical" : id;
  app.render();
  scrollTo(app, jsonText(args, "scroll") == "assistant" ? kCertificateAssistantAnchor : kSelectedFormPanel);
}

void showCertificateAssistant(App& app, const Json&) { scrollTo(app, kCertificateAssistantAnchor); }

// From another section: show the library, then bring the assistant into view.
void openCertificateAssistant(App& app, const Json&) {
  app.switchSection("certificate");
  scrollTo(app, kCertificateAssistantAnchor);
}

// Only the result area is redrawn: the text area keeps its focus and caret, and the
// documents' side of the check is read once per vault revision. With no vault open nothing is compared while typing.
void typeLiveCoherence(App& app, const Json& args) {
  AppState& s = app.state();
  s.liveCoherenceDraft = jsonText(args, "value");
  if (!s.vault) return;
  const auto& sources = derivedOf(s, "coherenceSources", [&] { return readCoherenceSources(*s.vault); });
  app.replaceElement("live-coherence-result",
                     drawLiveCoherenceResult(evaluateCoherence(s.liveCoherenceDraft, *sources)).str());
}

void noteCoherenceAction(App& app, const Json& args) {
  const std::string label = jsonText(args, "label");
  const auto& labels = coherenceActionLabels();
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) return;
  // Beside the finding whose button was pressed; the line under all findings otherwise.
  const std::string feedback = jsonText(args, "feedback");
  const bool beside = feedback.rfind("coherence-feedback-", 0) == 0 && feedback.size() <= 24 &&
                      feedback.find_first_not_of("0123456789", 19) == std::string::npos && feedback.size() > 19;
  app.setElementText(beside ? feedback : "live-coherence-action-feedback",
                     label + " noté pour la relecture. Aucun document n'est modifié automatiquement.");
  if (beside) app.addEffect(Json{{"type", "scroll"}, {"target", feedback}, {"block", "nearest"}});
  app.state().lastAction = "Cohérence live : " + label;
}

void typeCertificateDraft(App& app, const Json& args) { app.state().certificateDraftText = jsonText(args, "value"); }

void resetCertificateDraft(App& app, const Json&) {
  app.state().certificateDraftText.clear();
  app.switchSection("certificate");
  scrollTo(app, kCertificateAssistantAnchor);
}

void copyCertificateTemplate(App& app, const Json& args) {
  auto text = takeCertificateWorkingText(app, args, "Ouvrez un coffre ou chargez une démonstration avant de copier la trame certificat.");
  if (!text) return;
  if (!app.ui().writeClipboard(*text)) {
    app.reportError("Copie impossible : le presse-papiers n'est pas disponible.");
    return;
  }
  app.state().lastAction = "Trame certificat médical éditée copiée";
  app.ui().alert(
      "Trame certificat médical copiée. À vérifier, corriger et valider par le professionnel avant tout report "
      "officiel.");
}

void exportCertificateTemplate(App& app, const Json& args) {
  auto text = takeCertificateWorkingText(app, args, "Ouvrez un coffre ou chargez une démonstration avant d'exporter la trame certificat.");
  if (!text) return;
  AppState& s = app.state();
  offerDownload(app, downloadText(certificateTemplateFileName(s.demoMode ? s.demoScenario : "", now()), *text));
  s.lastAction = "Trame certificat médical éditée exportée";
  app.render();
}

}  // namespace

std::optional<std::string> takeCertificateWorkingText(App& app, const Json& args, const char* refusal) {
  AppState& s = app.state();
  if (!s.vault) {
    app.ui().alert(refusal);
    return std::nullopt;
  }
  std::string text = jsonText(args, "text");
  if (text.empty()) text = s.certificateDraftText;
  if (text.empty())
    text = derivedOf(s, "certificateAnalysis", [&] { return analyseCertificate(*s.vault); }).summaryExport;
  s.certificateDraftText = trimJs(text);
  return s.certificateDraftText;
}

void registerCertificateActions(ActionTable& t) {
  t["input:formsQuery"] = typeFormsQuery;
  t["searchForms"] = searchForms;
  t["showFormResults"] = showFormResults;
  t["selectCerfaForm"] = selectCerfaForm;
  t["showCertificateAssistant"] = showCertificateAssistant;
  t["openCertificateAssistant"] = openCertificateAssistant;
  t["input:liveCoherenceDraft"] = typeLiveCoherence;
  t["noteCoherenceAction"] = noteCoherenceAction;
  t["input:certificateDraftText"] = typeCertificateDraft;
  t["resetCertificateDraft"] = resetCertificateDraft;
  t["copyCertificateTemplate"] = copyCertificateTemplate;
  t["exportCertificateTemplate"] = exportCertificateTemplate;
}

}  // namespace ombrivel
