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

std::string excerptAround(const std::string& text, const std::vector<std::string>& keywords) {
  const std::string clean = collapseWhiteSpace(text);
  const std::u16string folded = toUtf16(foldText(clean));
  const std::size_t length = utf16Length(clean);
  for (const std::string& keyword : keywords) {
    std::string k = foldText(keyword);
    if (k.empty()) continue;
    std::size_t at = folded.find(toUtf16(k));
    if (at == std::u16string::npos) continue;
    // The position is one of the folded copy; folding keeps the length of accented
    // Latin letters, so it applies to the original text.
    std::size_t begin = at > 90 ? at - 90 : 0;
    std::size_t end = std::min(length, at + 170);
    return (begin > 0 ? "..." : "") + sliceUtf16(clean, begin, end) + (end < length ? "..." : "");
  }
  return sliceUtf16(clean, 0, 220);
}

bool mentionsAidUse(const std::string& text) { return mentionsPhrase(text, aidUsePhrases()); }
bool mentionsNoAid(const std::string& text) { return mentionsPhrase(text, noAidPhrases()); }
bool mentionsDrivingImpossible(const std::string& text) { return mentionsPhrase(text, drivingImpossiblePhrases()); }
bool mentionsDrivingPossible(const std::string& text) { return mentionsPhrase(text, drivingPossiblePhrases()); }
bool mentionsNoPain(const std::string& text) { return mentionsPhrase(text, noPainPhrases()); }

}  // namespace ombrivel
