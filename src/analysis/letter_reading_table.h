#pragma once
// The fixed data of the letter reading: keyword lists of the document flags, the
// texts of the ten kinds, the key-signal and domain tables and the short syntheses.
// Keywords are folded at use, so their accents and capitals here do not matter.
#include <string>
#include <vector>

#include "analysis/letter_reading.h"

namespace ombrivel::letter_reading {

using Words = std::vector<std::string>;

// Keyword lists of the document flags.
struct FlagWords {
  Words mdphContext, refusal, pieces, certificateName, medicalReport, painQuestionnaire,
      recourse, decisionName, dictationName, cpamName, cafName, cpamText, cafText;
};
const FlagWords& flagWords();

// A sentence added to `why` when the full text contains one of `words` (or, with
// `whenAbsent`, none of them).
struct WhyAddition {
  Words words;
  std::string text;
  bool whenAbsent = false;
};

struct KindText {
  LetterKind kind;
  std::string title;
  LetterLevel level;       // the level when `warningWords` are absent or not found
  Words warningWords = {};  // found in the full text: level "warning"
  Words why = {};
  std::vector<WhyAddition> additions = {};
  std::string simpleMeaning;
  Words actions;
  std::string guardrail;
};
const KindText& kindText(LetterKind kind);

// The refusal's variant when the motive is about insufficiently proven impact.
struct RefusalMotive {
  Words words;
  Words why;                  // after the two base lines, before the additions
  std::string simpleMeaning;  // replaces the plain one
  std::string action;         // inserted before the last action
};
const RefusalMotive& refusalMotive();

struct NamedWords {
  std::string name;
  Words words;
};
const std::vector<NamedWords>& keySignalTable();
const std::vector<NamedWords>& domainTable();  // "administratif" is the fallback
const std::vector<std::string>& domainPickOrder();
std::string synthesisFor(const std::string& domain);

}  // namespace ombrivel::letter_reading
