#pragma once
// The document classifier: from a file name, its media type and the text read from
// it, the kind of document, the body it comes from, its urgency, the situations it
// evokes, notes, suggested actions and a confidence. Pure; never fails. It does not
// look at reading quality: import and packet conversion lower the confidence themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

struct ClassifierInput {
  std::string name;
  std::string mimeType;
  std::int64_t size = 0;  // carried, not used in the decision
  std::optional<std::string> textContent;
};

struct Classification {
  std::string type;
  std::string organization;  // "À vérifier" when no body was found
  Urgency urgency = Urgency::normal;
  std::vector<std::string> intents;  // never empty
  std::vector<std::string> notes;
  std::vector<std::string> suggestedActions;
  double confidence = 0;     // 0.28..0.95, two decimals
};
OMBRIVEL_RECORD(Classification, type, organization, urgency, intents, notes, suggestedActions, confidence)

// One row of the classifier rule table. An empty organization and a normal urgency
// leave the current values unchanged; boost 0.12 when a row gives none.
struct ClassifierRule {
  std::string id;
  std::vector<std::string> labels;
  std::string organization;
  std::string type;
  Urgency urgency = Urgency::normal;
  std::vector<std::string> intents;
  std::vector<std::string> notes;
  std::vector<std::string> suggestedActions;
  double boost = 0.12;
};

const std::vector<ClassifierRule>& classifierRules();

Classification classifyDocument(const ClassifierInput& input);

// Tolerant: missing or wrong-typed members read as empty / absent. Hand-written because
// a size beyond ±9e15 (hand-made input) reads as 0 rather than reaching an undefined
// conversion.
ClassifierInput classifierInputFromJson(const Json& j);

}  // namespace ombrivel
