#pragma once
// The cautious appeal engine: warnings when decisions of the same dossier seem to pull
// in different directions, a relevance score for studying an appeal against each
// refused aid, and the criteria to re-read per aid. A high score means an appeal
// deserves serious study, never that it would succeed; the texts say so.
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "rights/aid_decisions.h"
#include "rights/rights_text.h"

namespace ombrivel {

struct DecisionWarning {
  std::string id;  // C001, C002, C003, C005, C004 — listed in that order
  std::string title;
  std::string message;
  std::string severity;  // high | medium
  std::vector<std::string> relatedAids;
};

struct RecourseScore {
  std::string aid;
  std::string label;
  int score = 0;  // 5..92
  std::string level;
  std::vector<std::string> reasons;
  std::vector<std::string> guardrails;
};

struct SimulatedReasoning {
  std::string aid;
  std::string label;
  std::vector<std::string> criteria;
  std::string conclusion;
};

Json toJson(const DecisionWarning& w);
Json toJson(const RecourseScore& s);
Json toJson(const SimulatedReasoning& r);

// Mixed decisions worth re-reading. `text` is the dossier text (C001 also looks for
// «conduite manuelle impossible» in it); limitations as detectLimitations gives them.
std::vector<DecisionWarning> detectDecisionContradictions(const RightsText& text,
                                                          const std::vector<std::string>& limitations,
                                                          const std::vector<AidDecision>& decisions);

// Only a refused decision gets a score: 28, moved by the limitations, the medical
// elements and the warnings naming this aid (+26 when one is C005, else +18), minus 10
// when no reason was read; clamped to 5..92.
std::optional<RecourseScore> scoreAppealRelevance(const AidDecision& decision,
                                                  const std::vector<std::string>& limitations,
                                                  const std::vector<std::string>& medical,
                                                  const std::vector<DecisionWarning>& warnings);

// What to re-read for one aid: the aid's own criteria, then the official reason and
// the first three limitations and medical elements.
std::vector<std::string> readingCriteria(const AidDecision& decision, const std::vector<std::string>& limitations,
                                         const std::vector<std::string>& medical);

// The first five decisions, each with its criteria and a cautious conclusion.
std::vector<SimulatedReasoning> simulateReasoning(const std::vector<AidDecision>& decisions,
                                                  const std::vector<std::string>& limitations,
                                                  const std::vector<std::string>& medical);

// Helpers shared by the analysis: does some text of `list` contain `part`, and is
// there a decision of `aid` with `status`.
bool anyContains(const std::vector<std::string>& list, const std::string& part);
bool hasDecision(const std::vector<AidDecision>& decisions, const std::string& aid, const std::string& status);

}  // namespace ombrivel
