#pragma once
// The live coherence check: a sentence being written (certificate, life project, form)
// compared with the documents already read in the vault. It only warns: every finding
// names its source and offers the contract's non-blocking actions; nothing is stored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"

namespace ombrivel {

// Ordered by severity, as the contract's levels are.
enum class CoherenceLevel { coherent, light_divergence, strong_contradiction };
OMBRIVEL_ENUM_TEXT(CoherenceLevel, coherent, light_divergence, strong_contradiction)

struct CoherenceFinding {
  std::string id;  // walk-strong, walk-light, pain-gap, pain-none, driving, …, coherent-basic
  CoherenceLevel level = CoherenceLevel::coherent;
  std::string title;
  std::string message;
  std::optional<std::string> sourceDocument;  // the document's name; absent for coherent-basic
  std::optional<std::string> sourceExcerpt;
  std::vector<std::string> actions;  // the contract's action labels
};
OMBRIVEL_RECORD(CoherenceFinding, id, level, title, message, sourceDocument, sourceExcerpt, actions)

struct CoherenceVerdict {
  CoherenceLevel level = CoherenceLevel::coherent;
  std::string label;
  std::string helper;
  std::vector<CoherenceFinding> findings;  // at most 6
};
OMBRIVEL_RECORD(CoherenceVerdict, level, label, helper, findings)

// Reads the trimmed sentence once (walking distance, pain score, no pain, no aid, aid
// use, driving possible or impossible, arms and hands), then each document in vault
// order, adding its findings in a fixed order. No finding at all gives the neutral
// coherent-basic one. Only the first finding per (id, source name) is kept, then the
// first 6; the verdict takes the most severe level kept. An empty sentence gives the
// waiting verdict with no finding.
CoherenceVerdict evaluateCoherence(const std::string& sentence, const Vault& vault);

// What each document says, read once; reusable for every sentence until the vault changes.
// Reading it folds every document; evaluating a sentence against it then costs a few
// comparisons per document, plus cutting the passages of the findings kept.
struct CoherenceSources;
std::shared_ptr<const CoherenceSources> readCoherenceSources(const Vault& vault);
// The same verdict as evaluateCoherence(sentence, vault) for the vault read.
CoherenceVerdict evaluateCoherence(const std::string& sentence, const CoherenceSources& sources);

// The most severe level of the findings (coherent for none).
CoherenceLevel coherenceLevelOf(const std::vector<CoherenceFinding>& findings);

// The record handed to the phone in the desktop summary: schema, status "lab", context
// "desktop-mobile-summary", checkedAt `now`, level, label, helper, nonBlocking, the
// contract's action records, and at most 5 findings, the non-coherent ones of the
// draft's verdict, each carrying the action records instead of labels. An empty draft
// exports no finding.
Json coherenceSummary(const Vault& vault, const std::string& liveCoherenceDraft, const std::string& now);

}  // namespace ombrivel
