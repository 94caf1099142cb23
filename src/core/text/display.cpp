#include "core/text/display.h"

#include <algorithm>

#include "core/text/display_table.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

// Collapsed and trimmed text cut to `max` UTF-16 units with "..." when too long.
std::string truncateForDisplay(const std::string& collapsed, int max) {
  std::size_t limit = max > 0 ? static_cast<std::size_t>(max) : 0;
  if (utf16Length(collapsed) <= limit) return collapsed;
  std::size_t keep = limit > 3 ? limit - 3 : 0;
  return trimJs(sliceUtf16(collapsed, 0, keep)) + "...";
}

struct Rewrite {
  JsRegex pattern;
  std::string replacement;
};

// The rewrite tables compiled once: the cards shorten several texts at every drawing.
std::vector<Rewrite> compileRewrites(const std::vector<TextRepairRow>& rows, bool literal) {
  std::vector<Rewrite> out;
  out.reserve(rows.size());
  for (const TextRepairRow& row : rows)
    out.push_back({JsRegex(literal ? escapeRegex(row.pattern) : row.pattern, "gi"), row.replacement});
  return out;
}

const std::vector<Rewrite>& adviceRewrites() {
  static const std::vector<Rewrite> kRows = compileRewrites(adviceRewriteRows(), true);
  return kRows;
}

const std::vector<Rewrite>& packTitleRewrites() {
  static const std::vector<Rewrite> kRows = compileRewrites(packTitleRewriteRows(), false);
  return kRows;
}

std::string applyRewrites(std::string text, const std::vector<Rewrite>& rows) {
  for (const Rewrite& row : rows) text = row.pattern.replaceAll(text, row.replacement);
  return text;
}

bool mentionsPhrase(const std::string& text, const std::vector<std::string>& phrases) {
  return mentionsAny(foldText(text), phrases, foldText);
}

}  // namespace

std::string shortenText(const std::string& text, int max) {
  return truncateForDisplay(collapseWhiteSpace(restoreAccents(text)), max);
}

std::string shortenAdvice(const std::string& text) {
  std::string s = applyRewrites(restoreAccents(text), adviceRewrites());
  return truncateForDisplay(collapseWhiteSpace(s), 62);
}

std::string shortenPackTitle(const std::string& text) {
  std::string s = applyRewrites(restoreAccents(text), packTitleRewrites());
  return truncateForDisplay(collapseWhiteSpace(s), 64);
}

namespace {

bool isWordUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c >= 0x80;
}

// A UTF-8 byte of a letter outside ASCII is >= 0x80, as that letter's UTF-16 unit is.
bool isWordByte(char c) { return isWordUnit(static_cast<unsigned char>(c)); }

// Whether the word ending before `after` ends there, or with a plural "s" or "x"
// ("main" in "mains").
template <class Text, class IsWord>
bool endsWordAt(const Text& text, std::size_t after, IsWord isWord) {
  if (after >= text.size() || !isWord(text[after])) return true;
  const bool plural = text[after] == 's' || text[after] == 'x';
  return plural && (after + 1 >= text.size() || !isWord(text[after + 1]));
}

// The first occurrence of `word` in `folded` as a word of its own (or its plural); npos
// when it only occurs inside longer words ("main" in "humaine").
std::size_t findWholeWord(const std::u16string& folded, const std::u16string& word) {
  for (std::size_t at = folded.find(word); at != std::u16string::npos; at = folded.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordUnit(folded[at - 1]);
    if (startsWord && endsWordAt(folded, at + word.size(), isWordUnit)) return at;
  }
  return std::u16string::npos;
}

// How far a cut may move to fall between two words rather than inside one.
constexpr std::size_t kWordCutReach = 30;

}  // namespace

std::string excerptAround(const std::string& text, const std::vector<std::string>& keywords) {
  const std::string clean = collapseWhiteSpace(text);
  const std::u16string folded = toUtf16(foldText(clean));
  const std::size_t length = utf16Length(clean);
  std::vector<std::u16string> words;
  for (const std::string& keyword : keywords)
    if (std::string k = foldText(keyword); !k.empty()) words.push_back(toUtf16(k));
  // The passage that carries a keyword as a word of its own comes first: "main" is
  // quoted from "les mains", not from "aide humaine" earlier in the letter.
  std::size_t at = std::u16string::npos, size = 0;
  for (const std::u16string& w : words)
    if ((at = findWholeWord(folded, w)) != std::u16string::npos) { size = w.size(); break; }
  if (at == std::u16string::npos)
    for (const std::u16string& w : words)
      if ((at = folded.find(w)) != std::u16string::npos) { size = w.size(); break; }
  if (at == std::u16string::npos) return sliceUtf16(clean, 0, 220);
  // The position is one of the folded copy; folding keeps the length of accented
  // Latin letters, so it applies to the original text.
  std::size_t begin = at > 90 ? at - 90 : 0;
  std::size_t end = std::min(length, at + 170);
  // Cut between words when a space is near: an excerpt that starts mid-word reads as
  // a mistake. A longer run without space keeps the plain cut.
  if (begin > 0) {
    const std::size_t space = folded.find(u' ', begin);
    if (space != std::u16string::npos && space < at && space - begin <= kWordCutReach) begin = space + 1;
  }
  if (end < length) {
    const std::size_t space = folded.rfind(u' ', end);
    if (space != std::u16string::npos && space >= at + size && end - space <= kWordCutReach) end = space;
  }
  return (begin > 0 ? "..." : "") + sliceUtf16(clean, begin, end) + (end < length ? "..." : "");
}

bool holdsWholeWord(std::string_view folded, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word.empty()) continue;
    for (std::size_t at = folded.find(word); at != std::string_view::npos; at = folded.find(word, at + 1)) {
      const bool startsWord = at == 0 || !isWordByte(folded[at - 1]);
      if (startsWord && endsWordAt(folded, at + word.size(), isWordByte)) return true;
    }
  }
  return false;
}

bool mentionsAidUse(const std::string& text) { return mentionsPhrase(text, aidUsePhrases()); }
bool mentionsNoAid(const std::string& text) { return mentionsPhrase(text, noAidPhrases()); }
bool mentionsDrivingImpossible(const std::string& text) { return mentionsPhrase(text, drivingImpossiblePhrases()); }
bool mentionsDrivingPossible(const std::string& text) { return mentionsPhrase(text, drivingPossiblePhrases()); }
bool mentionsNoPain(const std::string& text) { return mentionsPhrase(text, noPainPhrases()); }

}  // namespace ombrivel
