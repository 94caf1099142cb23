#pragma once
// Which aids of the catalogue the dossier mentions, and how each seems decided.
//
// Status reading: every occurrence of every label of the aid opens a window from 80
// code units before it to the earliest of 140 after its end, the next mention of any
// catalogue aid, or the end of the text. In each window each status word is a candidate
// at its nearest occurrence (the first one from the label's start on, else the last one
// before it), at its distance from the label's start, plus 1000 when it stands before
// the label. The nearest candidate wins, ties keep the first found.
// So a word after the label always beats one before it, and a window never reaches
// past the next aid ("CMI stationnement : accordée. PCH : rejet." keeps the two apart).
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "rights/rights_text.h"
#include "rights/rights_tables.h"

namespace ombrivel {

// How reliable a reading is, from the number of clues behind it.
enum class ReadingConfidence { fort, moyen, faible };
OMBRIVEL_ENUM_TEXT(ReadingConfidence, fort, moyen, faible)

struct AidDecision {
  std::string aid;
  std::string label;
  bool requested = false;
  // A mention without any status word reads as a request; so does a status read
  // from outside that is not one of the set.
  DecisionStatus status = DecisionStatus::requested;
  bool officialReasonKnown = false;
  std::string explanation;
  ReadingConfidence confidence = ReadingConfidence::faible;
  std::vector<std::string> evidence;
};
OMBRIVEL_RECORD(AidDecision, aid, label, requested, status, officialReasonKnown, explanation, confidence, evidence)

// Status of the decision about the aid named by `labels`: granted, refused, pending,
// requested, or nothing when no status word stands in any window.
std::optional<DecisionStatus> detectDecisionStatus(const RightsText& text, const std::vector<std::string>& labels);

// True when any word occurs from 140 code units before to 180 after the first
// occurrence of any label. Only the first occurrence of each label counts.
bool mentionedNear(const RightsText& text, const std::vector<std::string>& labels,
                   const std::vector<std::string>& words);

// One decision per mentioned aid, in catalogue order. A mention without any status
// word reads as a request.
std::vector<AidDecision> detectAidDecisions(const RightsText& text);

// 3 or more: fort; 1 or 2: moyen; 0 (or less): faible.
ReadingConfidence confidenceLevel(long count);

// "accordée", "refusée", "en attente", "demandée"; no status "à vérifier".
std::string decisionStatusLabel(std::optional<DecisionStatus> status);

}  // namespace ombrivel
