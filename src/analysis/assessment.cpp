/*
 * Scores a dossier from what its documents say. Each document is reduced to a few facts, kept
 * while it stays unchanged; assessDossier merges them into flags, and the flags, with the guidance
 * bonus and the pack guidance, fill the strengths and the points to treat. The number of those
 * points drives completeness, the flags drive defensibility, and commissionScoreOf blends the two
 * into the score that sets the status. The alerts come last because they need both the points and
 * the status. dossierScore then gives the texts their readable accents, and dossierScoreFromJson
 * rebuilds such a score from JSON.
 */
#include "analysis/assessment.h"

#include <algorithm>
#include <optional>

#include "analysis/assessment_table.h"
#include "analysis/guidance_rules.h"
#include "analysis/walking_perimeter.h"
#include "core/document_memo.h"
#include "core/text/extractors.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/ocr_repair.h"
#include "core/unicode.h"
#include "knowledge/pack_guidance.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DossierAssessment)
OMBRIVEL_RECORD_DEFINE(DossierScore)

namespace {

constexpr int kScoreCap = 95;
constexpr int kLowFloor = 5;
// Together with kDefensibilityFloor this blends to 59, above kOrangeFrom, so a dossier that earns
// both floors is never red. Lowering either floor, or raising kOrangeFrom, can break that.
constexpr int kCompletenessFloor = 68;
constexpr int kDefensibilityFloor = 48;
constexpr int kGreenFrom = 72;
constexpr int kOrangeFrom = 45;
// Counted in UTF-16 units, not bytes: "é" counts for one although UTF-8 stores it in two.
constexpr std::size_t kRichStoryUnits = 1200;

// Must build the same text as factsOfDocument, or the public tests below would answer differently
// from the assessment for the same document.
std::string assessmentText(const DossierDocument& d) {
  return joinFolded(foldTextDashes(documentLabels(d)), *foldedOnce(d.ocrText.value_or(""), foldTextDashes));
}

bool hasAnyIntent(const DossierDocument& d, const std::vector<std::string>& codes) {
  for (const std::string& code : codes)
    if (d.hasIntent(code)) return true;
  return false;
}

// The intents are tried first, so the keyword scan of a possibly long text runs only when none
// matches. `folded` must come from foldTextDashes, the fold also given for the keywords. mdphIn
// and storyIn work the same way.
bool medicalIn(const DossierDocument& d, const std::string& folded) {
  const AssessmentKeywords& k = assessmentKeywords();
  return hasAnyIntent(d, k.medicalIntents) || mentionsAny(folded, k.medical, foldTextDashes);
}
bool mdphIn(const DossierDocument& d, const std::string& folded) {
  const AssessmentKeywords& k = assessmentKeywords();
  return hasAnyIntent(d, k.mdphIntents) || mentionsAny(folded, k.mdph, foldTextDashes);
}
bool storyIn(const DossierDocument& d, const std::string& folded) {
  const AssessmentKeywords& k = assessmentKeywords();
  return hasAnyIntent(d, k.lifeProjectIntents) || mentionsAny(folded, k.lifeProject, foldTextDashes);
}

// The three tests and the walking distance share one fold of the read text, the
// costliest step: it may hold 20 000 characters per document.
struct DocumentFacts {
  bool medical = false;
  bool mdph = false;
  bool story = false;
  std::optional<int> walking;  // read only for medical and story documents
};

DocumentFacts factsOfDocument(const DossierDocument& d) {
  const std::shared_ptr<const std::string> read = foldedOnce(d.ocrText.value_or(""), foldTextDashes);
  const std::string& text = *read;
  const std::string folded = joinFolded(foldTextDashes(documentLabels(d)), text);
  // The braces fill the fields in declaration order. Three of them are bool, so reordering
  // DocumentFacts would swap their meaning without an error. The distance is then searched in the
  // name and read text only, not in notes or suggested actions.
  DocumentFacts f{medicalIn(d, folded), mdphIn(d, folded), storyIn(d, folded), std::nullopt};
  // The name, a line break and the read text.
  if (f.medical || f.story) f.walking = extractWalkingDistance(joinFolded(foldTextDashes(d.name), text), "dossier");
  return f;
}

// Each document's facts are read once while it stays unchanged.
std::vector<DocumentFacts> factsOf(const std::vector<DossierDocument>& documents) {
  // Since results are reused, factsOfDocument may depend on nothing but the document it is given.
  DocumentMemo<DocumentFacts>& memo = keptPerDocument<DocumentFacts>(KeptPerDocument::assessmentFacts);
  std::vector<DocumentFacts> facts;
  facts.reserve(documents.size());
  // One entry per document, in the same order: crossCheck and assessDossier match facts to
  // documents by position.
  for (const auto& f : memo.of(documents, factsOfDocument)) facts.push_back(*f);
  return facts;
}

// `facts` must be parallel to `documents`: the medical and story members of a disagreement are
// positions in the readings and are used here to index the documents.
std::vector<std::string> crossCheck(const std::vector<DossierDocument>& documents,
                                    const std::vector<DocumentFacts>& facts) {
  std::vector<WalkingReading> readings;
  readings.reserve(facts.size());
  for (const DocumentFacts& f : facts) readings.push_back({f.medical, f.story, f.walking});
  std::vector<std::string> messages;
  for (const WalkingDisagreement& w : walkingDisagreements(readings))
    messages.push_back("Périmètre de marche à vérifier : " + documents[w.medical].name + " indique environ " +
                       std::to_string(w.medicalMeters) + " m, alors que " + documents[w.story].name +
                       " indique environ " + std::to_string(w.storyMeters) + " m.");
  // A pair read twice (a duplicated import) is one point to verify, not two.
  return uniqueNonEmpty(messages);
}

// Not exclusive with partiallyRead: an unsupported OCR status with an uncertain reading quality
// satisfies both, and the document then gets both alerts.
bool unreadDocument(const DossierDocument& d) {
  return d.ocrStatus == OcrStatus::unsupported || d.readingQuality == ReadingQuality::metadata_only;
}

bool partiallyRead(const DossierDocument& d) {
  return d.ocrStatus == OcrStatus::partial || d.readingQuality == ReadingQuality::partial ||
         d.readingQuality == ReadingQuality::uncertain;
}

// Needs the transfer intent, one of the two story intents and enough text. assessDossier lets such
// a document stand in for the second document its floors otherwise ask for.
bool richPhoneStory(const DossierDocument& d) {
  return d.hasIntent("MOBILE_DOCUMENT_TRANSFER") &&
         (d.hasIntent("MOBILE_FUNCTIONAL_REALITY") || d.hasIntent("MOBILE_VOICE_DOSSIER_FIELDS")) &&
         utf16Length(d.ocrText.value_or("")) >= kRichStoryUnits;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void append(std::vector<DossierAlert>& to, const std::vector<DossierAlert>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

std::vector<std::string> restoredAll(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(restoreAccents(t));
  return out;
}

int wholeNumber(const Json& j, const char* key) {
  const double n = jsonNumber(j, key);
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined behaviour. The cast cuts towards zero, so 59.9 reads as 59.
  return n >= -1e6 && n <= 1e6 ? static_cast<int>(n) : 0;  // NaN and huge values read as 0
}

// Items that are not strings are dropped, so the result can be shorter than the JSON list.
std::vector<std::string> textList(const Json& j, const char* key) {
  std::vector<std::string> out;
  for (const Json& item : jsonList(j, key))
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

}  // namespace

bool mentionsCertificateOrDoctor(const DossierDocument& d) { return medicalIn(d, assessmentText(d)); }
bool isMdphDocument(const DossierDocument& d) { return mdphIn(d, assessmentText(d)); }
bool isLifeProjectDocument(const DossierDocument& d) { return storyIn(d, assessmentText(d)); }

bool hasUnresolvedOrganization(const DossierDocument& d) {
  return foldTextDashes(d.organization).find("verifier") != std::string::npos;
}

std::vector<std::string> crossCheckWalkingPerimeter(const std::vector<DossierDocument>& documents) {
  return crossCheck(documents, factsOf(documents));
}

int commissionScoreOf(int completeness, int defensibility) {
  // (11c + 9d) / 20 with halves up, in integers so 0.55 × 68 + 0.45 × 48 is exactly 59.
  const int twentieths = 11 * completeness + 9 * defensibility + 10;
  // Integer division cuts towards zero, so the negative side is turned into a floor by hand:
  // scores of -1 and 0 give -1 twentieth and a result of -1, where plain division would give 0.
  // Negative values can come from dossierScoreFromJson, whose limit of a million also keeps these
  // products within an int.
  return twentieths >= 0 ? twentieths / 20 : -((-twentieths + 19) / 20);
}

DossierStatus statusOfScore(int commissionScore) {
  if (commissionScore >= kGreenFrom) return DossierStatus::green;
  if (commissionScore >= kOrangeFrom) return DossierStatus::orange;
  return DossierStatus::red;
}

std::vector<DossierAlert> documentAlerts(const std::vector<DossierDocument>& documents,
                                         const std::vector<std::string>& missing, DossierStatus status) {
  const AssessmentWording& w = assessmentWording();
  std::vector<DossierAlert> alerts;
  for (const std::string& point : missing) alerts.push_back({"À vérifier", point, AlertLevel::warning});
  for (const DossierDocument& d : documents) {
    // Urgency belongs to the document, so all the notes of an urgent one become danger alerts,
    // while its suggested actions stay at info level.
    const bool urgent = d.urgency == Urgency::urgent;
    for (const std::string& note : d.notes)
      alerts.push_back({urgent ? "Urgent" : "Point de vigilance", note + " — " + d.name, urgent ? AlertLevel::danger : AlertLevel::warning});
    for (const std::string& action : d.suggestedActions)
      alerts.push_back({"Action proposée", action + " — " + d.name, AlertLevel::info});
    if (unreadDocument(d))
      alerts.push_back({w.unreadAlertTitle,
                        "Le document " + d.name +
                            " est classé prudemment, mais son contenu n'a pas encore été lu. Importer une image "
                            "lisible, convertir le PDF en texte ou coller un extrait avant de conclure.",
                        AlertLevel::warning});
    if (partiallyRead(d))
      alerts.push_back({w.partialAlertTitle,
                        "Le document " + d.name +
                            " contient un texte reconnu partiel ou incertain. Corriger le texte avant export si une "
                            "information importante manque.",
                        AlertLevel::warning});
  }
  if (status == DossierStatus::green) alerts.push_back({w.reviewAlertTitle, w.reviewAlertMessage, AlertLevel::info});
  return alerts;
}

DossierAssessment assessDossier(const std::vector<DossierDocument>& documents) {
  const AssessmentWording& w = assessmentWording();
  const AssessmentKeywords& k = assessmentKeywords();
  const std::vector<DocumentFacts> facts = factsOf(documents);

  bool medical = false, mdph = false, story = false, urgent = false, unread = false, partial = false,
       unresolved = false, invalidity = false, richStory = false;
  // An empty dossier leaves every flag false, which sends the medical, MDPH and story points to
  // the missing list below.
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const DossierDocument& d = documents[i];
    medical |= facts[i].medical;
    mdph |= facts[i].mdph;
    story |= facts[i].story;
    urgent |= d.urgency == Urgency::urgent;
    unread |= unreadDocument(d);
    partial |= partiallyRead(d);
    unresolved |= hasUnresolvedOrganization(d);
    invalidity |= hasAnyIntent(d, k.invalidityIntents);
    richStory |= richPhoneStory(d);
  }
  const std::vector<std::string> contradictions = crossCheck(documents, facts);
  const GuidanceBonus bonus = guidanceBonus(documents);
  const PackGuidance packs = packsForDossier(documents);

  // Each of the three expected kinds of pieces adds one text to one of these lists, never to both;
  // the other points are added only when their condition holds.
  std::vector<std::string> strengths, missing;
  if (!documents.empty()) strengths.push_back(std::to_string(documents.size()) + " document(s) importé(s)");
  (medical ? strengths : missing).push_back(medical ? w.medicalStrength : w.medicalMissing);
  (mdph ? strengths : missing).push_back(mdph ? w.mdphStrength : w.mdphMissing);
  (story ? strengths : missing).push_back(story ? w.storyStrength : w.storyMissing);
  if (invalidity) strengths.push_back(w.invalidityStrength);
  if (unresolved) missing.push_back(w.unresolvedMissing);
  if (unread) missing.push_back(w.unreadMissing);
  if (partial) missing.push_back(w.partialMissing);
  if (!contradictions.empty()) missing.push_back(w.contradictionMissing);
  if (urgent) missing.push_back(w.urgentMissing);
  append(strengths, bonus.strengths);
  append(strengths, packs.strengths);
  append(missing, bonus.missing);
  append(missing, packs.missing);
  // Duplicates and empty texts must go before the counting below, or a point raised by two sources
  // would weigh twice in completeness.
  strengths = uniqueNonEmpty(strengths);
  missing = uniqueNonEmpty(missing);

  // A certificate and a story are both required, and a single document is enough only when it is a
  // rich phone story.
  const bool corePieces = medical && story && (documents.size() >= 2 || richStory);
  const bool anchor = mdph || invalidity || urgent;
  // One contradiction is enough to lose both floors, whatever pieces are there.
  const bool floorsHold = corePieces && anchor && contradictions.empty();
  const int completenessFloor = floorsHold ? kCompletenessFloor : kLowFloor;
  const int defensibilityFloor = floorsHold ? kDefensibilityFloor : kLowFloor;

  // With 4 strengths, 2 missing points and no bonus: 25 + 64 - 14 = 75. Any text added to either
  // list therefore moves the score, even one meant only for display.
  int completeness = 25 + 16 * static_cast<int>(strengths.size()) - 7 * static_cast<int>(missing.size()) +
                     bonus.completenessBonus;
  // Keeps the result between the floor and 95: 7 strengths and nothing missing make 137, cut to
  // 95, while no strength and 5 missing make -10, raised to 5, or to 68 when the floors hold.
  completeness = std::max(std::min(completeness, kScoreCap), completenessFloor);

  // Before bonus and penalty, a dossier with certificate and story, no unresolved organisation,
  // full reading, no contradiction and no urgency reaches 30 + 20 + 16 + 6 + 4 = 76; an unread
  // document brings it to 62. An empty dossier gets 30 - 12 - 8 + 6 + 4 = 20.
  int defensibility = 30;
  defensibility += medical ? 20 : -12;
  defensibility += story ? 16 : -8;
  defensibility += unresolved ? -10 : 6;
  if (unread) defensibility -= 14;
  if (partial) defensibility -= 8;
  if (!contradictions.empty()) defensibility -= 12;
  defensibility += urgent ? -6 : 4;
  defensibility += bonus.defensibilityBonus - bonus.defensibilityPenalty;
  defensibility = std::max(std::min(defensibility, kScoreCap), defensibilityFloor);

  DossierAssessment a;
  a.completenessScore = completeness;
  a.defensibilityScore = defensibility;
  // Uses the limited scores, so the blend also stays within 5 to 95.
  a.commissionScore = commissionScoreOf(completeness, defensibility);
  a.status = statusOfScore(a.commissionScore);
  a.explanation = a.status == DossierStatus::green    ? w.explanationGreen
                  : a.status == DossierStatus::orange ? w.explanationOrange
                                                      : w.explanationRed;
  // Needs the final status and the complete missing list, so it must run before that list is moved
  // into the result below.
  a.alerts = documentAlerts(documents, missing, a.status);
  for (const std::string& c : contradictions) a.alerts.push_back({"Contradiction possible", c, AlertLevel::warning});
  append(a.alerts, bonus.alerts);
  append(a.alerts, packs.alerts);
  a.strengths = std::move(strengths);
  a.missing = std::move(missing);
  return a;
}

// Restores the accents of the lists and alerts; the explanation is copied as it is. The strengths
// need this step beyond display, since the action plan finds mobilised packs by the accented word
// "mobilisé".
DossierScore dossierScore(const Vault& vault) {
  DossierAssessment a = assessDossier(vault.documents);
  DossierScore s;
  s.status = a.status;
  s.score = a.commissionScore;
  s.completenessScore = a.completenessScore;
  s.defensibilityScore = a.defensibilityScore;
  s.explanation = a.explanation;
  s.missing = restoredAll(a.missing);
  s.strengths = restoredAll(a.strengths);
  s.alerts.reserve(a.alerts.size());
  for (const DossierAlert& alert : a.alerts)
    s.alerts.push_back({restoreAccents(alert.title), restoreAccents(alert.message), alert.level});
  return s;
}

std::vector<std::string> scoreExplanationLines(const DossierScore& score) {
  const std::string c = std::to_string(score.completenessScore);
  const std::string d = std::to_string(score.defensibilityScore);
  // Recomputed from the two parts instead of taken from score.score, so the printed sum stays
  // right even for a score handed in with parts that do not match it.
  const std::string blend = std::to_string(commissionScoreOf(score.completenessScore, score.defensibilityScore));
  std::vector<std::string> lines = {"Prêt au dépôt = 55 % dossier complet (" + c + "/100) + 45 % solidité (" + d +
                                    "/100) = " + blend + "/100."};
  append(lines, assessmentWording().explanationLines);
  return lines;
}

std::string dossierStatusLabel(DossierStatus status) {
  switch (status) {
    case DossierStatus::green: return "Dossier prêt au dépôt";
    case DossierStatus::orange: return "Améliorable";
    // Red leaves the switch and shares the last return with any value outside the enumerators.
    case DossierStatus::red: break;
  }
  return "Dossier fragile";
}

std::string dossierStatusClass(DossierStatus status) { return "status-" + toString(status); }

// Anything but an object gives the default score: red, zeros and empty lists. The numbers are not
// limited to 0 to 100, nor is the status compared with the score.
DossierScore dossierScoreFromJson(const Json& j) {
  DossierScore s;
  if (!j.is_object()) return s;
  s.status = enumFromText(jsonText(j, "status"), DossierStatus::red);
  s.score = wholeNumber(j, "score");
  s.completenessScore = wholeNumber(j, "completenessScore");
  s.defensibilityScore = wholeNumber(j, "defensibilityScore");
  s.explanation = jsonText(j, "explanation");
  s.missing = textList(j, "missing");
  s.strengths = textList(j, "strengths");
  s.alerts = listFromJson<DossierAlert>(jsonList(j, "alerts"));
  return s;
}

}  // namespace ombrivel
