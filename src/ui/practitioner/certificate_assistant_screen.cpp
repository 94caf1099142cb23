// The certificate assistant's twelve blocks, from one analysis of the dossier per
// drawing, and the live coherence panel. Every figure and word shown comes from the
// engines; this file only lays them out.
#include <cmath>
#include <cstdio>

#include "practitioner/certificate_analysis.h"
#include "ui/practitioner/certificate_screens.h"
#include "practitioner/coherence.h"
#include "ui/shell/long_list.h"

namespace ombrivel {
namespace {

// Builds the assistant's page as HTML: small functions each append one block to a shared Html
// builder, and drawCertificateAssistant calls them in page order. One CertificateAnalysis,
// obtained through the view under the key "certificateAnalysis", feeds the score, the sections,
// the checks, the documents and the default working text. The live panel works apart from it: it
// evaluates the saved draft against the vault and hands the verdict to drawLiveCoherenceResult,
// which the typing action also calls to replace that one element. The ids, data-action and
// data-field names written here must match those the action handlers use.
void panelHead(Html& h, const std::string& eyebrow, const std::string& title, const std::string& badge = "",
               const std::string& badgeClass = "pill blue") {
  h.open("div", {{"class", "panel-head"}});
  h.open("div").el("p", eyebrow, {{"class", "eyebrow"}}).el("h2", title).close("div");
  // An empty badge leaves the pill out altogether, so a caller with nothing to show passes no
  // badge and gets no hollow coloured shape.
  if (!badge.empty()) h.el("span", badge, {{"class", badgeClass}});
  h.close("div");
}

// An empty vector still gives an empty list element. Callers that need a sentence for the empty
// case must write it themselves, as checksAndAlerts does for its alerts.
void list(Html& h, const std::vector<std::string>& items, const std::string& cls = "check-list") {
  h.open("ul", {{"class", cls}});
  for (const std::string& item : items) h.el("li", item);
  h.close("ul");
}

// Neutral leaves the switch and shares the final return, which also serves a value outside the
// enumeration. With no default label, a compiler that checks enum switches can point here when a
// level is added.
std::string levelClass(CertificateLevel level) {
  switch (level) {
    case CertificateLevel::ok: return "level-ok";
    case CertificateLevel::warning: return "level-warning";
    case CertificateLevel::danger: return "level-danger";
    case CertificateLevel::neutral: break;
  }
  return "level-neutral";
}

// Missing is the case that leaves the switch, so the fallback here is the red class, where
// levelClass falls back to the neutral one. A status added without its own case would be drawn as
// missing.
std::string checkClass(CertificateCheckStatus status) {
  switch (status) {
    case CertificateCheckStatus::ok: return "level-ok";
    case CertificateCheckStatus::warning: return "level-warning";
    case CertificateCheckStatus::missing: break;
  }
  return "level-danger";
}

// The fallback is the green class: a level added to CoherenceLevel needs its own case here, or it
// would be drawn as coherent.
std::string coherenceClass(CoherenceLevel level) {
  switch (level) {
    case CoherenceLevel::strong_contradiction: return "level-danger";
    case CoherenceLevel::light_divergence: return "level-warning";
    case CoherenceLevel::coherent: break;
  }
  return "level-ok";
}

// Same three-way choice as coherenceClass, but for the pill in the panel head. Change the two
// together, because livePanel shows both colours for the same verdict.
std::string coherencePill(CoherenceLevel level) {
  switch (level) {
    case CoherenceLevel::strong_contradiction: return "pill red";
    case CoherenceLevel::light_divergence: return "pill orange";
    case CoherenceLevel::coherent: break;
  }
  return "pill green";
}

// A ring whose drawn arc is the score's share of the circle; the figure is also text.
Html scoreRing(int score) {
  // Must stay equal to the "52" written as the r attribute of both circles below; otherwise the
  // dash lengths would no longer fit the circle that is drawn.
  constexpr double kRadius = 52;
  const double circumference = 2 * M_PI * kRadius;
  char dash[64];
  // The first number is the length of the drawn dash, the second the gap after it. The
  // circumference is about 326.73, so a score of 75 gives "245.04 326.73". A gap as long as the
  // whole circle leaves no room for a second dash to begin.
  std::snprintf(dash, sizeof dash, "%.2f %.2f", circumference * score / 100.0, circumference);
  Html h;
  // The img role with its label lets a screen reader announce one sentence in place of the
  // separate pieces of the drawing.
  h.open("svg", {{"class", "score-ring"}, {"viewBox", "0 0 120 120"}, {"width", "120"}, {"height", "120"},
                 {"role", "img"}, {"aria-label", "Score " + std::to_string(score) + " sur 100"}});
  // The full grey track comes first because SVG paints in document order: the arc that follows has
  // to lie on top of it.
  h.open("circle", {{"cx", "60"}, {"cy", "60"}, {"r", "52"}, {"class", "ring-track"}, {"fill", "none"},
                    {"stroke-width", "12"}})
      .close("circle");
  // An SVG circle's stroke starts at three o'clock. Turning it by -90 degrees around the centre
  // (60, 60) makes the arc start at the top and grow clockwise.
  h.open("circle", {{"cx", "60"}, {"cy", "60"}, {"r", "52"}, {"class", "ring-fill"}, {"fill", "none"},
                    {"stroke-width", "12"}, {"stroke-dasharray", dash}, {"stroke-linecap", "round"},
                    {"transform", "rotate(-90 60 60)"}})
      .close("circle");
  h.el("text", std::to_string(score), {{"x", "60"}, {"y", "62"}, {"text-anchor", "middle"}, {"class", "ring-score"}});
  h.el("text", "/100", {{"x", "60"}, {"y", "82"}, {"text-anchor", "middle"}, {"class", "ring-total"}});
  h.close("svg");
  return h;
}

void safetyBanner(Html& h) {
  h.open("section", {{"class", "panel notice-panel level-warning"}, {"role", "note"}});
  h.el("strong", "Validation médicale obligatoire");
  h.el("p", certificateDisclaimer());
  h.close("section");
}

// The grade is passed in by the caller, which computes it from the same a.score that is drawn
// here. Ring, written figure and verdict therefore agree as long as the caller keeps that pairing.
void heroBlock(Html& h, const CertificateAnalysis& a, const CertificateGrade& grade) {
  h.open("section", {{"class", "panel certificate-hero"}});
  h.open("div");
  h.el("p", "Assistant certificat médical", {{"class", "eyebrow"}});
  h.el("h2", "Qualité du certificat médical");
  h.el("p",
       "Ombrivel Pro vérifie si le certificat contient assez d'éléments fonctionnels pour aider un lecteur MDPH, CPAM "
       "ou professionnel à comprendre la situation.");
  h.close("div");
  // scoreRing returns finished markup, so it goes in through raw and not as the text of an
  // element.
  h.raw(scoreRing(a.score));
  h.open("div", {{"class", "alert-item " + levelClass(grade.level)}});
  h.el("strong", std::to_string(a.score) + "/100 — " + grade.label, {{"class", "certificate-verdict"}});
  h.el("p", grade.detail);
  h.close("div");
  h.el("p",
       "Score explicable, non médical et non décisionnel. Il sert uniquement à repérer les zones trop vagues avant "
       "relecture humaine.",
       {{"class", "note"}});
  h.close("section");
}

// Takes no analysis and no vault: the points are the same whatever dossier is open.
void doctorFeedback(Html& h) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Retour médecin terrain", "Chronologie et cases A / B / C", "intégré au module CERFA");
  list(h, doctorFeedbackPoints());
  h.el("p",
       "Ces points aident à préparer la consultation et la relecture du CERFA. Ils ne remplacent jamais "
       "l'appréciation médicale.",
       {{"class", "note"}});
  h.close("section");
}

// Two panels side by side, both read from the analysis: the signals as chips, the work items as a
// check list. The outer grid must be closed after the second panel, or the blocks that follow
// would land inside it.
void profileAndWork(Html& h, const CertificateAnalysis& a) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Profil patient détecté", "Signaux fonctionnels à relire");
  h.open("ul", {{"class", "chips"}});
  for (const std::string& s : a.profileSignals) h.el("li", s, {{"class", "chip"}});
  h.close("ul");
  h.el("p",
       "Ces signaux proviennent des mots repérés dans les pièces importées. Ils doivent toujours être confirmés avec "
       "le patient et les documents médicaux.",
       {{"class", "note"}});
  h.close("section");
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Dossier pré-structuré", "Éléments à vérifier / compléter avec le patient");
  list(h, a.workItems);
  h.close("section");
  h.close("div");
}

void livePanel(Html& h, const AppState& s, const Vault& vault) {
  // Evaluated against the vault itself on each full drawing. While the person types,
  // typeLiveCoherence evaluates against sources read beforehand, and both ways end in
  // drawLiveCoherenceResult, so the markup is the same.
  const CoherenceVerdict verdict = evaluateCoherence(s.liveCoherenceDraft, vault);
  h.open("section", {{"class", "panel live-coherence"}});
  panelHead(h, "Contrôle de cohérence en temps réel", "Comparer la saisie avec les pièces importées", verdict.label,
            coherencePill(verdict.level));
  h.el("p",
       "Collez une phrase du certificat, du projet de vie ou du formulaire. Ombrivel compare localement avec les "
       "documents lus, peut surligner l'extrait source concerné et signale les écarts sans bloquer le professionnel.",
       {{"class", "note"}});
  h.el("label", "Phrase ou élément en cours de saisie", {{"for", "live-coherence-draft"}});
  // Filled from the state, so the sentence survives a full redraw of the section. The data-field
  // and data-on values correspond to the action registered as "input:liveCoherenceDraft", which
  // writes the same state field back.
  h.el("textarea", s.liveCoherenceDraft,
       {{"id", "live-coherence-draft"},
        {"rows", "4"},
        {"placeholder", "Exemple : la personne marche 500 m sans aide, sans douleur particulière."},
        {"data-field", "liveCoherenceDraft"},
        {"data-on", "input"}});
  // The result is a sibling of the text area, not its parent. That is what lets typeLiveCoherence
  // replace it without touching the field being typed in.
  h.raw(drawLiveCoherenceResult(verdict));
  h.close("section");
}

// The rows and the risks are not fields of the analysis: cdaphImpact and underEvaluationRisks work
// them out from it at each drawing.
void impactAndRisks(Html& h, const CertificateAnalysis& a) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Impact CDAPH probable", "Lecture structurelle non décisionnelle");
  h.open("dl", {{"class", "impact-rows"}});
  for (const CdaphImpactRow& row : cdaphImpact(a)) {
    // HTML allows a div around a dt/dd pair inside a dl. It is used here to give each pair its own
    // coloured box without breaking the list.
    h.open("div", {{"class", "alert-item " + levelClass(row.level)}});
    h.el("dt", row.label).el("dd", row.value);
    h.close("div");
  }
  h.close("dl");
  h.el("p",
       "Ce n'est pas une décision : Ombrivel lit la structure du dossier pour orienter la relecture professionnelle.",
       {{"class", "note"}});
  h.close("section");
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Risques de refus / sous-évaluation", "Motifs à renforcer avant envoi");
  // With no risk returned, the panel keeps only its heading; there is no sentence for the empty
  // case.
  for (const std::string& risk : underEvaluationRisks(a)) {
    h.open("div", {{"class", "alert-item level-danger"}});
    h.el("strong", "Risque").el("p", risk);
    h.close("div");
  }
  h.close("section");
  h.close("div");
}

// Short view of the same cerfaSections that assistedForm details further down: title, state and
// percentage only. The state is written as a word beside the colour, so it can be read without
// telling the colours apart.
void simulatedForm(Html& h, const CertificateAnalysis& a) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Vue CERFA simulée", "Rubriques 15695*01 avec code couleur", "simulation de travail");
  h.open("ul", {{"class", "section-rows"}});
  for (const CertificateSection& s : a.cerfaSections) {
    h.open("li", {{"class", "alert-item " + levelClass(s.status)}});
    h.el("strong", s.title).el("span", sectionStatusWord(s.status)).el("span", std::to_string(s.score) + "%");
    h.close("li");
  }
  h.close("ul");
  h.el("p",
       "Ce visuel ne reproduit pas le formulaire officiel : il aide à repérer rapidement les rubriques faibles avant "
       "remplissage du CERFA réel.",
       {{"class", "note"}});
  h.close("section");
}

void assistedForm(Html& h, const CertificateAnalysis& a) {
  // The steps carry no number in their text; the loop below counts them, so one can be added or
  // moved without renumbering.
  static const std::pair<const char*, const char*> kSteps[] = {
      {"Dossier patient", "pièces importées, profil, droits probables à vérifier"},
      {"CERFA adapté", "choix du formulaire puis trame préremplie avec prudence"},
      {"Édition complète", "le professionnel relit, corrige et complète la trame"},
      {"Validation médecin", "export, impression puis signature sur le document officiel"},
  };
  h.open("section", {{"class", "panel"}});
  panelHead(h, "CERFA assisté", "Rubriques du certificat médical MDPH à relire", "Repère Cerfa 15695*01");
  h.el("p",
       "Ombrivel s'inspire des grandes rubriques du certificat médical MDPH officiel pour préparer une trame de "
       "travail. La version officielle du formulaire doit toujours être vérifiée avant usage. " +
           certificateDisclaimer(),
       {{"class", "note"}});
  h.open("ol", {{"class", "flow-steps"}});
  // Incremented before it is printed, so the first step shows 1 and the four steps run from 1 to
  // 4.
  int n = 0;
  for (const auto& [title, text] : kSteps)
    h.open("li").el("span", std::to_string(++n), {{"class", "flow-time"}}).el("strong", title).el("span", text).close("li");
  h.close("ol");
  h.open("div", {{"class", "tile-grid"}});
  // Adds what simulatedForm leaves out, the description and the items to reread, for the same
  // sections and in the same order. The colour comes from the status and the percentage from the
  // score, two separate fields of the section.
  for (const CertificateSection& s : a.cerfaSections) {
    h.open("article", {{"class", "alert-item " + levelClass(s.status)}});
    h.el("h3", s.title).el("p", std::to_string(s.score) + "%", {{"class", "section-score"}}).el("p", s.description);
    list(h, s.items, "mini-list");
    h.close("article");
  }
  h.close("div");
  h.close("section");
}

// Fixed text, with no figure from the dossier. Here the numbers are part of the titles, unlike in
// assistedForm, so reordering the steps means editing them by hand.
void consultationPath(Html& h) {
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Parcours consultation", "Vérifier, corriger, signer sur le CERFA officiel", "préparation uniquement");
  h.el("p",
       "Cette zone montre comment le professionnel utilise la trame Ombrivel : elle prépare la relecture, mais le "
       "certificat reste rédigé, corrigé et signé par le médecin sur le formulaire officiel.",
       {{"class", "note"}});
  h.open("ol", {{"class", "flow-steps"}});
  h.open("li").el("strong", "1. Vérifier avec le patient")
      .el("span", "Confirmer les limitations réelles : marche, station debout, fatigue, douleur, autonomie et aides.")
      .close("li");
  h.open("li").el("strong", "2. Corriger la trame")
      .el("span", "Supprimer ce qui ne correspond pas, compléter les champs faibles et ajouter les exemples concrets "
                  "utiles.")
      .close("li");
  h.open("li").el("strong", "3. Signer le document officiel")
      .el("span", "Reporter uniquement les éléments validés médicalement dans le CERFA MDPH officiel, puis signer hors "
                  "Ombrivel.")
      .close("li");
  h.close("ol");
  h.close("section");
}

void checksAndAlerts(Html& h, const CertificateAnalysis& a) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  // The badge shows the latest date label and turns orange when the analysis marks it as old. If
  // the label is empty, panelHead leaves the badge out and the colour is not used.
  panelHead(h, "Champs analysés", "Points fonctionnels à vérifier", a.latestDateLabel,
            a.isOld ? "pill orange" : "pill green");
  h.open("div", {{"class", "tile-grid check-tiles"}});
  for (const CertificateCheck& c : a.checks) {
    // checkClass gives the colour and checkStatusWord the word for the same status; a new status
    // has to be handled by both.
    h.open("div", {{"class", "alert-item " + checkClass(c.status)}});
    h.el("strong", c.label).el("span", checkStatusWord(c.status), {{"class", "check-status"}}).el("p", c.detail);
    h.close("div");
  }
  h.close("div");
  h.close("section");
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Alertes de faiblesse", "Ce qui peut fragiliser la compréhension");
  // The sentence and the loop exclude each other: with no alert the loop runs zero times, and with
  // at least one the sentence is skipped.
  if (a.alerts.empty())
    h.el("p", "Aucune faiblesse majeure détectée dans les champs simples. Une relecture humaine reste nécessaire.");
  for (const std::string& alert : a.alerts) {
    h.open("div", {{"class", "alert-item level-warning"}});
    h.el("strong", "À relire").el("p", alert);
    h.close("div");
  }
  h.close("section");
  h.close("div");
}

void documentsAndSuggestions(Html& h, const AppState& s, const CertificateAnalysis& a) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Documents détectés", "Certificats et pièces médicales");
  if (a.documents.empty()) {
    h.el("p",
         "Aucun certificat clairement reconnu. Importer ou scanner le certificat médical pour obtenir une lecture plus "
         "utile.");
  } else {
    h.open("ul", {{"class", "mini-list detected-documents"}});
    // The loop below indexes the documents without a bounds check, so this count must not exceed
    // the size passed in. It depends on the state, which lets the list stay partly unfolded from
    // one drawing to the next.
    const std::size_t shown = listItemsShown(s, kMedicalPiecesList, a.documents.size());
    for (std::size_t i = 0; i < shown; ++i) {
      const DossierDocument& d = a.documents[i];
      // An empty organization is replaced by words, so the line keeps its three parts. A document
      // "A" of type "B" with no organization reads "A · B · organisme à vérifier".
      const std::string line =
          d.name + " · " + d.type + " · " + (d.organization.empty() ? "organisme à vérifier" : d.organization);
      // An item with an anchor gets an id and tabindex -1, which lets a script move the focus to
      // it without adding a stop to the Tab order. An empty anchor must not become an empty id,
      // hence the two branches.
      const std::string anchor = listItemAnchor(kMedicalPiecesList, i);
      if (anchor.empty())
        h.el("li", line);
      else
        h.el("li", line, {{"id", anchor}, {"tabindex", "-1"}});
    }
    h.close("ul");
    // Gets the same list key, shown count and total as the loop above, so what it offers matches
    // the items really drawn.
    h.raw(drawListMore(kMedicalPiecesList, shown, a.documents.size()));
  }
  h.close("section");
  h.open("section", {{"class", "panel"}});
  panelHead(h, "Suggestions prudentes", "Préparer sans se substituer au médecin");
  list(h, a.suggestions);
  h.close("section");
  h.close("div");
}

void exportPanel(Html& h, const AppState& s, const CertificateAnalysis& a) {
  h.open("section", {{"class", "panel certificate-export"}});
  panelHead(h, "Export consultation", "Trame éditable pour consultation / certificat médical MDPH");
  h.open("div", {{"class", "actions"}});
  // Carries no data-include, because resetCertificateDraft ignores its arguments and simply clears
  // the saved text.
  h.el("button", "Réinitialiser",
       {{"type", "button"}, {"class", "btn"}, {"id", "reset-certificate-draft"}, {"data-action", "resetCertificateDraft"}});
  // The three others carry the text area's content: the text as it stands on screen.
  h.el("button", "Copier la trame",
       {{"type", "button"}, {"class", "btn"}, {"id", "copy-certificate-summary"},
        {"data-action", "copyCertificateTemplate"}, {"data-include", "certificate-draft-text"}});
  h.el("button", "Exporter texte",
       {{"type", "button"}, {"class", "btn"}, {"id", "export-certificate-summary"},
        {"data-action", "exportCertificateTemplate"}, {"data-include", "certificate-draft-text"}});
  h.el("button", "Imprimer / PDF",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"id", "print-certificate-summary"},
        {"data-action", "showCertificatePrintPreview"}, {"data-include", "certificate-draft-text"}});
  h.close("div");
  h.el("label", "Texte de travail modifiable avant copie ou export", {{"for", "certificate-draft-text"}});
  // An empty saved draft means "use the generated text". That is how a reset works: it clears the
  // draft, and the next drawing falls back to a.summaryExport. takeCertificateWorkingText applies
  // the same fallback when copying or exporting, so the two must change together.
  h.el("textarea", s.certificateDraftText.empty() ? a.summaryExport : s.certificateDraftText,
       {{"id", "certificate-draft-text"}, {"rows", "14"}, {"data-field", "certificateDraftText"}, {"data-on", "input"}});
  h.el("p",
       "À partir des pièces importées, Ombrivel prépare une trame de travail. Le professionnel peut la corriger ici, "
       "puis reporter uniquement les éléments validés dans le document officiel.",
       {{"class", "note"}});
  h.close("section");
}

}  // namespace

// Called for the full drawing of the panel and, after each input while a vault is open, by
// typeLiveCoherence. It depends on the verdict alone, so both calls give the same markup for the
// same verdict.
Html drawLiveCoherenceResult(const CoherenceVerdict& verdict) {
  Html h;
  // typeLiveCoherence replaces the element with this id by the result of this function. The new
  // element must carry the id again, or the next keystroke would have nothing to replace.
  h.open("div", {{"id", "live-coherence-result"}, {"class", "live-coherence-result"}, {"aria-live", "polite"}});
  h.open("div", {{"class", "alert-item " + coherenceClass(verdict.level)}});
  h.el("strong", verdict.label).el("p", verdict.helper);
  h.close("div");
  for (std::size_t i = 0; i < verdict.findings.size(); ++i) {
    const CoherenceFinding& f = verdict.findings[i];
    // noteCoherenceAction accepts this id only if the 19-character prefix is followed by one to
    // five digits, as in "coherence-feedback-0". Changing the prefix here means changing the text
    // and the lengths checked there, or confirmations would go to the common line at the bottom.
    const std::string feedback = "coherence-feedback-" + std::to_string(i);
    h.open("article", {{"class", "coherence-finding alert-item " + coherenceClass(f.level)}});
    h.el("h3", f.title).el("p", f.message);
    // The excerpt is shown only together with the name of its document; a finding without a source
    // gets neither.
    if (f.sourceDocument) {
      h.el("p", "Source : " + *f.sourceDocument, {{"class", "coherence-source"}});
      // An absent excerpt becomes an empty string, so the test below covers both an absent and an
      // empty one with the same invitation to reread the source.
      const std::string excerpt = f.sourceExcerpt.value_or("");
      h.open("p", {{"class", "ocr-excerpt"}});
      h.el("mark", excerpt.empty() ? "Extrait à relire dans la pièce source." : excerpt);
      h.close("p");
    }
    h.open("div", {{"class", "actions"}});
    // The button's text is also the label it sends. noteCoherenceAction ignores a label that is
    // not exactly one of coherenceActionLabels(), so wording changed in one place only would make
    // the button do nothing.
    for (const std::string& action : f.actions)
      h.el("button", action,
           {{"type", "button"}, {"class", "btn btn-small"}, {"data-action", "noteCoherenceAction"},
            {"data-arg-label", action}, {"data-arg-feedback", feedback}});
    h.close("div");
    // The confirmation of an action shows under its button, where the person is.
    h.el("p", "", {{"id", feedback}, {"class", "coherence-feedback"}, {"role", "status"}});
    h.close("article");
  }
  // noteCoherenceAction writes here when the feedback id it receives does not have the expected
  // form. The next live check draws the whole result again, which brings back this sentence and
  // empties the lines under the findings.
  h.el("p", "Actions non bloquantes : elles servent à guider la relecture, pas à empêcher la saisie.",
       {{"id", "live-coherence-action-feedback"}, {"class", "note"}, {"role", "status"}});
  h.close("div");
  return h;
}

Html drawCertificateAssistant(const View& v, const Vault& vault) {
  // takeCertificateWorkingText uses the same key, so both places must store the same analysis
  // under it. The reference is passed to the blocks below without copying the analysis.
  const CertificateAnalysis& a = v.derived("certificateAnalysis", [&] { return analyseCertificate(vault); });
  Html h;
  // The order of these calls is the order on the page, since each one appends to the same builder.
  // Every block must close what it opens, or the next would be nested in it.
  safetyBanner(h);
  heroBlock(h, a, gradeCertificate(a.score));
  doctorFeedback(h);
  profileAndWork(h, a);
  livePanel(h, v.state, vault);
  impactAndRisks(h, a);
  simulatedForm(h, a);
  assistedForm(h, a);
  consultationPath(h);
  checksAndAlerts(h, a);
  documentsAndSuggestions(h, v.state, a);
  exportPanel(h, v.state, a);
  return h;
}

}  // namespace ombrivel
