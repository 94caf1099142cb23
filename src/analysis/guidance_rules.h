#pragma once
// The guidance rule index: 17 situation rules under five guidance packs (30, 31, 10,
// 11, 85, numbered like the knowledge-base packs). Each rule recognises a situation
// from phrases in foldTextDashes text. The classifier copies matched rules into a
// document; guidanceBonus turns a dossier's matches into assessment bonuses.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

struct GuidanceScoreHints {
  int completeness = 0;
  int defensibility = 0;  // the only hint the assessment reads
};
OMBRIVEL_RECORD(GuidanceScoreHints, completeness, defensibility)

struct GuidanceRule {
  std::string id;                              // also the rule's only intent
  std::string label;
  std::vector<std::string> labels;             // matching phrases; the last is `label`
  std::vector<std::string> intents;            // { id }
  std::vector<std::string> notes;              // label, then "Garde-fou : " + each guardrail
  std::vector<std::string> suggestedActions;   // advice, then "Question à poser : " + each question
  std::vector<std::string> guardrails;
  double confidenceBoost = 0;
  Urgency urgency = Urgency::normal;
};

struct GuidancePack {
  int packId = 0;
  std::string title;
  GuidanceScoreHints scoreHints;
  std::vector<GuidanceRule> rules;
};

// The index in pack order 30, 31, 10, 11, 85; built once from the table file.
const std::vector<GuidancePack>& guidancePacks();

struct GuidanceRuleMatch {
  int packId = 0;
  std::string packTitle;
  std::string ruleId;
  std::string label;
  Urgency urgency = Urgency::normal;
  std::vector<std::string> intents;
  std::vector<std::string> notes;
  std::vector<std::string> suggestedActions;
  std::vector<std::string> guardrails;
  double confidenceBoost = 0;
  GuidanceScoreHints scoreHints;
};
OMBRIVEL_RECORD(GuidanceRuleMatch, packId, packTitle, ruleId, label, urgency, intents, notes, suggestedActions,
                guardrails, confidenceBoost, scoreHints)

// One record per matching rule, in index order (pack, then rule), each rule once.
std::vector<GuidanceRuleMatch> matchGuidanceRules(const std::string& text);

// The same in two halves, for a caller that searches one folded text for its own
// phrases and these in a single pass: each rule's phrases folded with foldTextDashes,
// one group per rule in index order; then the matches of the rules whose group was
// found, rule i being found[offset + i].
const std::vector<std::vector<std::string>>& guidancePhraseGroups();
std::vector<GuidanceRuleMatch> guidanceMatchesOf(const std::vector<bool>& found, std::size_t offset);

struct GuidanceBonus {
  int completenessBonus = 0;     // 0..12
  int defensibilityBonus = 0;    // 0..14
  int defensibilityPenalty = 0;  // 0, 5 or 10
  std::vector<std::string> strengths;
  std::vector<std::string> missing;
  std::vector<DossierAlert> alerts;
};
OMBRIVEL_RECORD(GuidanceBonus, completenessBonus, defensibilityBonus, defensibilityPenalty, strengths, missing, alerts)

// Matches each document's name, organisation and intents against the index.
GuidanceBonus guidanceBonus(const std::vector<DossierDocument>& documents);

}  // namespace ombrivel
