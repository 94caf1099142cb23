#pragma once
// Phrase lists and rewrite rows of the display helpers and the live-coherence tests.
#include <string>
#include <vector>

#include "core/text/ocr_repair_table.h"

namespace ombrivel {

const std::vector<TextRepairRow>& adviceRewriteRows();     // literal phrases, case-insensitive
const std::vector<TextRepairRow>& packTitleRewriteRows();  // patterns, case-insensitive

const std::vector<std::string>& aidUsePhrases();
const std::vector<std::string>& noAidPhrases();
const std::vector<std::string>& drivingImpossiblePhrases();
const std::vector<std::string>& drivingPossiblePhrases();
const std::vector<std::string>& noPainPhrases();

}  // namespace ombrivel
