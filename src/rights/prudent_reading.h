#pragma once
// The cautious reading of the decisions: what seems coherent, what to re-read and which
// pieces to strengthen, with the appeal level and the no-promise sentence. Each list
// has a default sentence when nothing applies, so it is never empty.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"
#include "rights/aid_decisions.h"
#include "rights/appeal_relevance.h"
#include "rights/decision_signals.h"

namespace ombrivel {

// How much an appeal deserves study, from the best appeal relevance score.
enum class RecourseLevel { to_study, medium, low };
template <>
struct EnumText<RecourseLevel> {
  static constexpr std::array names{std::pair<RecourseLevel, const char*>{RecourseLevel::to_study, "à étudier"},
                                    std::pair<RecourseLevel, const char*>{RecourseLevel::medium, "moyen"},
                                    std::pair<RecourseLevel, const char*>{RecourseLevel::low, "faible"}};
};

struct PrudentReading {
  std::vector<std::string> coherentDecisions;
  std::vector<std::string> pointsToReview;
  std::vector<std::string> evidenceToStrengthen;
  RecourseLevel recourseLevel = RecourseLevel::low;
  std::string noPromise;
};
OMBRIVEL_RECORD(PrudentReading, coherentDecisions, pointsToReview, evidenceToStrengthen, recourseLevel, noPromise)

// A document dated more than six months ago, or read only partly (ocrStatus partial or
// failed; readingQuality partial, uncertain or metadata_only). Unparsable dates count
// as no date.
bool hasOldOrIncompleteDocument(const std::vector<DossierDocument>& documents);

PrudentReading buildPrudentReading(const std::vector<DossierDocument>& documents,
                                   const std::vector<AidDecision>& decisions,
                                   const std::vector<std::string>& limitations,
                                   const std::vector<std::string>& medical,
                                   const std::vector<DecisionWarning>& warnings,
                                   const std::vector<RecourseScore>& recourseScores,
                                   const DecisionSignals& signals);

}  // namespace ombrivel
