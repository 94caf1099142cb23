#pragma once
// The data behind packDisplayText and packRelationLabel: French labels of the relation
// kinds the packs use, and the fixed phrases the packs store without accents or
// apostrophes that no single-word table can restore.
#include <string>
#include <vector>

namespace ombrivel {

struct PackTextRow {
  const char* stored;  // as the packs write it, lower case
  const char* shown;   // as the person reads it
};

const std::vector<PackTextRow>& packRelationLabels();  // 74 relation kinds → French label
const char* unknownPackRelationLabel();                 // a kind outside the table

// Phrases and ambiguous words replaced whole, case-insensitively, before the word
// accents, in table order ("par ou commencer", "la CDAPH decide").
const std::vector<PackTextRow>& packPhraseRows();

// A lone "a" reads as "à" except next to these words, where the packs mean "has".
const std::vector<std::string>& verbAWordsAfter();   // "a été", "a souvent"
const std::vector<std::string>& verbAWordsBefore();  // "il a", "qui a", "y a"

// Elided words the packs write with a blank: "l aidant" → "l'aidant".
const std::vector<std::string>& elidedWords();

}  // namespace ombrivel
