#pragma once
// The guidance index as written by its authors: per rule, its phrases, one piece of
// advice, the questions to ask and the guardrails. guidance_rules.cpp derives the
// label phrase, intents, notes and suggested actions from these rows.
#include <string>
#include <vector>

#include "core/records.h"

namespace ombrivel {

struct GuidanceRuleRow {
  std::string id;
  std::string label;
  Urgency urgency;
  double confidenceBoost;
  std::vector<std::string> phrases;  // without the label, which always comes last
  std::string advice;
  std::vector<std::string> questions;
  std::vector<std::string> guardrails;
};

struct GuidancePackRow {
  int packId;
  std::string title;
  struct {
    int completeness;
    int defensibility;
  } scoreHints;
  std::vector<GuidanceRuleRow> rules;
};

const std::vector<GuidancePackRow>& guidancePackRows();  // packs 30, 31, 10, 11, 85

}  // namespace ombrivel
