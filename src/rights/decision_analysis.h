#pragma once
// The full reading of a dossier's decisions that the decision screen, the diagnostic
// and the exports show. A pure function of the documents, recomputed at each use.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"
#include "rights/aid_decisions.h"
#include "rights/appeal_relevance.h"
#include "rights/decision_signals.h"
#include "rights/prudent_reading.h"

namespace ombrivel {

struct DecisionAnalysis {
  std::string summary;
  ReadingConfidence confidence = ReadingConfidence::faible;
  std::vector<std::string> detectedLimitations;
  std::vector<std::string> detectedMedicalEvidence;
  std::vector<AidDecision> decisions;
  std::vector<DecisionWarning> warnings;
  std::vector<RecourseScore> recourseScores;  // highest first, ties in catalogue order
  PrudentReading prudentReading;
  DecisionSignals decisionSignals;
  std::vector<SimulatedReasoning> simulatedReasoning;
  std::vector<std::string> guardrails;  // always the same five sentences
};
OMBRIVEL_RECORD(DecisionAnalysis, summary, confidence, detectedLimitations, detectedMedicalEvidence, decisions, warnings,
                recourseScores, prudentReading, decisionSignals, simulatedReasoning, guardrails)

DecisionAnalysis analyzeDecisions(const std::vector<DossierDocument>& documents);

}  // namespace ombrivel
