#pragma once
// The cautious appeal engine: warnings when decisions of the same dossier seem to pull
// in different directions, a relevance score for studying an appeal against each
// refused aid, and the criteria to re-read per aid. A high score means an appeal
// deserves serious study, never that it would succeed; the texts say so.
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "rights/aid_decisions.h"
#include "rights/rights_text.h"

namespace ombrivel {

// The warnings the engine knows; they are listed C001, C002, C003, C005, C004.
enum class WarningCode { C001, C002, C003, C004, C005 };
OMBRIVEL_ENUM_TEXT(WarningCode, C001, C002, C003, C004, C005)

enum class Severity { high, medium };
OMBRIVEL_ENUM_TEXT(Severity, high, medium)

struct DecisionWarning {
  WarningCode id = WarningCode::C001;
  std::string title;
  std::string message;
  Severity severity = Severity::medium;
  std::vector<std::string> relatedAids;
};
OMBRIVEL_RECORD(DecisionWarning, id, title, message, severity, relatedAids)

struct RecourseScore {
  std::string aid;
  std::string label;
  int score = 0;  // 5..92
  std::string level;
  std::vector<std::string> reasons;
  std::vector<std::string> guardrails;
};
OMBRIVEL_RECORD(RecourseScore, aid, label, score, level, reasons, guardrails)

struct SimulatedReasoning {
  std::string aid;
  std::string label;
  std::vector<std::string> criteria;
  std::string conclusion;
};
OMBRIVEL_RECORD(SimulatedReasoning, aid, label, criteria, conclusion)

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
bool hasDecision(const std::vector<AidDecision>& decisions, const std::string& aid, DecisionStatus status);
// Whether the warnings include the one with this code.
bool hasWarning(const std::vector<DecisionWarning>& warnings, WarningCode code);

}  // namespace ombrivel
