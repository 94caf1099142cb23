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
#include <string>
#include <vector>

#include "core/json.h"
#include "rights/rights_text.h"
#include "rights/rights_tables.h"

namespace ombrivel {

struct AidDecision {
  std::string aid;
  std::string label;
  bool requested = false;
  std::string status;  // granted | refused | pending | requested
  bool officialReasonKnown = false;
  std::string explanation;
  std::string confidence;  // fort | moyen | faible
  std::vector<std::string> evidence;
};

Json toJson(const AidDecision& d);
Json toJson(const std::vector<AidDecision>& decisions);

// Status of the decision about the aid named by `labels`: granted, refused, pending,
// requested, or "unknown" when no status word stands in any window.
std::string detectDecisionStatus(const RightsText& text, const std::vector<std::string>& labels);

// True when any word occurs from 140 code units before to 180 after the first
// occurrence of any label. Only the first occurrence of each label counts.
bool mentionedNear(const RightsText& text, const std::vector<std::string>& labels,
                   const std::vector<std::string>& words);

// One decision per mentioned aid, in catalogue order. A mention without any status
// word reads as a request.
std::vector<AidDecision> detectAidDecisions(const RightsText& text);

// 3 or more: "fort"; 1 or 2: "moyen"; 0 (or less): "faible".
std::string confidenceLevel(long count);

// "accordée", "refusée", "en attente", "demandée"; anything else "à vérifier".
std::string decisionStatusLabel(const std::string& status);

}  // namespace ombrivel
