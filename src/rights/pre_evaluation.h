#pragma once
// "Pré-évaluation rapide des droits et aides à vérifier": from words found anywhere in
// the dossier, at most six families of rights to look at, strongest first. It never
// says a right is due; its strongest verdict is "à vérifier en priorité".
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"

namespace ombrivel {

// How strongly the dossier's words point to a family of rights.
enum class PreEvaluationLevel { strong, medium, weak };
OMBRIVEL_ENUM_TEXT(PreEvaluationLevel, strong, medium, weak)

struct RightsPreEvaluation {
  std::string label;
  std::string family;
  PreEvaluationLevel level = PreEvaluationLevel::weak;
  std::string why;
  std::string visibleRule;
  std::vector<std::string> documents;
  std::string nextAction;
  std::string verdict;  // the level's sentence: à vérifier en priorité | à documenter | signal fragile
};
OMBRIVEL_RECORD(RightsPreEvaluation, label, family, level, why, visibleRule, documents, nextAction, verdict)

// The vault's documents (every text field, joined with blanks and folded with
// foldText) give nine keyword signals and up to six family items; a dossier without
// any gives the single weak "Orientation générale" item. `pointsToTreat` is the
// dossier score's `missing` list: with three or more of them and fewer than five items,
// "Dossier incomplet à consolider" is added with the first four as its documents.
std::vector<RightsPreEvaluation> preEvaluateRights(const Vault& vault, const std::vector<std::string>& pointsToTreat);

}  // namespace ombrivel
