#pragma once
// The words and sentences of the dossier assessment, kept apart from its arithmetic.
#include <string>
#include <vector>

namespace ombrivel {

struct AssessmentKeywords {
  std::vector<std::string> medical;
  std::vector<std::string> mdph;
  std::vector<std::string> lifeProject;
  std::vector<std::string> medicalIntents;
  std::vector<std::string> mdphIntents;
  std::vector<std::string> lifeProjectIntents;
  std::vector<std::string> invalidityIntents;
};
const AssessmentKeywords& assessmentKeywords();

// Strengths ("Points solides") and points to treat ("Points à traiter").
struct AssessmentWording {
  std::string medicalStrength, medicalMissing;
  std::string mdphStrength, mdphMissing;
  std::string storyStrength, storyMissing;
  std::string invalidityStrength;
  std::string unresolvedMissing, unreadMissing, partialMissing, contradictionMissing, urgentMissing;
  std::string explanationGreen, explanationOrange, explanationRed;
  std::string unreadAlertTitle, partialAlertTitle, reviewAlertTitle, reviewAlertMessage;
  std::vector<std::string> explanationLines;  // lines 2 to 4 of "Pourquoi ces scores ?"
};
const AssessmentWording& assessmentWording();

}  // namespace ombrivel
