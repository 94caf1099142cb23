#pragma once
// Shortening of texts for display, the phrase tests of the live coherence check and
// the keyword excerpt. Lengths and positions count UTF-16 code units.
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

// restoreAccents, white space collapsed, trimmed; longer than `max`: the first max-3
// characters, trimmed, then "...".
std::string shortenText(const std::string& text, int max = 96);
// Advice rewritten shorter ("rater le délai" → "délai oublié"…), at most 62 characters.
std::string shortenAdvice(const std::string& text);
// Long pack titles rewritten to their short forms, at most 64 characters.
std::string shortenPackTitle(const std::string& text);

// Around the first keyword (list order) found in foldText of the text as a whole word
// (or its plural), else inside a longer word: 90 characters before, 170 after, each cut moved to the
// nearest space within 30 characters, "..." marking each cut end. None found: the
// first 220 characters.
std::string excerptAround(const std::string& text, const std::vector<std::string>& keywords);

// Whether `folded` (a foldText result) holds one of `words` (folded too) as a whole
// word or its plural, with no letter or digit right before or after it: "deux mains"
// holds "main", "humaine" does not.
bool holdsWholeWord(std::string_view folded, const std::vector<std::string>& words);

// Plain-substring phrase tests on foldText of the text.
bool mentionsAidUse(const std::string& text);
bool mentionsNoAid(const std::string& text);
bool mentionsDrivingImpossible(const std::string& text);
bool mentionsDrivingPossible(const std::string& text);
bool mentionsNoPain(const std::string& text);

}  // namespace ombrivel
