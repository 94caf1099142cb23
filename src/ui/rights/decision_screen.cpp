// The decision screen: panels in a fixed order, each with the sentence it shows when
// the analysis found nothing, so an empty dossier still reads as a checked dossier.
#include "ui/rights/decision_screen.h"

#include <string>
#include <vector>

#include "rights/decision_analysis.h"
#include "ui/rights/appeal_deadlines.h"

namespace ombrivel {
namespace {

// A compact bulleted list, or its empty text.
void miniList(Html& h, const std::vector<std::string>& items, const char* emptyText = nullptr) {
  // Without emptyText an empty list draws nothing at all, not even an empty ul. Callers that put a
  // heading above such a list, as the recourse cards do, then show the heading alone.
  if (items.empty()) {
    if (emptyText) h.el("p", emptyText, {{"class", "empty"}});
    return;
  }
  h.open("ul", {{"class", "mini-list"}});
  for (const std::string& item : items) h.el("li", item);
  h.close("ul");
}

// A title in bold over its message, styled by level (info, warning, danger, ok).
void alertItem(Html& h, const std::string& title, const std::string& message, const std::string& level) {
  // The level is pasted after "level-", so callers pass the bare word: "danger" gives the class
  // "alert-item level-danger". statusStyle differs, as its result already holds the prefix.
  h.open("div", {{"class", "alert-item level-" + level}});
  h.el("strong", title);
  h.el("p", message);
  h.close("div");
}

// Opened and closed by hand because the paragraph mixes a bold lead with plain text. The space
// between the two is added here, so callers put none at either end.
void notice(Html& h, const char* lead, const std::string& text) {
  h.open("p", {{"class", "notice"}});
  h.el("strong", lead);
  h.text(" " + text);
  h.close("p");
}

// Decision cards are styled by what was decided; a request still waits for one.
std::string statusStyle(DecisionStatus status) {
  // There is no default label, so a compiler that checks enum switches can point out a status
  // added later. The return after the switch serves requested and any value without a case of its
  // own.
  switch (status) {
    case DecisionStatus::granted:
      return "level-ok";
    case DecisionStatus::refused:
      return "level-danger";
    case DecisionStatus::pending:
      return "level-warning";
    case DecisionStatus::requested:
      break;
  }
  return "level-info";
}

// The pill's text and its colour come from different sources: the text gives the confidence of the
// reading, while the colour turns orange as soon as one warning has high severity.
void drawHeader(Html& h, const DecisionAnalysis& a) {
  bool highWarning = false;
  for (const auto& w : a.warnings)
    if (w.severity == Severity::high) highWarning = true;
  h.open("div", {{"class", "grid two-one"}});
  h.open("section", {{"class", "panel"}});
  h.el("p", "Moteur d'analyse de décision", {{"class", "eyebrow"}});
  h.el("h2", "Analyseur de décision MDPH / CDAPH");
  h.el("p", a.summary);
  h.el("p", "Fiabilité de lecture : " + toString(a.confidence), {{"class", highWarning ? "pill orange" : "pill green"}});
  h.el("p",
       "Analyse locale expérimentale : elle aide à comprendre une décision, sans remplacer la MDPH, la CDAPH, un "
       "médecin, un assistant social ou un juriste.",
       {{"class", "note"}});
  h.close("section");
  h.open("aside", {{"class", "panel caution"}});
  h.el("h3", "Garde-fous obligatoires");
  miniList(h, a.guardrails);
  h.close("aside");
  h.close("div");
}

// Fixed text that takes nothing from the analysis. The decision to show it belongs to
// drawDecisionScreen, which looks for the C005 warning first.
void drawC005(Html& h) {
  h.open("section", {{"class", "panel caution"}});
  h.el("p", "Signal de vigilance C005", {{"class", "eyebrow"}});
  h.el("h2", "Pourquoi des accords et des refus peuvent coexister");
  h.el("p",
       "Ombrivel ne conclut pas automatiquement à une erreur. Il signale que la situation mérite une relecture "
       "précise : CMI, RQTH, AAH et PCH ne répondent pas aux mêmes critères.");
  // The table can be static because it holds only literals: it is built at the first call and
  // shared by later drawings.
  static const struct {
    const char* name;
    const char* text;
  } kTiles[] = {
      {"CMI / RQTH accordées",
       "Reconnaissent certains impacts : mobilité, priorité, stationnement, restrictions professionnelles."},
      {"AAH refusée",
       "À relire avec le taux retenu, la RSDAE, les ressources et le motif officiel de la notification."},
      {"PCH refusée",
       "À relire avec les critères PCH séparés : aide humaine, actes essentiels, aides techniques, véhicule, "
       "surcoûts et justificatifs."},
      {"Recours",
       "Relever la date de notification, le délai RAPO / recours gracieux éventuel et la voie contentieuse "
       "indiquée."},
  };
  h.open("div", {{"class", "tile-grid"}});
  for (const auto& t : kTiles) {
    h.open("div", {{"class", "info-tile"}});
    h.el("strong", t.name);
    h.el("p", t.text);
    h.close("div");
  }
  h.close("div");
  h.close("section");
}

// The four tiles are drawn in every case, so their places do not move from one dossier to another.
// When a signal is absent, its tile says that it was not clearly read, which is not the same as
// saying that the decision lacks it.
void drawSignals(Html& h, const DecisionSignals& s) {
  h.open("section", {{"class", "panel"}});
  h.el("p", "Signaux lus dans la décision", {{"class", "eyebrow"}});
  h.el("h2", "Taux, RSDAE, PCH et délais à vérifier");
  std::vector<std::string> rates;
  // The rates are numbers and miniList takes strings, so 80 becomes "80 %" here.
  for (int r : s.incapacityRates) rates.push_back(std::to_string(r) + " %");
  h.open("div", {{"class", "tile-grid"}});
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", "Taux repéré");
  miniList(h, rates, "Aucun taux clairement lu.");
  h.close("div");
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", "RSDAE");
  h.el("p", s.rsdaeMentioned ? "Mention RSDAE ou restriction durable repérée." : "Mention RSDAE non repérée clairement.");
  h.close("div");
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", "Critères PCH");
  miniList(h, s.pchCriteriaMentioned, "Critères PCH non lus clairement.");
  h.close("div");
  h.open("div", {{"class", "info-tile"}});
  h.el("h3", "Recours / délai");
  h.el("p", s.recourseDeadlineMentioned ? "Délai ou voie de recours mentionné à relire."
                                        : "Délai ou voie de recours non lu clairement.");
  h.close("div");
  h.close("div");
  // Unlike the tiles, this line has no empty text: when no reason is missing, the notice is left
  // out.
  if (!s.missingOfficialReasons.empty()) {
    std::string joined;
    // The separator goes before each label except the first, so "AAH" and "PCH" give "AAH, PCH"
    // with nothing to trim at the end.
    for (const std::string& label : s.missingOfficialReasons) joined += (joined.empty() ? "" : ", ") + label;
    notice(h, "Motifs à retrouver :", joined);
  }
  h.close("section");
}

void drawPrudentReading(Html& h, const PrudentReading& p) {
  // Only the low level gives the green pill; any other level, including one added later, is shown
  // in orange.
  const bool worthStudy = p.recourseLevel != RecourseLevel::low;
  h.open("section", {{"class", "panel"}});
  h.el("p", "Analyse recours prudente", {{"class", "eyebrow"}});
  h.el("h2", "Lecture prudente de la décision");
  h.el("p", "Recours possible : " + toString(p.recourseLevel), {{"class", worthStudy ? "pill orange" : "pill green"}});
  h.open("div", {{"class", "grid three"}});
  // The rows refer to the vectors of p instead of copying them. That is why this table is not
  // static like the one in drawC005: a static one would keep pointing at the analysis of the first
  // drawing.
  const struct {
    const char* heading;
    const std::vector<std::string>& items;
  } columns[] = {{"Décisions cohérentes", p.coherentDecisions},
                 {"Points à relire", p.pointsToReview},
                 {"Pièces à renforcer", p.evidenceToStrengthen}};
  for (const auto& c : columns) {
    h.open("div");
    h.el("h3", c.heading);
    // No empty text is given, so a column with no items keeps its heading and nothing below it.
    miniList(h, c.items);
    h.close("div");
  }
  h.close("div");
  notice(h, "Prudence :", p.noPromise);
  h.close("section");
}

// The left panel holds one card per aid found, the right one what was recognised in the documents.
// Both panels are drawn even when the analysis found nothing, each with its own empty sentences.
void drawDecisions(Html& h, const DecisionAnalysis& a) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Décisions / aides détectées");
  if (a.decisions.empty())
    h.el("p",
         "Aucune décision MDPH/CDAPH lisible détectée. Importez une notification ou collez un extrait OCR pour "
         "analyser.",
         {{"class", "empty"}});
  for (const AidDecision& d : a.decisions) {
    // statusStyle supplies the whole level class, so a refused aid gets "decision-card alert-item
    // level-danger".
    h.open("div", {{"class", "decision-card alert-item " + statusStyle(d.status)}});
    h.el("strong", d.label);
    h.el("p", decisionStatusLabel(d.status) + " · fiabilité " + toString(d.confidence), {{"class", "decision-status"}});
    h.el("p", d.explanation);
    // A decision without evidence simply ends after its explanation, since no empty text is
    // passed.
    miniList(h, d.evidence);
    h.close("div");
  }
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Limitations et pièces repérées");
  h.el("h3", "Limitations fonctionnelles");
  miniList(h, a.detectedLimitations, "Aucune limitation suffisamment lisible détectée.");
  h.el("h3", "Éléments médicaux");
  miniList(h, a.detectedMedicalEvidence, "Aucun élément médical précis détecté automatiquement.");
  h.close("section");
  h.close("div");
}

void drawWarningsAndScores(Html& h, const DecisionAnalysis& a) {
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Incohérences potentielles");
  // The sentence and the loop need no else between them: with no warnings the loop has nothing to
  // run over.
  if (a.warnings.empty())
    h.el("p",
         "Aucune incohérence forte détectée automatiquement. Cela ne valide pas la décision : relire reste "
         "nécessaire.",
         {{"class", "empty"}});
  for (const DecisionWarning& w : a.warnings) {
    // Only high severity is drawn as danger; every other severity falls back to warning.
    const char* level = w.severity == Severity::high ? "danger" : "warning";
    alertItem(h, toString(w.id) + " · " + w.title, w.message, level);
  }
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Pertinence recours à étudier");
  if (a.recourseScores.empty())
    h.el("p",
         "Aucun refus suffisamment documenté pour prioriser un recours. Chercher le motif officiel et la date de "
         "notification.",
         {{"class", "empty"}});
  for (const RecourseScore& r : a.recourseScores) {
    h.open("div", {{"class", "recourse-card"}});
    // The score is printed as received, 65 giving "65/100". Nothing limits it here, so the
    // analysis has to keep it between 0 and 100.
    h.el("strong", r.label + " · " + std::to_string(r.score) + "/100");
    h.el("p", r.level, {{"class", "pill blue"}});
    h.el("h3", "Raisons");
    miniList(h, r.reasons);
    h.el("h3", "Prudence");
    miniList(h, r.guardrails);
    h.close("div");
  }
  h.close("section");
  h.close("div");
}

// The sentence saying that no right is being calculated stands above the cards and is drawn even
// when there are none, so a simulated conclusion never appears without it.
void drawReasoning(Html& h, const std::vector<SimulatedReasoning>& reasoning) {
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Raisonnement MDPH simulé");
  h.el("p", "Ombrivel liste les critères à relire. Il ne calcule pas un droit certain.");
  if (reasoning.empty())
    h.el("p", "Pas encore assez d'éléments pour simuler un raisonnement prudent.", {{"class", "empty"}});
  for (const SimulatedReasoning& r : reasoning) {
    h.open("div", {{"class", "reasoning-card"}});
    h.el("h3", r.label);
    miniList(h, r.criteria);
    h.el("p", r.conclusion, {{"class", "conclusion"}});
    h.close("div");
  }
  h.close("section");
}

}  // namespace

Html drawDecisionScreen(const View& v) {
  // Stands in for the documents when no vault is open, so the analysis runs on an empty list
  // instead of reading through an empty vault.
  static const std::vector<DossierDocument> kNoDocuments;
  // The analysis is requested once and the same result is handed to the panels, so the header,
  // cards and scores of one drawing agree with each other.
  const DecisionAnalysis& a = v.derived(
      "decisions", [&] { return analyzeDecisions(v.state.vault ? v.state.vault->documents : kNoDocuments); });
  Html h;
  drawHeader(h, a);
  if (hasWarning(a.warnings, WarningCode::C005)) drawC005(h);
  // This panel is built from the view, not from the analysis, and comes back finished, so it is
  // inserted as markup.
  h.raw(drawAppealDeadlinesPanel(v));
  drawSignals(h, a.decisionSignals);
  drawPrudentReading(h, a.prudentReading);
  drawDecisions(h, a);
  drawWarningsAndScores(h, a);
  drawReasoning(h, a.simulatedReasoning);
  return h;
}

}  // namespace ombrivel
