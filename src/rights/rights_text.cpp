#include "rights/rights_text.h"

#include "core/document_memo.h"
#include "core/text/fold.h"
#include "core/text/folded_pieces.h"
#include "core/text/js_regex.h"
#include "core/unicode.h"
#include "rights/rights_tables.h"

#include <algorithm>

namespace ombrivel {
namespace {

// Placeholders for non-ASCII code units; they never occur in an ASCII phrase.
constexpr char kOtherUnit = '\x80';
constexpr char kSpaceUnit = '\x81';  // non-ASCII white space (U+00A0, U+2028…)

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

// The documents' texts joined by blank lines, folded: each document is folded once
// while it stays unchanged, and the folds joined by blanks (joinFolded: the blank lines
// fold to one blank).
std::string rightsDossierText(const std::vector<DossierDocument>& documents) {
  static DocumentMemo<std::string> folds;
  const auto pieces = folds.of(documents, [](const DossierDocument& d) {
    return foldTextPunctuation(d.name + "\n" + d.type + "\n" + d.organization + "\n" + joined(d.intents, " ") + "\n" +
                               joined(d.notes, " ") + "\n" + joined(d.suggestedActions, " ") + "\n" +
                               d.ocrText.value_or(""));
  });
  return joinFoldedPieces(pieces);
}

namespace {

std::string unitMirror(const std::string& folded) {
  std::u16string wide = toUtf16(folded);
  std::string units(wide.size(), kOtherUnit);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char16_t c = wide[i];
    if (c < 0x80) units[i] = static_cast<char>(c);
    else if (isJsSpace(c)) units[i] = kSpaceUnit;
  }
  return units;
}

}  // namespace

RightsText::RightsText(std::string folded)
    : folded_(std::move(folded)), units_(unitMirror(folded_)), index_(units_, rightsIndexedPhrases()) {}

std::size_t RightsText::find(std::string_view phrase, std::size_t from) const {
  if (phrase.empty() || from > units_.size()) return npos;
  if (const auto* at = index_.occurrences(phrase)) {
    auto it = std::lower_bound(at->begin(), at->end(), from);
    return it == at->end() ? npos : *it;
  }
  return std::string_view(units_).find(phrase, from);
}

std::size_t RightsText::findWithin(std::string_view phrase, std::size_t begin, std::size_t end) const {
  if (phrase.empty() || end > units_.size() || begin >= end) return npos;
  std::size_t at = find(phrase, begin);
  return at != npos && at + phrase.size() <= end ? at : npos;
}

bool RightsText::containsAny(const std::vector<std::string>& phrases) const {
  for (const auto& p : phrases)
    if (contains(p)) return true;
  return false;
}

bool RightsText::containsAnyWithin(const std::vector<std::string>& phrases, std::size_t begin,
                                   std::size_t end) const {
  for (const auto& p : phrases)
    if (findWithin(p, begin, end) != npos) return true;
  return false;
}

bool RightsText::isSpace(std::size_t i) const {
  if (i >= units_.size()) return false;
  char c = units_[i];
  return c == ' ' || (c >= '\t' && c <= '\r') || c == kSpaceUnit;
}

bool RightsText::isLowerAlnum(std::size_t i) const {
  if (i >= units_.size()) return false;
  char c = units_[i];
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace ombrivel
