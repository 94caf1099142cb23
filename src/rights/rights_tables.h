#pragma once
// Constant tables of the rights engine: the aid catalogue and the keyword lists its
// detections look for. Every phrase is stored already folded with foldTextPunctuation
// (lower case, no accents, blanks for apostrophes and punctuation), so the detections
// can look for it as written. Some labels stop before a final accented letter
// ("cmi invalidit"): they are matched as written, which also finds the longer word.
#include <string>
#include <vector>

#include "core/record_fields.h"

namespace ombrivel {

// What a decision letter says about an aid.
enum class DecisionStatus { granted, refused, pending, requested };
OMBRIVEL_ENUM_TEXT(DecisionStatus, granted, refused, pending, requested)

struct AidDefinition {
  std::string aid;                  // identifier, e.g. "CMI_STATIONNEMENT"
  std::string label;                // display name, e.g. "CMI stationnement"
  std::vector<std::string> labels;  // folded phrases that mention the aid
};

// The eight aids in their fixed order; every list of decisions follows it.
const std::vector<AidDefinition>& aidCatalogue();

// Words that reveal a decision's status, by status, in the order they are tried.
struct StatusWords {
  DecisionStatus status;
  std::vector<std::string> words;
};
const std::vector<StatusWords>& statusWordTable();

// Words that, near an aid, show that a request was made.
const std::vector<std::string>& requestWords();
// Words that, near an aid, show that a reason or criterion is written.
const std::vector<std::string>& officialReasonWords();

// A fixed finding and the phrases that reveal it.
struct KeywordFinding {
  std::string finding;
  std::vector<std::string> keywords;
};
// Limitations read by plain keywords (walking, standing and sitting are read by patterns).
const std::vector<KeywordFinding>& limitationKeywordTable();
const std::vector<KeywordFinding>& medicalEvidenceTable();
// PCH criteria: the name shown and the phrases that evoke it.
const std::vector<KeywordFinding>& pchCriteriaTable();

const std::vector<std::string>& rsdaeWords();
const std::vector<std::string>& recourseWords();

// Every phrase above, plus the anchors of the pattern readers ("taux", "%", "debout"…):
// the phrases whose positions RightsText lists up front.
const std::vector<std::string>& rightsIndexedPhrases();

}  // namespace ombrivel
