#pragma once
// "Pré-évaluer en 3 minutes": the three timed steps shown inside the rights
// pre-evaluation panel, worded from the pre-evaluation items and the dossier score.
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {

struct FlowStep {
  std::string time;   // "0–1 min"
  std::string title;
  std::string text;
};

// Step 2 names the labels of the first three items joined by " · " (or
// "orientation générale à documenter" when there is none); step 3 counts the score's
// missing points ("aucun oubli majeur repéré" when there is none).
std::vector<FlowStep> threeMinuteFlow(const std::vector<RightsPreEvaluation>& items, const DossierScore& score);

}  // namespace ombrivel
