#pragma once
// Dossier-level checks beside the scores: correlations between pieces, walking
// distances that disagree between a certificate and the person's story, the reading
// risk of the last import, whether the dossier is ready to be shared, and the
// comparison of successive versions of the same kind of document.
//
// Unlike the assessment, these tests read the foldText of the document (underscores
// stay, so intents do not fold to words) and know a few more medical words.
#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "core/clock.h"
#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

struct DossierCheck {
  std::string title;
  std::string detail;
  AlertLevel level = AlertLevel::info;
};
OMBRIVEL_RECORD(DossierCheck, title, detail, level)

// A medical certificate (MDPH's included), a CERFA form, a doctor, a «pièce médicale»
// or a «document médical» named in the labels or the read text.
bool mentionsMedicalPiece(const DossierDocument& d);
bool isMdphPiece(const DossierDocument& d);
bool isLifeStoryPiece(const DossierDocument& d);
// needsReview set, or a reading that failed, was partial or could not be made.
bool isDocumentToReview(const DossierDocument& d);

std::vector<DossierCheck> dossierChecks(const Vault& vault);

// One check per disagreeing certificate/story pair (difference ≥ 100 m, ratio ≥ 3);
// not de-duplicated, so the same pair read twice shows twice.
std::vector<DossierCheck> walkingPerimeterChecks(const Vault& vault);

enum class ReadingRiskLevel { ok, review, fragile };
OMBRIVEL_ENUM_TEXT(ReadingRiskLevel, ok, review, fragile)

struct ReadingRisk {
  ReadingRiskLevel level = ReadingRiskLevel::ok;
  std::string label;
  std::vector<std::string> items;
  std::optional<ImportReport> lastImport;  // the newest report, first of importReports
};
OMBRIVEL_RECORD(ReadingRisk, level, label, items, lastImport)

ReadingRisk readingRisk(const Vault& vault);

enum class ShareReadinessLevel { complete, partial, fragile, review };
OMBRIVEL_ENUM_TEXT(ShareReadinessLevel, complete, partial, fragile, review)

struct ShareReadiness {
  ShareReadinessLevel level = ShareReadinessLevel::fragile;
  std::string label;
  std::string detail;
  std::vector<DossierDocument> documentsToReview;
  std::vector<DossierCheck> contradictions;
  ReadingRisk readingRisk;
};
OMBRIVEL_RECORD(ShareReadiness, level, label, detail, documentsToReview, contradictions, readingRisk)

// Reading problems and contradictions come first; only a cleanly read dossier is
// judged by its status.
ShareReadiness shareReadiness(const Vault& vault, const DossierScore& score);

struct VersionEntry {
  DossierDocument doc;
  std::string date;
  std::optional<int> walking;
  std::optional<int> pain;
  bool upperLimb = false;
};
OMBRIVEL_RECORD(VersionEntry, doc, date, walking, pain, upperLimb)

struct VersionGroup {
  std::string label;
  std::vector<VersionEntry> docs;  // oldest first
};
OMBRIVEL_RECORD(VersionGroup, label, docs)

// Documents grouped as "Certificats médicaux", "Projets de vie" or by organisation,
// in the order of each group's first document; groups of one are dropped. Entries
// are sorted by date, oldest first, and equal dates keep vault order. A date that
// does not parse (a detected «31/02/2024», an empty addedAt) cannot be placed in
// time: such entries stay at the front in vault order, so the newest entry, which the
// age test reads, is always a real date when the group has one.
std::vector<VersionGroup> versionGroups(const Vault& vault);

// What changed from the oldest to the newest version: walking distance, pain score,
// a new upper-limb mention, the age of the newest version (more than six calendar
// months before `today`); a generic reminder when none applies.
std::vector<std::string> versionChanges(const VersionGroup& group);
std::vector<std::string> versionChanges(const VersionGroup& group, TimePoint today);

}  // namespace ombrivel
