// The 28 boxes of the dossier diagnostic, each filled from the engine that owns its
// content. Every engine runs once per diagnostic: the assessment, the readiness and the
// decision analysis feed several boxes each.
#include "reports/dossier_diagnostic.h"

#include "analysis/explanation_memo.h"

#include <cmath>
#include <stdexcept>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "analysis/explanation_memo.h"
#include "analysis/letter_reading.h"
#include "core/french_date.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"
#include "core/version.h"
#include "demo/demo_scenarios.h"
#include "mobile/mobile_readers.h"
#include "rights/decision_analysis.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DiagnosticLine)
OMBRIVEL_RECORD_DEFINE(DiagnosticItem)
OMBRIVEL_RECORD_DEFINE(DiagnosticBox)
OMBRIVEL_RECORD_DEFINE(DossierDiagnostic)

namespace {

constexpr int kLetterCount = 8;
// Separate caps for the two groups of the alerts box, so numerous minor alerts cannot push out the
// danger ones: 7 danger and 12 others give 5 + 10 = 15 items.
constexpr std::size_t kDangerAlerts = 5;
constexpr std::size_t kOtherAlerts = 10;
// Limits only the cards listed in packActionsBox. journeyBox announces the full number, so 9 cards
// read as 9 there and as 6 items here.
constexpr std::size_t kActionCards = 6;

// Formats without clamping, so the score must already lie between 0 and 100: 72 gives "72/100".
std::string outOf100(int score) { return std::to_string(score) + "/100"; }

DiagnosticLine line(std::string text) { return DiagnosticLine{"", std::move(text), {}}; }
// A line with a lead-in. The text may be left empty when the list carries the content, as for the
// documents to prepare in rightsBox.
DiagnosticLine led(std::string lead, std::string text, std::vector<std::string> list = {}) {
  return DiagnosticLine{std::move(lead), std::move(text), std::move(list)};
}
DiagnosticItem item(std::string text, std::vector<DiagnosticLine> lines = {}) {
  return DiagnosticItem{std::move(text), std::move(lines), std::nullopt};
}

// One item per text, in the same order and with duplicates kept. An empty list gives no item,
// which leaves the box with its emptyText.
std::vector<DiagnosticItem> items(const std::vector<std::string>& texts) {
  std::vector<DiagnosticItem> out;
  out.reserve(texts.size());
  for (const auto& t : texts) out.push_back(item(t));
  return out;
}

// The emptyText is set before the content is known and stays on the box even when items follow, so
// whoever shows the box has to look at the items before using it.
DiagnosticBox box(DiagnosticBoxId id, std::string heading, std::string emptyText = "") {
  DiagnosticBox b;
  b.id = id;
  b.heading = std::move(heading);
  b.emptyText = std::move(emptyText);
  return b;
}

// Returns null for an unknown id, which lets buildDossierDiagnostic leave the profile out. The
// address is that of an element of demoScenarios(), so this relies on that function returning a
// lasting list, not a temporary.
const DemoScenario* knownScenario(const std::string& id) {
  for (const DemoScenario& s : demoScenarios())
    if (s.id == id) return &s;
  return nullptr;
}

// Everything the boxes read, computed once.
struct Inputs {
  // A reference, not a copy: the caller's vault has to stay alive and unchanged while the boxes
  // are built.
  const Vault& vault;
  TimePoint now;
  // Needed before the readiness and the cards, which are both computed from it.
  DossierScore score;
  ShareReadiness readiness;
  DecisionAnalysis decisions;
  std::vector<PackActionCard> cards;
  // Points into vault.documents, in vault order. Adding or removing documents would invalidate
  // these pointers.
  std::vector<const DossierDocument*> mobileDocuments;
};

// Reads the diagnostic being built instead of Inputs, so title, version, generatedAt and
// demoProfile must be set before this call.
DiagnosticBox titleBox(const DossierDiagnostic& d) {
  DiagnosticBox b = box(DiagnosticBoxId::title, d.title);
  b.paragraphs.push_back(line("Prototype labo " + d.version + ". Export local généré le " + d.generatedAt + "."));
  if (d.demoProfile) b.paragraphs.push_back(led("Profil fictif :", *d.demoProfile));
  b.paragraphs.push_back(led("Important :",
                             "ce document peut contenir des données sensibles. Relisez avant partage. Ombrivel ne "
                             "garantit aucune acceptation, aucun droit et aucune décision favorable."));
  return b;
}

DiagnosticBox journeyBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::journey, "Parcours Mobile vers Logiciel vers IA métier vers PDF");
  b.paragraphs.push_back(line(
      "Mobile : photos, courriers et dictée captés sur le téléphone. Logiciel : import, lecture et classement en local "
      "sur cet ordinateur, sans envoi. IA métier : analyse prudente par règles visibles, sans décision automatique. "
      "PDF : synthèse partageable, à relire obligatoirement par une personne avant tout partage."));
  // Zero switches to a whole sentence of its own, so the report does not print "0 élément(s)"; the
  // card count below works the same way.
  const std::size_t n = in.mobileDocuments.size();
  b.paragraphs.push_back(line(n ? std::to_string(n) + " élément(s) mobile(s) intégré(s) dans le dossier."
                                : "Aucun import mobile présent dans ce dossier."));
  const std::size_t m = in.cards.size();
  b.paragraphs.push_back(line(m ? std::to_string(m) + " action(s) métier proposées par les packs."
                                : "Aucune action métier prioritaire détectée pour le moment."));
  return b;
}

// The label comes from the readiness and the figure from defensibilityScore, the same figure
// scoresBox prints as "Solidité du dossier".
DiagnosticBox solidityBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::solidity, "Solidité du dossier");
  b.paragraphs.push_back(line(in.readiness.label + " - " + outOf100(in.score.defensibilityScore)));
  b.paragraphs.push_back(line(in.readiness.detail));
  return b;
}

// Uses the overall score, not defensibilityScore. scoresBox repeats this number as "Prêt au dépôt
// après relecture humaine", so the two boxes agree.
DiagnosticBox synthesisBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::synthesis, "Synthèse du dossier");
  b.paragraphs.push_back(line(dossierStatusLabel(in.score.status) + " - " + outOf100(in.score.score)));
  b.paragraphs.push_back(line(in.score.explanation));
  return b;
}

DiagnosticBox scoresBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::scores, "Scores IA métier locale");
  b.paragraphs = {line("Dossier complet : " + outOf100(in.score.completenessScore)),
                  line("Solidité du dossier : " + outOf100(in.score.defensibilityScore)),
                  line("Prêt au dépôt après relecture humaine : " + outOf100(in.score.score)),
                  line("Un bon score de préparation n'efface jamais les pièces à relire : chaque élément doit rester "
                       "vérifié avant partage.")};
  // The explanation lines are nested under the single item "Calcul visible", which is added even
  // when there are none. They are moved out of the list, which requires scoreExplanationLines to
  // hand over a list of its own.
  std::vector<DiagnosticLine> calculation;
  for (auto& l : scoreExplanationLines(in.score)) calculation.push_back(line(std::move(l)));
  b.items.push_back(item("Calcul visible", std::move(calculation)));
  return b;
}

DiagnosticBox lettersBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::letters, "Explique-moi ce courrier",
                        "Aucun courrier difficile identifié automatiquement.");
  b.paragraphs.push_back(line(
      "Explications pédagogiques produites localement : elles aident à comprendre un courrier, sans remplacer sa "
      "lecture ni la réponse de l'organisme."));
  // The dossier screen (and its reading ahead) explained these documents already: their
  // explanations are kept per document, so the report reuses them rather than reading
  // every letter again.
  ExplanationMemo memo;
  for (const DocumentExplanation& e : memo.explainDocuments(in.vault.documents, kLetterCount)) {
    DiagnosticItem it = item(e.title + " : " + e.sourceName);
    it.lines.push_back(led("Ce que ce document veut dire :", e.simpleMeaning));
    // From here to the corrected reading, each optional part adds its line only when present, so
    // no lead-in is left without content.
    if (e.shortSynthesis) it.lines.push_back(line(*e.shortSynthesis));
    if (e.keySignals && !e.keySignals->empty())
      it.lines.push_back(led("Mots clés détectés :", joined(*e.keySignals, " · ")));
    // The confidence follows in brackets when there is one. Without a corrected reading it is not
    // printed at all, since it qualifies that reading.
    if (e.normalizedReading)
      it.lines.push_back(led("Lecture corrigée prioritaire (à vérifier) :",
                             *e.normalizedReading + (e.readingConfidence ? " (" + *e.readingConfidence + ")" : "")));
    // The source excerpt goes into the annex, apart from the lines. This is the only box that
    // fills that field, and it stays absent when the explanation has no excerpt.
    it.annex = e.sourceExcerpt;
    it.lines.push_back(led("Pourquoi Ombrivel le pense :", "", e.why));
    // Either the text or the list is filled: with no action the line reads "Relire avant
    // partage.", otherwise the text is empty and the actions follow as a list.
    it.lines.push_back(led(kLetterActionsLead, e.actions.empty() ? "Relire avant partage." : "", e.actions));
    // Added without a condition and last, so each letter's explanation closes on its guardrail.
    it.lines.push_back(line(e.guardrail));
    b.items.push_back(std::move(it));
  }
  return b;
}

// The missing points of the score feed the pre-evaluation, so the score must be computed first.
// Each right becomes an item with four lines in a fixed order: reason, visible rule, documents,
// next action. There is no emptyText; the opening paragraph is there in any case.
DiagnosticBox rightsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::rightsPreEvaluation, "Pré-évaluation rapide droits / aides à vérifier");
  b.paragraphs.push_back(line(
      "Pré-évaluation non décisionnelle : des pistes à vérifier avec les organismes compétents, jamais un droit "
      "acquis."));
  for (const RightsPreEvaluation& p : preEvaluateRights(in.vault, in.score.missing))
    b.items.push_back(item(p.label + " : " + p.verdict, {line(p.why), led("Règle visible :", p.visibleRule),
                                                           led("Pièces à préparer :", "", p.documents),
                                                           led("Prochaine action :", p.nextAction)}));
  return b;
}

DiagnosticBox dailyRealityBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::dailyReality, "Réalité quotidienne détectée",
                        "Aucune réalité quotidienne structurée détectée. À préciser si utile : marche, courses, "
                        "toilette, habillage, transport, sorties, aide humaine.");
  b.items = items(dailyRealityLines(in.vault.documents));
  return b;
}

// The opening paragraph is added even when there is no mobile document, so an empty box carries
// both this paragraph and its emptyText.
DiagnosticBox mobileElementsBox(const Inputs& in) {
  DiagnosticBox b =
      box(DiagnosticBoxId::mobileElements, "Éléments issus du mobile", "Aucun import mobile présent dans ce dossier.");
  b.paragraphs.push_back(
      line("Éléments transmis depuis le téléphone : à relire et à confirmer avec la personne avant tout partage."));
  for (const DossierDocument* d : in.mobileDocuments) {
    // The first line gives type, organization and reading state; each section found in the
    // document then adds one line with its own list.
    DiagnosticItem it = item(d->name, {line(d->type + " · " + d->organization + " · lecture : " + readingLabel(*d))});
    // The loop variable is a non-const reference so that each section's list can be moved, not
    // copied, into its line.
    for (MobileSection& s : mobileSections(*d)) it.lines.push_back(led(s.title + " :", "", std::move(s.items)));
    b.items.push_back(std::move(it));
  }
  return b;
}

DiagnosticBox dictationFieldsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::dictationFields, "Informations issues de la dictée mobile",
                        "Aucune rubrique structurée issue de la dictée mobile dans ce dossier.");
  b.paragraphs.push_back(line(
      "Rubriques tirées du récit dicté par la personne : elles restent à confirmer avec elle avant d'être reprises "
      "dans un formulaire."));
  for (const DictationField& f : dictationDossierFields(in.vault.documents))
    b.items.push_back(item(f.label + " : " + f.detail));
  return b;
}

// Each signal shows its confidence first. The rights and the quote are added only when they are
// not empty, so a bare signal is an item with a single line.
DiagnosticBox dictationSignalsBox(const Inputs& in) {
  DiagnosticBox b =
      box(DiagnosticBoxId::dictationSignals, "Signaux de dictée à confirmer", "Aucun signal voix structuré détecté.");
  for (const ParsedVoiceSignal& s : dictationSignals(in.vault.documents)) {
    DiagnosticItem it = item(s.label, {line(s.confidence)});
    if (!s.rights.empty()) it.lines.push_back(led("Pistes :", s.rights));
    if (!s.quote.empty()) it.lines.push_back(led("Extrait :", "\"" + s.quote + "\""));
    b.items.push_back(std::move(it));
  }
  return b;
}

DiagnosticBox documentsReadBox(const Inputs& in) {
  DiagnosticBox b =
      box(DiagnosticBoxId::documentsRead, "Documents lus", "Aucun document lu complètement pour le moment.");
  // Both tests are needed: a document whose OCR succeeded but whose reading is not complete is
  // left out. An unknown character count prints as 0.
  for (const DossierDocument& d : in.vault.documents)
    if (d.ocrStatus == OcrStatus::success && d.readingQuality == ReadingQuality::complete)
      b.items.push_back(item(d.name + " - " + d.type + " - " + d.organization + " - " +
                             std::to_string(d.extractedChars.value_or(0)) + " caractères extraits"));
  return b;
}

// The selection is made by shareReadiness, not by negating the test in documentsReadBox, so
// nothing here ensures that the two boxes split the documents between them. The OCR error is
// appended only when it holds text, which avoids a trailing dash.
DiagnosticBox documentsToReviewBox(const Inputs& in) {
  DiagnosticBox b =
      box(DiagnosticBoxId::documentsToReview, "Documents à relire", "Aucun document marqué à relire.");
  for (const DossierDocument& d : in.readiness.documentsToReview)
    b.items.push_back(
        item(d.name + " - " + readingLabel(d) + (d.ocrError && !d.ocrError->empty() ? " - " + *d.ocrError : "")));
  return b;
}

// The label and the items come from the same reading risk, so they describe one assessment. With
// no item, the label paragraph still stands.
DiagnosticBox readingReliabilityBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::readingReliability, "Fiabilité import / OCR");
  b.paragraphs.push_back(line(in.readiness.readingRisk.label));
  b.items = items(in.readiness.readingRisk.items);
  return b;
}

// Shows the contradictions already held by the readiness instead of running the check again, so
// this box and the solidity box rest on the same result.
DiagnosticBox contradictionsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::contradictions, "Contradictions détectées",
                        "Aucune contradiction simple détectée pour le moment.");
  for (const DossierCheck& c : in.readiness.contradictions) b.items.push_back(item(c.title + " : " + c.detail));
  return b;
}

DiagnosticBox versionsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::versions, "Évolution documentaire",
                        "Pas encore assez de versions comparables pour détecter une évolution documentaire.");
  b.paragraphs.push_back(line(
      "Comparaison automatique des versions successives d'un même type de pièce : à confirmer sur les documents "
      "originaux."));
  // Flattens the groups into one item per change, each prefixed with its group's label. A group
  // without changes adds nothing, so groups alone do not keep the box from being empty. This is
  // the only box that uses the current time.
  for (const VersionGroup& g : versionGroups(in.vault))
    for (const std::string& note : versionChanges(g, in.now)) b.items.push_back(item(g.label + " : " + note));
  return b;
}

DiagnosticBox decisionAnalysisBox(const Inputs& in) {
  const DecisionAnalysis& a = in.decisions;
  DiagnosticBox b = box(DiagnosticBoxId::decisionAnalysis, "Analyse décision MDPH / CDAPH",
                        "Aucune décision lisible détectée automatiquement.");
  // Summary and reading confidence are given even when no decision was found; the items below then
  // stay empty and the emptyText applies.
  b.paragraphs = {line(a.summary), line("Fiabilité de lecture : " + toString(a.confidence) + ".")};
  for (const AidDecision& d : a.decisions)
    b.items.push_back(item(d.label + " : " + decisionStatusLabel(d.status) + " - " + d.explanation));
  return b;
}

DiagnosticBox prudentReadingBox(const Inputs& in) {
  const PrudentReading& p = in.decisions.prudentReading;
  DiagnosticBox b = box(DiagnosticBoxId::prudentReading, "Lecture prudente de la décision");
  b.paragraphs.push_back(line("Recours possible : " + toString(p.recourseLevel) + "."));
  // Pairs each heading with a pointer to its list inside the analysis, which avoids copying the
  // lists; the analysis outlives this call.
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"Décisions cohérentes", &p.coherentDecisions},
      {"Points à relire", &p.pointsToReview},
      {"Pièces à renforcer", &p.evidenceToStrengthen}};
  // Each heading gets its item even when its list is empty, so this box has exactly three items
  // and needs no emptyText.
  for (const auto& [name, list] : lists) {
    DiagnosticItem it = item(name);
    for (const std::string& entry : *list) it.lines.push_back(line(entry));
    b.items.push_back(std::move(it));
  }
  // Kept in `closing`, which no other box fills, so that the reservation stays separate from the
  // opening paragraphs and the three lists.
  b.closing.push_back(line(p.noPromise));
  return b;
}

// Produces five items whatever the letter says: a signal that was not found is stated as such
// instead of being dropped, so the reader can tell that it was looked for.
DiagnosticBox decisionSignalsBox(const Inputs& in) {
  const DecisionSignals& s = in.decisions.decisionSignals;
  DiagnosticBox b = box(DiagnosticBoxId::decisionSignals, "Signaux de décision");
  std::vector<std::string> rates;
  // Rates become text before joining: 50 and 80 read "50 %, 80 %". With no rate, the item says
  // "non lu clairement".
  for (int r : s.incapacityRates) rates.push_back(std::to_string(r) + " %");
  b.items = items({"Taux repérés : " + (rates.empty() ? std::string("non lu clairement") : joined(rates, ", ")),
                   std::string("RSDAE : ") + (s.rsdaeMentioned ? "mention repérée" : "non repérée clairement"),
                   "Critères PCH : " + (s.pchCriteriaMentioned.empty() ? std::string("non lus clairement")
                                                                       : joined(s.pchCriteriaMentioned, ", ")),
                   std::string("Recours / délai : ") +
                       (s.recourseDeadlineMentioned ? "mention à relire" : "non lu clairement"),
                   "Motifs à retrouver : " + (s.missingOfficialReasons.empty()
                                                  ? std::string("aucun motif manquant majeur détecté")
                                                  : joined(s.missingOfficialReasons, ", "))});
  return b;
}

// The warning's id is printed before its title, so changing the enum's text also changes the
// report.
DiagnosticBox decisionWarningsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::decisionWarnings, "Incohérences décisionnelles potentielles",
                        "Aucune incohérence forte détectée automatiquement.");
  for (const DecisionWarning& w : in.decisions.warnings)
    b.items.push_back(item(toString(w.id) + " - " + w.title + " : " + w.message));
  return b;
}

DiagnosticBox appealsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::appeals, "Recours à étudier",
                        "Aucun refus suffisamment documenté pour prioriser un recours.");
  // One item per scored appeal, in the order of the analysis; nothing is sorted or filtered by
  // score here.
  for (const RecourseScore& r : in.decisions.recourseScores)
    b.items.push_back(item(r.label + " : " + outOf100(r.score) + " - " + r.level + ". Raisons : " +
                           joined(r.reasons, ", ")));
  return b;
}

// Works on copies, so the score's own texts stay as the engine wrote them. It serves the strengths
// and the rights to check; the missing points are printed as they come.
std::vector<std::string> accented(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const auto& t : texts) out.push_back(restoreAccents(t));
  return out;
}

DiagnosticBox strengthsBox(const Inputs& in) {
  // No sentence of its own: the dossier screen's for the same list.
  DiagnosticBox b =
      box(DiagnosticBoxId::strengths, "Points solides", "Aucun point solide détecté pour le moment.");
  b.items = items(accented(in.score.strengths));
  return b;
}

// Lists the same texts that rightsBox passes to the pre-evaluation, with no cap, so both boxes
// start from the same gaps.
DiagnosticBox missingBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::missing, "Pièces manquantes / points à compléter",
                        "Aucun oubli majeur détecté automatiquement.");
  b.items = items(in.score.missing);
  return b;
}

// The dossier map is computed here and not stored in Inputs because no other box reads it. A
// second reader should move it there, to keep the single run per engine.
DiagnosticBox packsRightsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::packsRights, "Packs / droits à vérifier",
                        "Aucun pack prioritaire détecté automatiquement. À rechercher manuellement si nécessaire.");
  b.items = items(accented(dossierMap(in.vault, in.score).rights));
  return b;
}

DiagnosticBox alertsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::alerts, "Alertes prudentes", "Aucune alerte majeure détectée.");
  std::vector<DiagnosticItem> danger, others;
  for (const DossierAlert& a : in.score.alerts) {
    // Both the list and its cap follow the alert's level. Once a list is full, later alerts of
    // that group are dropped, so the order of score.alerts decides which ones are kept.
    auto& list = a.level == AlertLevel::danger ? danger : others;
    const std::size_t cap = a.level == AlertLevel::danger ? kDangerAlerts : kOtherAlerts;
    if (list.size() < cap) list.push_back(item(a.title + " : " + a.message));
  }
  // Danger alerts go first, wherever they stood in the score; inside each group the original order
  // is kept.
  b.items = std::move(danger);
  b.items.insert(b.items.end(), others.begin(), others.end());
  return b;
}

DiagnosticBox documentsBox(const Inputs& in) {
  // No sentence of its own: the document table's.
  DiagnosticBox b = box(DiagnosticBoxId::documents, "Documents du dossier",
                        "Aucun document. Importez un PDF ou chargez le mode démo.");
  for (const DossierDocument& d : in.vault.documents) {
    // Turns a confidence on a 0 to 1 scale into a whole percentage, halves rounded up: 0.876 gives
    // 87.6, then 88.1, then 88.
    const long long percent = static_cast<long long>(std::floor(d.confidence * 100 + 0.5));
    b.items.push_back(item(d.name + " - " + d.type + " - " + d.organization + " - lecture : " + readingLabel(d) +
                           " - confiance IA " + std::to_string(percent) + "%"));
  }
  return b;
}

DiagnosticBox packActionsBox(const Inputs& in) {
  DiagnosticBox b = box(DiagnosticBoxId::packActions, "Actions guidées par les packs",
                        "Relire le dossier et vérifier les dates, pièces et organismes avant partage.");
  b.paragraphs.push_back(line(
      "Actions proposées par les packs de connaissances locaux : des pistes de préparation à adapter à la situation "
      "réelle, sans valeur de décision."));
  // Takes the first cards in the order received, so the ranking is left to packActionCards. The
  // bound on size() covers shorter lists.
  for (std::size_t i = 0; i < in.cards.size() && i < kActionCards; ++i) {
    const PackActionCard& c = in.cards[i];
    b.items.push_back(
        item(c.title, {led("Vérifier :", c.verify), led("Préparer :", c.prepare), led("Éviter :", c.avoid)}));
  }
  return b;
}

// Takes no input: these four cautions are the same for every dossier, so the box cannot be empty.
DiagnosticBox cautionsBox() {
  DiagnosticBox b = box(DiagnosticBoxId::cautions, "Avertissements prudents");
  b.items = items({"À vérifier avec les organismes ou professionnels compétents.",
                   "À préparer avant partage : dates, pièces, preuves et cohérence.",
                   "À demander confirmation pour toute aide, tout droit ou tout organisme concerné.",
                   "Ombrivel aide à comprendre et préparer, sans remplacer une décision officielle."});
  return b;
}

}  // namespace

// Sets the heading fields first, then runs the engines, then builds the boxes from their results.
// The first step cannot move down, because titleBox reads those fields.
DossierDiagnostic buildDossierDiagnostic(const Vault& vault, const std::optional<std::string>& demoScenario,
                                         TimePoint now) {
  DossierDiagnostic d;
  // Depends only on whether a scenario was passed. An unknown id, or an empty one, still gives the
  // demonstration title, but an unknown id gets no profile.
  d.title = demoScenario ? "Rapport de démonstration Ombrivel" : "Diagnostic Ombrivel - Dossier intelligent";
  d.version = kAppVersion;
  d.generatedAt = frenchDateTime(isoTime(now));
  if (demoScenario)
    if (const DemoScenario* s = knownScenario(*demoScenario))
      d.demoProfile = s->title + " - " + s->profile + ". " + s->summary;

  // The empty braces hold the place of the readiness, the cards and the mobile documents. The
  // first two take in.score, so they are computed once this object exists. The values follow the
  // member order of Inputs.
  Inputs in{vault, now, dossierScore(vault), {}, analyzeDecisions(vault.documents), {}, {}};
  in.readiness = shareReadiness(vault, in.score);
  in.cards = packActionCards(vault, in.score);
  // The loop variable must be a reference: its address is kept, and the address of a copy would
  // dangle after each turn.
  for (const DossierDocument& doc : vault.documents)
    if (isMobileDocument(doc)) in.mobileDocuments.push_back(&doc);

  // The order of this list is the order of the boxes in the report. A new box needs an entry here,
  // or its id will make diagnosticBox throw.
  d.boxes = {titleBox(d),
             journeyBox(in),
             solidityBox(in),
             synthesisBox(in),
             scoresBox(in),
             lettersBox(in),
             rightsBox(in),
             dailyRealityBox(in),
             mobileElementsBox(in),
             dictationFieldsBox(in),
             dictationSignalsBox(in),
             documentsReadBox(in),
             documentsToReviewBox(in),
             readingReliabilityBox(in),
             contradictionsBox(in),
             versionsBox(in),
             decisionAnalysisBox(in),
             prudentReadingBox(in),
             decisionSignalsBox(in),
             decisionWarningsBox(in),
             appealsBox(in),
             strengthsBox(in),
             missingBox(in),
             packsRightsBox(in),
             alertsBox(in),
             documentsBox(in),
             packActionsBox(in),
             cautionsBox()};
  return d;
}

// Searches by id, so callers do not depend on a box's position. The reference points into the
// diagnostic passed in, which must outlive it; do not pass a temporary.
const DiagnosticBox& diagnosticBox(const DossierDiagnostic& diagnostic, DiagnosticBoxId id) {
  for (const DiagnosticBox& b : diagnostic.boxes)
    if (b.id == id) return b;
  // Reached only when the diagnostic lacks the box, for example one filled by hand. Throwing
  // avoids returning a reference to nothing.
  throw std::out_of_range("dossier diagnostic without box " + toString(id));
}

}  // namespace ombrivel
