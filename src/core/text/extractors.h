#pragma once
// Small readers of dossier facts in free French text: a document date, a walking
// distance, a pain score, an upper-limb mention, and the age test on a date.
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"

namespace ombrivel {

// First d/m/20yy date (separators "/", "." or "-", each may differ, no blanks around
// them, ASCII word boundaries on both ends) as "yyyy-mm-dd" with day and month padded.
// No range check: "31/02/2024" gives "2024-02-31"; readers must treat an unparsable date
// as absent. Callers pass the file name, a line break, then the text, so the name wins.
std::optional<std::string> detectDocumentDate(const std::string& text);
// The same date, read without collapsing the white space first: a date holds none, and
// for \b a run of white space or the end of the text reads as one blank. Spares a long
// text (a recognised letter of a few hundred kilobytes) a pass and a copy.
std::optional<std::string> detectDocumentDateInLongText(const std::string& text);

// Smallest walking distance in metres found in already-folded text ("km" × 1000).
// variant "rights" (wider windows, also "maximum"/"max") or "dossier"; any other
// variant reads as "dossier".
std::optional<int> extractWalkingDistance(const std::string& foldedText, const std::string& variant);

// Largest "douleur … N/10" score with 0 ≤ N ≤ 10, read on foldText of `text`.
std::optional<int> extractPainScore(const std::string& text);
// The same on text already folded with foldText, for callers that read one long text
// with several detectors and fold it once.
std::optional<int> extractPainScoreFolded(const std::string& foldedText);

// Arm, hand, finger, upper-limb or grasping words in foldText of `text`.
bool mentionsUpperLimb(const std::string& text);
// Those words as written; a caller testing many phrase lists at once folds them itself.
const std::vector<std::string>& upperLimbWords();

// True when the date lies strictly before today moved back `months` calendar months
// (31 March minus one month lands on 2 or 3 March, as JavaScript's setMonth does).
// An unparsable date gives false. Today is now() (core/clock.h) unless given.
bool isOlderThanMonths(const std::string& dateText, int months);
bool isOlderThanMonths(const std::string& dateText, int months, TimePoint today);

}  // namespace ombrivel
