/*
 * Turns the documents of a dossier into an assessment of its medical certificate: check statuses,
 * scores, alerts, work items and a French text for export. analyseCertificate leads: documents are
 * folded and joined into one corpus, a single search over it gives hit counts for four rule
 * tables, and later steps read those counts or earlier results. The grade, impact and risk
 * functions work on a score or a finished analysis and do not return to the documents. Folded
 * documents and pattern groups are kept between calls; the analysis itself is computed afresh.
 */
#include "practitioner/certificate_analysis.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/document_memo.h"
#include "core/french_date.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"
#include "practitioner/certificate_tables.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(CertificateCheck)
OMBRIVEL_RECORD_DEFINE(CertificateSection)
OMBRIVEL_RECORD_DEFINE(CertificateAnalysis)
OMBRIVEL_RECORD_DEFINE(CertificateGrade)
OMBRIVEL_RECORD_DEFINE(CdaphImpactRow)

namespace {

// The alert in alertsOf says 6 months in words, so a change here means changing that sentence too.
constexpr int kOldAfterDays = 183;

// The quality score: a base for a dossier with medical documents, points per check
// well met or only mentioned, a penalty for an old certificate, then the bounds.
constexpr struct {
  // 10 lies below min, so a dossier without medical documents ends at 12. With documents the
  // lowest possible sum is 36 - 12 = 24, above the lower bound.
  int noMedicalDocument = 10, base = 36;
  // Five checks met, two only mentioned and an old certificate give 36 + 5 * 8 + 2 * 3 - 12 = 70.
  // Eight met and a recent certificate give 100, cut to 94.
  int perCheckOk = 8, perCheckWarning = 3;
  int oldPenalty = 12;
  int min = 12, max = 94;
} kScore;

// A CERFA section's score: a base and points per pattern found, within bounds; its
// level from the score.
constexpr struct {
  // By patterns found: 0 gives 28, 1 gives 41, 2 gives 54, 3 gives 67, 4 gives 80, 5 gives 93, and
  // from 6 on the sum is cut to 96.
  int base = 28, perHit = 13;
  int min = 22, max = 96;
  // In patterns found, this means danger up to one, warning at two or three, ok from four.
  // cdaphImpact and underEvaluationRisks apply limits of their own to the same scores, so changing
  // base or perHit shifts their results too.
  int okFrom = 72, warningFrom = 46;
} kSection;

// Work items and risks are cut at their end, so the order in which they are added decides which
// survive.
constexpr std::size_t kMaxWorkItems = 16;
constexpr std::size_t kMissingAlerts = 5;
constexpr std::size_t kWarningAlerts = 3;
constexpr std::size_t kAlertsAmongRisks = 5;
constexpr std::size_t kMaxRisks = 7;

// A document's texts, each folded once. Folding texts joined by white space gives
// their folded forms joined by one blank (the fold works character by character and
// collapses white space), so every text the analysis reads is assembled from these
// pieces instead of folding the same letter again for each use.
struct FoldedDocument {
  // A document without read text has an empty ocrText, so readers need no test for absence.
  // foldDocument fills these fields by position: keep both orders the same, or texts land under
  // the wrong name.
  std::string name, type, organization, intents, notes, suggestedActions, ocrText;
};

FoldedDocument foldDocument(const DossierDocument& d) {
  return {foldText(d.name),
          foldText(d.type),
          foldText(d.organization),
          foldText(joined(d.intents, " ")),
          foldText(joined(d.notes, " ")),
          foldText(joined(d.suggestedActions, " ")),
          d.ocrText ? *foldedOnce(*d.ocrText, foldText) : std::string()};
}

// Medical documents, for the certificate assistant, are those whose labels or read text
// hold one of these words anywhere, even inside a longer word; suggested actions are
// not read. None holds a blank, so none can lie across two pieces: each piece is
// searched alone.
bool mentionsAnyMedicalWord(const FoldedDocument& f) {
  // The four words form one group, so element 0 of the answer tells whether at least one was
  // found. They are written in folded form because they are looked up in folded text.
  static const PhraseGroups kWords({{"certificat", "medical", "medecin", "mdph"}});
  for (const std::string* piece : {&f.name, &f.type, &f.organization, &f.intents, &f.notes, &f.ocrText})
    if (kWords.find(*piece)[0]) return true;
  return false;
}

// The medical documents lead so that they weigh first in what is read; every document
// follows, the medical ones again among them.
std::string buildCorpus(const std::vector<const FoldedDocument*>& medical,
                        const std::vector<std::shared_ptr<const FoldedDocument>>& all) {
  // These pointers lead into the folded documents, which the caller must keep alive until the
  // corpus is built.
  std::vector<const std::string*> pieces;
  // The text of a medical document thus enters the corpus twice. This raises no score, since
  // PatternHits records whether a pattern occurs, not how often.
  for (const FoldedDocument* f : medical)
    pieces.insert(pieces.end(), {&f->name, &f->type, &f->notes, &f->suggestedActions, &f->ocrText});
  for (const auto& f : all)
    pieces.insert(pieces.end(),
                  {&f->name, &f->type, &f->organization, &f->intents, &f->notes, &f->suggestedActions, &f->ocrText});
  std::size_t size = 0;
  for (const std::string* p : pieces) size += p->size() + 1;
  std::string corpus;
  corpus.reserve(size);
  for (const std::string* p : pieces) {
    // Skipping empty pieces avoids two blanks in a row, which folded text does not contain.
    if (p->empty()) continue;
    if (!corpus.empty()) corpus += ' ';
    corpus += *p;
  }
  return corpus;
}

// Every pattern of every table is its own group, so one pass over the corpus answers
// all of them and a pattern stored twice (with and without accents) counts twice.
// Each table gets, per row, the number of its patterns found.
// The tables are constant: their patterns are folded and bucketed once.
const PhraseGroups& allPatterns() {
  // The order of the groups is a contract with PatternHits: tables in this sequence, then rows,
  // then the patterns of each row. A table added here must be counted there at the same place.
  static const PhraseGroups kGroups = [] {
    std::vector<std::vector<std::string>> groups;
    auto add = [&](const auto& table) {
      for (const auto& row : table)
        for (const std::string& p : row.patterns) groups.push_back({foldText(p)});
    };
    add(certificateChecks());
    add(certificateSections());
    add(profileSignalRules());
    add(certificateWorkItemRules());
    return PhraseGroups(groups);
  }();
  return kGroups;
}

// Each vector runs parallel to its table: checks[i] is the count for row i of certificateChecks().
struct PatternHits {
  std::vector<int> checks, sections, profile, workItems;

  explicit PatternHits(const std::string& corpus) {
    const std::vector<bool> found = allPatterns().find(corpus);
    // Runs on across all four tables without a reset, and advances for patterns not found as well.
    // If the first two rows have 3 and 2 patterns, they read found[0] to found[2] and found[3] to
    // found[4], and the third starts at 5. Reordering the calls to count would give rows the
    // answers of others.
    std::size_t next = 0;
    auto count = [&](const auto& table, std::vector<int>& out) {
      for (const auto& row : table) {
        int n = 0;
        for (std::size_t i = 0; i < row.patterns.size(); ++i) n += found[next++] ? 1 : 0;
        out.push_back(n);
      }
    };
    count(certificateChecks(), checks);
    count(certificateSections(), sections);
    count(profileSignalRules(), profile);
    count(certificateWorkItemRules(), workItems);
  }
};

// Hits are distinct patterns, not mentions. A word stored with and without its accent makes two
// patterns with the same fold, so a single mention gives 2 and already means ok.
CertificateCheckStatus statusOfHits(int hits) {
  if (hits >= 2) return CertificateCheckStatus::ok;
  return hits == 1 ? CertificateCheckStatus::warning : CertificateCheckStatus::missing;
}

struct LatestDate {
  std::string iso;
  TimePoint when;
};

// The detected date wins over addedAt, which serves when the former is absent or empty. A text
// that does not parse leaves its document out; if none parses, the result is empty and the dossier
// does not count as old.
std::optional<LatestDate> latestMedicalDate(const std::vector<DossierDocument>& medical) {
  std::optional<LatestDate> latest;
  for (const DossierDocument& d : medical) {
    const std::string& text = d.detectedDate && !d.detectedDate->empty() ? *d.detectedDate : d.addedAt;
    TimePoint t;
    if (!parseIsoTime(text, t)) continue;
    if (!latest || t > latest->when) latest = LatestDate{text, t};
  }
  return latest;
}

// Labels are compared byte for byte, accents included. The pointer leads into the vector passed in
// and holds only while that vector is unchanged.
const CertificateCheck* checkNamed(const std::vector<CertificateCheck>& checks, const std::string& label) {
  for (const CertificateCheck& c : checks)
    if (c.label == label) return &c;
  return nullptr;
}

// A label that no check carries counts as not met. Renaming a check in its table without the
// literals in underEvaluationRisks and the section items that name it therefore changes results
// without an error.
bool checkIsOk(const std::vector<CertificateCheck>& checks, const std::string& label) {
  const CertificateCheck* c = checkNamed(checks, label);
  return c && c->status == CertificateCheckStatus::ok;
}

// A title not found gives 0, below each limit applied to these scores, so it reads as weakly
// documented. Scores of existing sections start at 28.
int sectionScore(const CertificateAnalysis& a, const char* title) {
  for (const CertificateSection& s : a.cerfaSections)
    if (s.title == title) return s.score;
  return 0;
}

// Both sides are folded, so case and accents do not matter. The fallback sentence of
// profileSignalsOf holds none of the words asked for (marche, conduite, fatigabilité, douleur), so
// it does not pass for evidence.
bool signalMentions(const CertificateAnalysis& a, const std::string& word) {
  const std::string folded = foldText(word);
  for (const std::string& s : a.profileSignals)
    if (foldText(s).find(folded) != std::string::npos) return true;
  return false;
}

const char* sectionStateWord(CertificateLevel status) {
  switch (status) {
    case CertificateLevel::ok: return "bien documenté";
    case CertificateLevel::warning: return "à compléter";
    default: return "faible";
  }
}

// The medical documents go to `medical`; the corpus every keyword test reads comes
// back. Each document is folded once while it stays unchanged.
std::string readDocuments(const Vault& vault, std::vector<DossierDocument>& medical) {
  DocumentMemo<FoldedDocument>& folds = keptPerDocument<FoldedDocument>(KeptPerDocument::certificateFolds);
  // kept[i] belongs to vault.documents[i]. Its shared pointers keep the folds alive while
  // medicalFolds and buildCorpus use bare pointers to them, so it must last until the corpus is
  // returned.
  const auto kept = folds.of(vault.documents, foldDocument);
  std::vector<const FoldedDocument*> medicalFolds;
  for (std::size_t i = 0; i < vault.documents.size(); ++i) {
    if (mentionsAnyMedicalWord(*kept[i])) {
      medical.push_back(vault.documents[i]);
      medicalFolds.push_back(kept[i].get());
    }
  }
  return buildCorpus(medicalFolds, kept);
}

std::vector<CertificateCheck> checksOf(const PatternHits& hits) {
  std::vector<CertificateCheck> checks;
  for (std::size_t i = 0; i < certificateChecks().size(); ++i) {
    const CertificateCheckRow& row = certificateChecks()[i];
    checks.push_back({row.label, row.detail, statusOfHits(hits.checks[i])});
  }
  return checks;
}

// Days are rounded down and the limit itself is not old: 183 days and 23 hours count as 183 and
// pass, 184 days do not. A date later than now gives a negative count and is not old.
bool isOutdated(TimePoint latest, TimePoint now) {
  using namespace std::chrono;
  return floor<days>(now - latest).count() > kOldAfterDays;
}

// Checks are read from the whole dossier, so some can be met even without a medical document; in
// that case they are left out of the score.
int qualityScore(bool noMedicalDocument, const std::vector<CertificateCheck>& checks, bool old) {
  int score = kScore.noMedicalDocument;
  if (!noMedicalDocument) {
    score = kScore.base;
    for (const CertificateCheck& c : checks)
      score += c.status == CertificateCheckStatus::ok        ? kScore.perCheckOk
               : c.status == CertificateCheckStatus::warning ? kScore.perCheckWarning
                                                             : 0;
  }
  if (old) score -= kScore.oldPenalty;
  return std::clamp(score, kScore.min, kScore.max);
}

// No medical document, an old one, then the first missing and the first vague checks.
std::vector<std::string> alertsOf(bool noMedicalDocument, bool old, const std::vector<CertificateCheck>& checks) {
  // As analyseCertificate calls this, the first two alerts exclude each other, since only a dated
  // medical document can be old. At most 1 + 5 + 3 = 9 alerts result.
  std::vector<std::string> alerts;
  if (noMedicalDocument) alerts.push_back("Aucun certificat médical clairement détecté dans le dossier importé.");
  if (old)
    alerts.push_back(
        "Le certificat le plus récent semble dater de plus de 6 mois : à actualiser si la situation a changé.");
  // Each counter rises only once the status test has passed, so the limits count checks of that
  // status, not places in the list. Two loops put the missing checks ahead of the vague ones.
  std::size_t missing = 0, warning = 0;
  for (const CertificateCheck& c : checks)
    if (c.status == CertificateCheckStatus::missing && missing++ < kMissingAlerts)
      alerts.push_back(c.label + " non retrouvé ou trop vague : à préciser si ce point concerne la personne.");
  for (const CertificateCheck& c : checks)
    if (c.status == CertificateCheckStatus::warning && warning++ < kWarningAlerts)
      alerts.push_back(c.label +
                       " détecté mais peu détaillé : une quantification peut renforcer la compréhension du dossier.");
  return alerts;
}

CertificateLevel sectionLevel(int score) {
  if (score >= kSection.okFrom) return CertificateLevel::ok;
  return score >= kSection.warningFrom ? CertificateLevel::warning : CertificateLevel::danger;
}

// The checks must be finished first. An item that names a check shows whenOk only if that check is
// ok, so a mere warning gets the otherwise text; an item that names none shows whenOk for any
// dossier.
std::vector<CertificateSection> sectionsOf(const PatternHits& hits, const std::vector<CertificateCheck>& checks) {
  std::vector<CertificateSection> sections;
  for (std::size_t i = 0; i < certificateSections().size(); ++i) {
    const CertificateSectionRow& row = certificateSections()[i];
    CertificateSection s;
    s.title = row.title;
    s.description = row.description;
    s.score = std::clamp(kSection.base + kSection.perHit * hits.sections[i], kSection.min, kSection.max);
    s.status = sectionLevel(s.score);
    for (const CertificateSectionItem& item : row.items)
      s.items.push_back(item.check.empty() || checkIsOk(checks, item.check) ? item.whenOk : item.otherwise);
    sections.push_back(std::move(s));
  }
  return sections;
}

std::vector<std::string> profileSignalsOf(const PatternHits& hits) {
  std::vector<std::string> signals;
  for (std::size_t i = 0; i < profileSignalRules().size(); ++i)
    if (hits.profile[i] > 0) signals.push_back(profileSignalRules()[i].label);
  // Keeps a line under the profile heading of the working text when no rule matched.
  if (signals.empty()) signals.push_back("profil fonctionnel à compléter avec les pièces importées");
  return signals;
}

// The checks not fully met, unquantified pain, then the missing work-item rules; at
// most kMaxWorkItems.
std::vector<std::string> workItemsOf(const std::vector<CertificateCheck>& checks, const PatternHits& hits,
                                     const std::string& corpus) {
  std::vector<std::string> items;
  for (const CertificateCheck& c : checks)
    if (c.status != CertificateCheckStatus::ok) items.push_back(c.label + " : " + c.detail);
  // In folded text, "douleur evaluee a 7/10" matches. "douleur depuis 2 ans, 7/10" does not: the
  // gap of up to 30 characters may hold no digit, so the 2 is taken for the score and no slash
  // follows it.
  static const JsRegex kPainOutOfTen(R"(douleur[^\d]{0,30}\d{1,2}\s*/\s*10)");
  // The corpus is made of folds, which are valid UTF-8.
  if (!kPainOutOfTen.testValid(corpus)) items.push_back("Douleur /10 à préciser");
  for (std::size_t i = 0; i < certificateWorkItemRules().size(); ++i)
    if (hits.workItems[i] == 0) items.push_back(certificateWorkItemRules()[i].text);
  if (items.size() > kMaxWorkItems) items.resize(kMaxWorkItems);
  return items;
}

// Reads the score, profile signals, sections and work items, so these must be filled in before the
// call.
std::string workingText(const CertificateAnalysis& a, const std::string& dateLabel) {
  std::vector<std::string> lines{
      "Résumé fonctionnel pour consultation / certificat médical MDPH",
      "",
      "Document préparatoire Ombrivel Pro - repère CERFA 15695*01, à vérifier selon la version officielle. Score "
      "qualité indicatif : " +
          std::to_string(a.score) + "/100.",
      "Date du certificat ou de la pièce médicale la plus récente : " + dateLabel + ".",
      "",
      "Vigilances issues du retour médecin :"};
  for (const std::string& p : doctorFeedbackPoints()) lines.push_back("- " + p);
  lines.insert(lines.end(), {"", "Profil fonctionnel détecté à partir des pièces importées :"});
  for (const std::string& s : a.profileSignals) lines.push_back("- " + s);
  lines.insert(lines.end(), {"", "Rubriques CERFA assisté à relire :"});
  for (const CertificateSection& s : a.cerfaSections)
    lines.push_back("- " + s.title + " : " + std::to_string(s.score) + "/100 (" + sectionStateWord(s.status) + ")");
  lines.insert(lines.end(), {"", "Lecture fonctionnelle réelle à documenter :"});
  for (const std::string& l : functionalReadingLines()) lines.push_back("- " + l);
  lines.insert(lines.end(), {"", "Éléments à vérifier / compléter avec le patient :"});
  for (const std::string& w : a.workItems) lines.push_back("- " + w);
  // Added whatever the analysis found, so the caveat closes each exported text.
  lines.insert(lines.end(),
               {"", "Garde-fou : " + certificateDisclaimer(),
                "Ombrivel n'écrit pas le certificat à la place du médecin, ne pose pas de diagnostic et ne promet "
                "aucune AAH, PCH, CMI, invalidité ou décision favorable."});
  return joined(lines, "\n");
}

}  // namespace

// The caller supplies now, so the age test can be repeated with a fixed time. The order of steps
// matters: readDocuments fills a.documents before its dates and emptiness are read, the checks
// precede the score, alerts, sections and work items built on them, and workingText comes last.
CertificateAnalysis analyseCertificate(const Vault& vault, TimePoint now) {
  CertificateAnalysis a;
  const std::string corpus = readDocuments(vault, a.documents);
  const PatternHits hits(corpus);
  a.checks = checksOf(hits);
  const std::optional<LatestDate> latest = latestMedicalDate(a.documents);
  a.isOld = latest && isOutdated(latest->when, now);
  a.latestDateLabel = latest ? frenchShortDate(latest->iso) : "date non détectée";
  a.score = qualityScore(a.documents.empty(), a.checks, a.isOld);
  a.alerts = alertsOf(a.documents.empty(), a.isOld, a.checks);
  a.cerfaSections = sectionsOf(hits, a.checks);
  a.profileSignals = profileSignalsOf(hits);
  a.workItems = workItemsOf(a.checks, hits, corpus);
  a.suggestions = certificateSuggestions();
  a.summaryExport = workingText(a, latest ? frenchShortDate(latest->iso) : "date à vérifier");
  return a;
}

// Limits are inclusive and tested from the top. With a recent certificate, six met checks give 84,
// just short of the first grade; one more check merely mentioned gives 87 and reaches it. A
// dossier without medical documents scores 12 and gets the last grade.
CertificateGrade gradeCertificate(int score) {
  if (score >= 85) return {"Certificat très exploitable", "rubriques principales bien documentées", CertificateLevel::ok};
  if (score >= 65)
    return {"Certificat correct mais améliorable", "quelques éléments fonctionnels restent à préciser",
            CertificateLevel::warning};
  if (score >= 45)
    return {"Certificat incomplet", "risque de sous-évaluation si les limites ne sont pas détaillées",
            CertificateLevel::warning};
  return {"Certificat fragile pour commission", "plusieurs rubriques clés semblent insuffisantes",
          CertificateLevel::danger};
}

// Gives five rows in a fixed order, one per topic. On the section scale, the limits 65 and 55 are
// both first reached with three patterns (67), since two give 54.
std::vector<CdaphImpactRow> cdaphImpact(const CertificateAnalysis& a) {
  using L = CertificateLevel;
  std::vector<CdaphImpactRow> rows;
  // Either the score or a signal is enough, and the better outcome is still a warning: this row
  // does not reach ok.
  if (sectionScore(a, "Retentissement fonctionnel") >= 65 || signalMentions(a, "marche"))
    rows.push_back({"Mobilité", "impact à documenter fortement", L::warning});
  else
    rows.push_back({"Mobilité", "impact insuffisamment documenté", L::danger});
  if (sectionScore(a, "Autonomie dans la vie quotidienne") >= 65)
    rows.push_back({"Autonomie", "retentissement lisible", L::ok});
  else
    rows.push_back({"Autonomie", "retentissement quotidien à renforcer", L::warning});
  if (sectionScore(a, "Aides techniques / humaines") >= 65)
    rows.push_back({"Aide humaine", "besoin repéré", L::ok});
  else
    rows.push_back({"Aide humaine", "besoin insuffisamment documenté", L::danger});
  // Only a profile signal counts here; without one the row is neutral rather than a danger, as the
  // topic may not concern the person.
  if (signalMentions(a, "conduite"))
    rows.push_back({"Adaptation véhicule", "cohérence à vérifier avec les pièces", L::warning});
  else
    rows.push_back({"Adaptation véhicule", "à documenter si concerné", L::neutral});
  if (sectionScore(a, "Pronostic / évolution") >= 55 || signalMentions(a, "fatigabilité"))
    rows.push_back({"Maintien emploi", "retentissement à relier au poste", L::warning});
  else
    rows.push_back({"Maintien emploi", "impact travail à préciser si concerné", L::neutral});
  return rows;
}

// The resulting order is functional impact, daily autonomy, chronology, cases A / B / C, the
// alerts, then pain, with those that do not apply left out.
std::vector<std::string> underEvaluationRisks(const CertificateAnalysis& a) {
  std::vector<std::string> risks(a.alerts.begin(), a.alerts.begin() + std::min(a.alerts.size(), kAlertsAmongRisks));
  // Each risk goes in front of those before it, so the last one tested reads first.
  auto inFront = [&](const char* risk) { risks.emplace(risks.begin(), risk); };
  if (!checkIsOk(a.checks, "Cases A / B / C du CERFA MDPH"))
    inFront("Cases A / B / C du CERFA MDPH à relire : le retentissement peut être sous-évalué si les limitations "
            "concrètes ne sont pas détaillées.");
  if (!checkIsOk(a.checks, "Chronologie diagnostics / bilans"))
    inFront("Chronologie médicale faible : diagnostics et bilans peuvent être difficiles à suivre si les dates ne "
            "sont pas ordonnées.");
  // Below 45 means at most one pattern found (41), whereas the next test, below 65, still holds
  // with two (54).
  if (sectionScore(a, "Autonomie dans la vie quotidienne") < 45)
    inFront("Autonomie quotidienne peu documentée : la PCH ou l'aide humaine peuvent être difficiles à comprendre.");
  if (sectionScore(a, "Retentissement fonctionnel") < 65)
    inFront("Retentissement fonctionnel partiel : marche, station debout, transferts ou chutes peuvent manquer de "
            "précision.");
  // Added at the end, so it is the first to go. Four risks in front, five alerts and this one make
  // ten; the cut to seven keeps three alerts and drops it.
  if (!signalMentions(a, "douleur"))
    risks.emplace_back("Douleur non quantifiée : intensité, fréquence et retentissement à préciser si concerné.");
  // Of equal texts the first is kept, in its place. Repeats are removed before the cut so that
  // they use up none of the seven places.
  std::vector<std::string> unique;
  for (std::string& r : risks)
    if (std::find(unique.begin(), unique.end(), r) == unique.end()) unique.push_back(std::move(r));
  if (unique.size() > kMaxRisks) unique.resize(kMaxRisks);
  return unique;
}

// Without a default case, compilers that check enum switches can point out a new status. The final
// return serves missing and any value outside the enumeration.
const char* checkStatusWord(CertificateCheckStatus status) {
  switch (status) {
    case CertificateCheckStatus::ok: return "présent";
    case CertificateCheckStatus::warning: return "à préciser";
    case CertificateCheckStatus::missing: break;
  }
  return "absent";
}

// danger and neutral share the last word. The working text uses other words for the same levels,
// from sectionStateWord.
const char* sectionStatusWord(CertificateLevel status) {
  switch (status) {
    case CertificateLevel::ok: return "complet";
    case CertificateLevel::warning: return "partiel";
    default: return "insuffisant";
  }
}

// workingText prints these behind dashes as they stand; they do not depend on the dossier.
const std::vector<std::string>& doctorFeedbackPoints() {
  static const std::vector<std::string> kPoints = {
      "Faciliter la chronologie des diagnostics et des bilans pour que le médecin retrouve rapidement l'évolution du "
      "dossier.",
      "Vérifier les cases A / B / C du CERFA MDPH : elles peuvent sous-évaluer le retentissement si les limitations "
      "concrètes ne sont pas détaillées.",
      "Ajouter un degré global de gravité : léger, modéré, sévère ou invalidant, toujours à confirmer par le médecin.",
      "Décrire la fatigabilité et la fluctuation des troubles : bons jours, mauvais jours, récupération après effort.",
      "Garder un format hybride : cases à cocher pour aller vite, puis texte libre pour expliquer le quotidien réel.",
  };
  return kPoints;
}

// These are prompts to complete with the patient, not findings: they are printed even when the
// dossier already documents the point.
const std::vector<std::string>& functionalReadingLines() {
  static const std::vector<std::string> kLines = {
      "Marcher : distance, fatigue et douleur à préciser",
      "Courses : seul, accompagné ou impossible",
      "Toilette / habillage : autonome, aide partielle ou aide nécessaire",
      "Ménage / port de charges : niveau de difficulté réel",
      "Déplacement réel : à pied, voiture seul, voiture accompagné, transport en commun, taxi / VSL, fauteuil "
      "roulant, sorties très rares",
  };
  return kLines;
}

// workingText places this sentence after "Garde-fou : ", so an edit here also changes the exported
// text.
const std::string& certificateDisclaimer() {
  static const std::string kText =
      "Ombrivel est une aide à la structuration et au pré-remplissage. Les informations générées peuvent comporter "
      "des erreurs et doivent toujours être vérifiées, corrigées et validées par un professionnel de santé.";
  return kText;
}

// analyseCertificate copies the whole list into each analysis, whatever its score or alerts.
const std::vector<std::string>& certificateSuggestions() {
  static const std::vector<std::string> kSuggestions = {
      "Préparer une liste courte de limitations fonctionnelles à expliquer au médecin avant le rendez-vous.",
      "Apporter les comptes rendus récents utiles : EMG, imagerie, bilans spécialisés, traitements, hospitalisations.",
      "Demander une description factuelle : distance de marche, station debout, gestes impossibles, aide nécessaire.",
      "Vérifier que le certificat reste cohérent avec le projet de vie et les autres pièces du dossier.",
      "Présenter la chronologie des diagnostics et des bilans pour éviter que le lecteur doive reconstruire le "
      "dossier.",
      "Relire les cases A / B / C du CERFA MDPH : un coche trop faible peut sous-évaluer le retentissement si les "
      "exemples concrets manquent.",
      "Relire avant envoi : Ombrivel aide à préparer, mais seul le médecin rédige et valide le certificat.",
  };
  return kSuggestions;
}

}  // namespace ombrivel
