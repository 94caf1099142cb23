/*
 * Draws dossier-level findings from the documents of a vault and from its latest import report.
 * Text is read in checkFactsOf, whose results are kept per document and looked up by document
 * index in dossierChecks, walkingPerimeterChecks and versionGroups. readingRisk relies on statuses
 * and import counts instead of those facts. shareReadiness combines the reading risk, the
 * documents to review and the walking contradictions before it consults the score. versionChanges
 * compares only the first and last entries of a group, so it needs the order that versionGroups
 * gives.
 */
#include "analysis/dossier_checks.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "analysis/dossier_checks_table.h"
#include "analysis/walking_perimeter.h"
#include "core/document_memo.h"
#include "core/text/extractors.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DossierCheck)
OMBRIVEL_RECORD_DEFINE(ReadingRisk)
OMBRIVEL_RECORD_DEFINE(ShareReadiness)
OMBRIVEL_RECORD_DEFINE(VersionEntry)
OMBRIVEL_RECORD_DEFINE(VersionGroup)

namespace {

// Reaching either of these two limits is enough for a fragile reading: three documents to review,
// or two files rejected by the last import.
constexpr int kFragileReviewCount = 3;
constexpr int kFragileRejectedCount = 2;
constexpr int kStaleMonths = 6;

// The labels and the read text, folded: what the piece tests see.
std::string checkText(const DossierDocument& d, const std::string& foldedReadText) {
  // Only the labels are folded here. The read text must arrive already folded, which lets
  // checkFactsOf use one fold for several tests.
  return joinFolded(foldText(documentLabels(d)), foldedReadText);
}
std::string checkText(const DossierDocument& d) { return checkText(d, *foldedOnce(d.ocrText.value_or(""), foldText)); }

// The intent is tested first, so a document already classified as a certificate needs no word
// search. `folded` must come from foldText, the same fold that is passed along for the keywords.
bool medicalIn(const DossierDocument& d, const std::string& folded) {
  return d.hasIntent("MEDICAL_CERTIFICATE") || mentionsAny(folded, pieceKeywords().medical, foldText);
}
bool mdphIn(const DossierDocument& d, const std::string& folded) {
  return d.hasIntent("MDPH_CASE") || mentionsAny(folded, pieceKeywords().mdph, foldText);
}
// Any one of the listed intent codes settles it; the words are searched only when the document
// carries none of them.
bool storyIn(const DossierDocument& d, const std::string& folded) {
  for (const std::string& code : pieceKeywords().lifeStoryIntents)
    if (d.hasIntent(code)) return true;
  return mentionsAny(folded, pieceKeywords().lifeStory, foldText);
}

// The name, a line break and the read text, folded: what the distance, pain and
// upper-limb readers see.
std::string measureText(const DossierDocument& d, const std::string& foldedReadText) {
  return joinFolded(foldText(d.name), foldedReadText);
}

std::optional<int> walkingOf(const std::string& folded) { return extractWalkingDistance(folded, "dossier"); }

// Returns copies in vault order, so the result stays valid when the vault changes later.
std::vector<DossierDocument> documentsToReview(const Vault& vault) {
  std::vector<DossierDocument> out;
  for (const DossierDocument& d : vault.documents)
    if (isDocumentToReview(d)) out.push_back(d);
  return out;
}

// What the checks read in one document, from one fold of its text; kept while the
// document is unchanged, so a dossier that gains a document reads only that one.
struct CheckFacts {
  bool mdph = false, medical = false, story = false;
  std::optional<int> walking;  // as read, 0 included
  std::optional<int> pain;
  bool upperLimb = false;
  std::optional<std::string> date;  // read from the name and the text
};

// Uses two different texts: the piece tests see labels and read text, while the measures see only
// the name and read text. A word found only in the other labels can therefore mark a piece but
// never yield a distance or a pain score.
CheckFacts checkFactsOf(const DossierDocument& d) {
  // This pointer must live as long as `text`, which is only a reference into the string it holds.
  const std::shared_ptr<const std::string> read = foldedOnce(d.ocrText.value_or(""), foldText);
  const std::string& text = *read;
  const std::string folded = checkText(d, text);
  CheckFacts f;
  f.mdph = mdphIn(d, folded);
  f.medical = medicalIn(d, folded);
  f.story = storyIn(d, folded);
  const std::string measured = measureText(d, text);
  f.walking = walkingOf(measured);
  // `measured` is folded already, and folding again changes nothing.
  f.pain = extractPainScoreFolded(measured);
  f.upperLimb = mentionsAny(measured, upperLimbWords(), foldText);
  // The date reader gets the unfolded name and text, unlike the readers above. The line break
  // keeps the end of the name from running into the first word of the letter.
  f.date = detectDocumentDateInLongText(d.name + "\n" + d.ocrText.value_or(""));  // no collapsed copy of the letter
  return f;
}

// The result runs parallel to `documents`: callers use entry i for document i. checkFactsOf must
// depend on nothing but the document, because its result is reused while that document is
// unchanged.
std::vector<std::shared_ptr<const CheckFacts>> checkFacts(const std::vector<DossierDocument>& documents) {
  DocumentMemo<CheckFacts>& memo = keptPerDocument<CheckFacts>(KeptPerDocument::checkFacts);
  return memo.of(documents, checkFactsOf);
}

}  // namespace

// These three public tests build the folded text for the single document they are given, without
// going through the kept facts, but apply the same rules as checkFactsOf.
bool mentionsMedicalPiece(const DossierDocument& d) { return medicalIn(d, checkText(d)); }
bool isMdphPiece(const DossierDocument& d) { return mdphIn(d, checkText(d)); }
bool isLifeStoryPiece(const DossierDocument& d) { return storyIn(d, checkText(d)); }

// A missing needsReview counts as false, so the reading status alone can still send a document to
// review.
bool isDocumentToReview(const DossierDocument& d) {
  return d.needsReview.value_or(false) || d.ocrStatus == OcrStatus::unsupported || d.ocrStatus == OcrStatus::failed ||
         d.ocrStatus == OcrStatus::partial;
}

// Works in two steps: one pass gathers flags over the whole vault, then the checks are derived
// from them in a fixed order. The flags may come from different documents, so an MDPH form and a
// separate certificate together count as both being present. An empty vault gives no checks.
std::vector<DossierCheck> dossierChecks(const Vault& vault) {
  bool mdph = false, medical = false, story = false, missingRequest = false, proof = false, insurance = false,
       invalidity = false, unreadImportant = false;
  const auto facts = checkFacts(vault.documents);
  for (std::size_t i = 0; i < vault.documents.size(); ++i) {
    const DossierDocument& d = vault.documents[i];
    mdph |= facts[i]->mdph;
    medical |= facts[i]->medical;
    story |= facts[i]->story;
    missingRequest |= d.hasIntent("MISSING_DOCUMENTS");
    // Proof is looked for in the name, type and intents only, so a letter that merely mentions a
    // «preuve» in its body does not cancel the missing-proof check.
    proof |= foldText(d.name + ' ' + d.type + ' ' + joined(d.intents, " ")).find("preuve") != std::string::npos;
    insurance |= d.hasIntent("INSURANCE_CLAIM");
    invalidity |= d.hasIntent("INVALIDITY_CPAM");
    // A document matters here when it is not of normal urgency or its organisation has been
    // identified. Only needsReview is consulted, not the wider isDocumentToReview.
    unreadImportant |= d.needsReview.value_or(false) && (d.urgency != Urgency::normal || d.organization != "À vérifier");
  }
  std::vector<DossierCheck> checks;
  // The certificate is judged only in a dossier that mentions the MDPH; without that mention
  // neither branch adds anything.
  if (mdph && medical)
    checks.push_back({"MDPH + certificat repérés",
                      "Certificat repéré : vérifier sa date, sa précision fonctionnelle et sa cohérence avec le récit "
                      "du quotidien.",
                      AlertLevel::info});
  else if (mdph)
    checks.push_back({"MDPH sans certificat clair",
                      "Le dossier mentionne la MDPH, mais aucun certificat médical n'est clairement repéré dans les "
                      "pièces importées.",
                      AlertLevel::warning});
  if (mdph && !story)
    checks.push_back({"Projet de vie absent ou peu visible",
                      "Ajouter un récit simple du quotidien peut rendre le dossier plus compréhensible.", AlertLevel::warning});
  if (missingRequest && !proof)
    checks.push_back({"Demande de pièces sans preuve d'envoi",
                      "Si des pièces ont déjà été envoyées, ajouter une preuve de dépôt ou d'envoi.", AlertLevel::warning});
  if (insurance && invalidity)
    checks.push_back({"CPAM et assurance à ne pas confondre",
                      "Les deux parcours peuvent se répondre, mais les organismes et pièces ne sont pas identiques.",
                      AlertLevel::warning});
  if (unreadImportant)
    checks.push_back({"Lecture incomplète d'un document important",
                      "Un document utile au dossier n'a pas été lu complètement. Relire ou compléter le texte avant "
                      "export.",
                      AlertLevel::danger});
  return checks;
}

// Pairs each certificate's distance with the stories' distances through walkingDisagreements, then
// words each disagreement.
std::vector<DossierCheck> walkingPerimeterChecks(const Vault& vault) {
  const std::vector<DossierDocument>& docs = vault.documents;
  std::vector<WalkingReading> readings;
  readings.reserve(docs.size());
  // Exactly one reading per document, even without a distance: the indexes in each disagreement
  // are used below to find the document names.
  for (const auto& f : checkFacts(docs)) readings.push_back({f->medical, f->story, f->walking});
  std::vector<DossierCheck> checks;
  // One check per pair, repeats included (see the header).
  for (const WalkingDisagreement& w : walkingDisagreements(readings))
    checks.push_back({"Périmètre de marche incohérent",
                      docs[w.medical].name + " : environ " + std::to_string(w.medicalMeters) + " m. " +
                          docs[w.story].name + " : environ " + std::to_string(w.storyMeters) +
                          " m. À relire avant export.",
                      AlertLevel::warning});
  return checks;
}

// Builds the explanatory lines first and the level afterwards. With no report, the rejected count
// is zero and only the documents decide.
ReadingRisk readingRisk(const Vault& vault) {
  ReadingRisk risk;
  if (vault.importReports && !vault.importReports->empty()) risk.lastImport = vault.importReports->front();
  std::size_t toReview = 0;
  for (const DossierDocument& d : vault.documents) toReview += isDocumentToReview(d) ? 1 : 0;
  const int rejected = risk.lastImport ? risk.lastImport->rejectedCount : 0;

  if (toReview > 0)
    risk.items.push_back(std::to_string(toReview) + " document(s) doivent être relus ou complétés avant export.");
  if (rejected > 0)
    risk.items.push_back(std::to_string(rejected) + " fichier(s) n'ont pas été importés lors du dernier import.");
  // This line informs only: the level below depends on the documents to review and the rejected
  // files, not on the OCR counts.
  if (risk.lastImport &&
      risk.lastImport->ocrPartial + risk.lastImport->ocrFailed + risk.lastImport->ocrUnsupported > 0)
    risk.items.push_back("Le dernier import contient une lecture OCR partielle, échouée ou non disponible.");
  // Keeps the list from ever being empty, so there is always a sentence to show.
  if (risk.items.empty()) risk.items.push_back("Aucun signal critique de lecture détecté pour le moment.");

  // The stricter test must come first. One rejected file gives review, two give fragile; two
  // documents to review with one rejected file still give review, since the counts are not added
  // together.
  if (toReview >= kFragileReviewCount || rejected >= kFragileRejectedCount) {
    risk.level = ReadingRiskLevel::fragile;
    risk.label = "Lecture fragile";
  } else if (toReview > 0 || rejected > 0) {
    risk.level = ReadingRiskLevel::review;
    risk.label = "Lecture à relire";
  } else {
    risk.level = ReadingRiskLevel::ok;
    risk.label = "Lecture exploitable";
  }
  return risk;
}

// The first matching rule decides: a fragile reading, then anything left to review or
// contradictory, and only then the score. A green score with one document to review therefore
// gives review, not complete.
ShareReadiness shareReadiness(const Vault& vault, const DossierScore& score) {
  ShareReadiness s;
  s.readingRisk = readingRisk(vault);
  s.documentsToReview = documentsToReview(vault);
  s.contradictions = walkingPerimeterChecks(vault);
  if (s.readingRisk.level == ReadingRiskLevel::fragile)
    s.level = ShareReadinessLevel::fragile;
  else if (!s.documentsToReview.empty() || !s.contradictions.empty() ||
           s.readingRisk.level == ReadingRiskLevel::review)
    s.level = ShareReadinessLevel::review;
  else
    s.level = score.status == DossierStatus::green    ? ShareReadinessLevel::complete
              : score.status == DossierStatus::orange ? ShareReadinessLevel::partial
                                                      : ShareReadinessLevel::fragile;

  // Fragile has two sources, a fragile reading or a score neither green nor orange, and both get
  // the same wording.
  switch (s.level) {
    case ShareReadinessLevel::complete:
      s.label = "Exploitable, à relire";
      s.detail =
          "Le dossier semble structuré pour une relecture humaine avant partage. Aucune décision n'est garantie.";
      break;
    case ShareReadinessLevel::partial:
      s.label = "Partiel, à compléter";
      s.detail = "Le dossier contient des éléments utiles, mais plusieurs points restent à préparer ou à confirmer.";
      break;
    case ShareReadinessLevel::fragile:
      s.label = "Fragile";
      s.detail =
          "Le dossier semble trop incomplet ou incertain pour être partagé tel quel sans préparation complémentaire.";
      break;
    case ShareReadinessLevel::review:
      s.label = "À relire avant partage";
      s.detail =
          "Le dossier contient des éléments utiles, mais certains documents lus partiellement, non lus ou incohérents "
          "doivent être vérifiés avant export.";
      break;
  }
  return s;
}

// Groups first, then drops single documents and sorts what remains, so a group's place depends on
// its first document and not on its dates.
std::vector<VersionGroup> versionGroups(const Vault& vault) {
  std::vector<VersionGroup> groups;
  const auto facts = checkFacts(vault.documents);
  for (std::size_t i = 0; i < vault.documents.size(); ++i) {
    const DossierDocument& d = vault.documents[i];
    const CheckFacts& f = *facts[i];
    // The type takes precedence over the organisation: certificates from different bodies share
    // one group. «Certificat» may appear anywhere in the type, but «Projet de vie» must match it
    // exactly.
    const std::string label = d.type.find("Certificat") != std::string::npos ? "Certificats médicaux"
                              : d.type == "Projet de vie"                     ? "Projets de vie"
                                                                              : d.organization;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const VersionGroup& g) { return g.label == label; });
    // Insertion can move the vector's storage, so the iterator is taken from insert's result.
    if (it == groups.end()) it = groups.insert(groups.end(), VersionGroup{label, {}});
    VersionEntry e;
    e.doc = d;
    e.date = d.detectedDate.value_or("");
    // An empty detected date counts as missing. The date read from the name and text comes next,
    // and the date of adding is the last resort.
    if (e.date.empty()) e.date = f.date.value_or(d.addedAt);
    e.walking = f.walking;
    e.pain = f.pain;
    e.upperLimb = f.upperLimb;
    it->docs.push_back(std::move(e));
  }

  std::vector<VersionGroup> kept;
  for (VersionGroup& g : groups) {
    if (g.docs.size() < 2) continue;
    std::vector<std::pair<TimePoint, VersionEntry>> dated;
    std::vector<VersionEntry> ordered;
    for (VersionEntry& e : g.docs) {
      TimePoint t;
      // The date is parsed before the entry is moved, because a moved-from entry no longer has a
      // dependable date.
      if (parseIsoTime(e.date, t))
        dated.emplace_back(t, std::move(e));
      else
        ordered.push_back(std::move(e));  // undated: front, vault order
    }
    // Compares parsed times, not date strings, whose alphabetical order need not follow time.
    // Stability keeps vault order between equal dates.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [t, e] : dated) ordered.push_back(std::move(e));
    g.docs = std::move(ordered);
    kept.push_back(std::move(g));
  }
  return kept;
}

std::vector<std::string> versionChanges(const VersionGroup& group) { return versionChanges(group, now()); }

// Taking `today` as a parameter makes the age test repeatable; the overload above passes the
// current time.
std::vector<std::string> versionChanges(const VersionGroup& group, TimePoint today) {
  std::vector<std::string> changes;
  // front() and back() need at least one entry. This is the only case that returns an empty list.
  if (group.docs.empty()) return changes;
  const VersionEntry& first = group.docs.front();
  const VersionEntry& last = group.docs.back();
  // A distance of 0 is not compared, whereas a pain score of 0 is. From 200 m to 50 m gives
  // «Marche : 200 m → 50 m» with a possible worsening; from 0 m to 50 m gives nothing.
  if (first.walking && last.walking && *first.walking != 0 && *last.walking != 0 && *first.walking != *last.walking)
    changes.push_back("Marche : " + std::to_string(*first.walking) + " m → " + std::to_string(*last.walking) + " m (" +
                      (*last.walking < *first.walking ? "aggravation fonctionnelle possible" : "amélioration possible") +
                      " à vérifier).");
  if (first.pain && last.pain && *first.pain != *last.pain)
    changes.push_back("Douleur : " + std::to_string(*first.pain) + "/10 → " + std::to_string(*last.pain) + "/10 (" +
                      (*last.pain > *first.pain ? "douleur plus forte rapportée" : "douleur moins forte rapportée") +
                      " à relire).");
  // One direction only: a mention that disappears from the newer version is not reported.
  if (!first.upperLimb && last.upperLimb)
    changes.push_back(
        "Atteinte des bras / mains repérée dans une version plus récente : à relier aux gestes du quotidien et aux "
        "justificatifs.");
  if (isOlderThanMonths(last.date, kStaleMonths, today))
    changes.push_back(
        "La version la plus récente de ce groupe semble dater de plus de 6 mois : vérifier si un document plus récent "
        "est nécessaire.");
  if (changes.empty())
    changes.push_back(
        "Plusieurs versions repérées : relire les changements de dates, de limitations et de pièces jointes avant "
        "export.");
  return changes;
}

}  // namespace ombrivel
