#pragma once
// The data behind repairOcrText, looksOcrDamaged, selectOcrExcerpt and restoreAccents.
// Order matters in every list: rows run (or are searched) top to bottom.
#include <string>
#include <vector>

namespace ombrivel {

struct TextRepairRow {
  const char* pattern;      // JavaScript-semantics pattern, applied with flags "gi"
  const char* replacement;  // written as is; $1, $2 name the groups
};

const std::vector<TextRepairRow>& ocrRepairRows();           // 97 rows
const std::vector<TextRepairRow>& accentRestorationRows();   // 28 rows: word → accented form
const std::vector<TextRepairRow>& accentWordRows();          // lower-case word → accented form, no blanks

const std::vector<std::string>& ocrDamageMarkers();          // case-insensitive substrings
const std::vector<std::string>& ocrDamageFoldedMarkers();    // substrings of foldText
const std::vector<std::string>& ocrExcerptAnchors();         // 33 mis-read anchor words
const std::vector<std::string>& ocrExcerptFallbackAnchors(); // refus, rejet, pièces…
const std::vector<std::string>& ocrExcerptHeaders();         // letter header words
const std::vector<std::string>& ocrExcerptCutMarkers();      // phone-packet section headings

}  // namespace ombrivel
