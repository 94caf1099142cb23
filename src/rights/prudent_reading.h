#pragma once
// The cautious reading of the decisions: what seems coherent, what to re-read and which
// pieces to strengthen, with the appeal level and the no-promise sentence. Each list
// has a default sentence when nothing applies, so it is never empty.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"
#include "rights/aid_decisions.h"
#include "rights/appeal_relevance.h"
#include "rights/decision_signals.h"

namespace ombrivel {

struct PrudentReading {
  std::vector<std::string> coherentDecisions;
  std::vector<std::string> pointsToReview;
  std::vector<std::string> evidenceToStrengthen;
  std::string recourseLevel;  // à étudier | moyen | faible
  std::string noPromise;
};

Json toJson(const PrudentReading& p);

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
