#pragma once
// The three text folds every keyword test runs on, the shared keyword test and the
// shared de-duplication of lists.
//
// Each fold: Unicode lower case, NFD, combining marks U+0300..U+036F deleted, a
// fold-specific step, every run of white space (JavaScript's \s) to one blank, trim.
//   foldText            — no extra step (apostrophes, punctuation and dashes stay)
//   foldTextDashes      — runs of '_' and '-' become one blank
//   foldTextPunctuation — ’ and ' become blanks; runs of / : ; , . ( ) [ ] become one
//                         blank; then runs of '_' and '-' become one blank
// "œ" and "æ" are not decomposed and stay. Accented Latin letters keep their UTF-16
// length, which lets callers map positions in a folded copy back to the original.
#include <optional>
#include <string>
#include <vector>

namespace ombrivel {

std::string foldText(const std::string& text);
std::string foldTextDashes(const std::string& text);
std::string foldTextPunctuation(const std::string& text);

using TextFold = std::string (*)(const std::string&);

// fold(text) from foldText(text): the dashes and punctuation folds only turn more
// characters into blanks of the same collapsed runs, so they can start from the plain
// fold instead of lowering and stripping the text again. `foldedText` must be the
// output of foldText.
std::string refold(const std::string& foldedText, TextFold fold);

// True when `foldedText` (already folded with `fold`) contains, as a plain substring,
// the folded form of at least one keyword. No word boundaries: "main" is in "semaine".
// Empty keywords are ignored.
bool mentionsAny(const std::string& foldedText, const std::vector<std::string>& keywords, TextFold fold);

// Two folded texts joined by a blank, which folds like the two texts joined by white
// space: the fold works character by character, and the blank ends any run at the seam.
std::string joinFolded(const std::string& a, const std::string& b);

// Drops empty texts (and absent values), keeps the first occurrence, keeps the order.
std::vector<std::string> uniqueNonEmpty(const std::vector<std::string>& texts);
std::vector<std::string> uniqueNonEmpty(const std::vector<std::optional<std::string>>& texts);

}  // namespace ombrivel
