#pragma once
// Data of the rights pre-evaluation: the keyword signals and the fixed texts of each
// family item. The conditions that combine the signals live in pre_evaluation.cpp.
#include <string>
#include <vector>

namespace ombrivel {

enum class RightsSignal { Mdph, Mobility, Autonomy, Work, Cpam, Health, Decision, Housing, Retirement };

struct RightsSignalWords {
  RightsSignal signal;
  std::vector<std::string> words;  // plain substrings of the foldText of the dossier
};
const std::vector<RightsSignalWords>& rightsSignalTable();

struct RightsFamilyTexts {
  std::string label;
  std::string family;
  std::string why;
  std::string visibleRule;
  std::vector<std::string> documents;
  std::string nextAction;
};
// The six family items in the order they are tested, then the weak fallback and the
// incomplete-dossier item (whose documents come from the dossier score).
const std::vector<RightsFamilyTexts>& rightsFamilyTable();
const RightsFamilyTexts& rightsFallbackTexts();
const RightsFamilyTexts& incompleteDossierTexts();

}  // namespace ombrivel
