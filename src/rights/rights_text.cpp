/*
 * Turns the documents of a dossier into one folded text and answers searches on it by UTF-16
 * position. Each document is first reduced to its own fold; the folds are then joined either as a
 * plain string or as ready-made RightsText pieces whose indexes are merged. Both routes share
 * documentFold, so they read the same fields. Searches go through find, which uses the listed
 * positions when the phrase is indexed and scans the byte mirror otherwise.
 */
#include "rights/rights_text.h"

#include "core/document_memo.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/folded_pieces.h"
#include "core/text/js_regex.h"
#include "core/text/text_util.h"
#include "core/unicode.h"
#include "rights/rights_tables.h"

#include <algorithm>

namespace ombrivel {
namespace {

// Placeholders for non-ASCII code units; they never occur in an ASCII phrase.
constexpr char kOtherUnit = '\x80';
// Kept apart from kOtherUnit so that isSpace can still recognise Unicode white space once the
// original unit is gone.
constexpr char kSpaceUnit = '\x81';  // non-ASCII white space (U+00A0, U+2028…)

}  // namespace

// The documents' texts joined by blank lines, folded: each document is folded once
// while it stays unchanged, and the folds joined by blanks (joinFolded: the blank lines
// fold to one blank).
namespace {

std::string documentFold(const DossierDocument& d) {
  // The read text's fold is shared with the other analyses (foldedOnce).
  return joinFolded(foldTextPunctuation(d.name + "\n" + d.type + "\n" + d.organization + "\n" + joined(d.intents, " ") +
                                        "\n" + joined(d.notes, " ") + "\n" + joined(d.suggestedActions, " ")),
                    *foldedOnce(d.ocrText.value_or(""), foldTextPunctuation));
}

}  // namespace

std::string rightsDossierText(const std::vector<DossierDocument>& documents) {
  std::vector<std::shared_ptr<const std::string>> pieces;
  for (const DossierDocument& d : documents) pieces.push_back(std::make_shared<const std::string>(documentFold(d)));
  return joinFoldedPieces(pieces);
}

RightsText dossierRightsText(const std::vector<DossierDocument>& documents) {
  DocumentMemo<RightsText>& texts = keptPerDocument<RightsText>(KeptPerDocument::rightsText);
  return RightsText(texts.of(documents, [](const DossierDocument& d) { return RightsText(documentFold(d)); }));
}

namespace {

// The result has one byte per UTF-16 unit: "5 €" takes five bytes in UTF-8 but gives three here,
// '5', ' ' and kOtherUnit. A character outside the basic plane becomes two placeholder bytes, as
// it is two units.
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

// Members are initialised in the order the class declares them; units_ reads folded_ and index_
// reads units_, so that declaration order must stay.
RightsText::RightsText(std::string folded)
    : folded_(std::move(folded)), units_(unitMirror(folded_)), index_(units_, rightsIndexedPhrases()) {}

namespace {

std::vector<const RightsText*> nonEmpty(const std::vector<std::shared_ptr<const RightsText>>& pieces) {
  std::vector<const RightsText*> out;
  for (const auto& p : pieces)
    if (!p->folded().empty()) out.push_back(p.get());
  return out;
}

}  // namespace

RightsText::RightsText(const std::vector<std::shared_ptr<const RightsText>>& all)
    : index_(std::string_view(), std::vector<std::string>()) {
  const std::vector<const RightsText*> pieces = nonEmpty(all);
  std::size_t bytes = 0, units = 0;
  for (const RightsText* p : pieces) {
    bytes += p->folded_.size() + 1;
    units += p->units_.size() + 1;
  }
  folded_.reserve(bytes);
  units_.reserve(units);
  std::vector<const PhraseIndex*> indexes;
  std::vector<std::size_t> starts;
  for (const RightsText* p : pieces) {
    // The separator goes into both strings, so positions stay aligned. Pieces of 5 and 3 units
    // start at 0 and 6 and give a length of 9.
    if (!folded_.empty()) {
      folded_ += ' ';
      units_ += ' ';
    }
    starts.push_back(units_.size());
    indexes.push_back(&p->index_);
    folded_ += p->folded_;
    units_ += p->units_;
  }
  index_ = indexes.empty() ? PhraseIndex(units_, rightsIndexedPhrases()) : PhraseIndex(units_, indexes, starts);
}

// The binary search relies on ascending positions: with occurrences at 4, 20 and 31 and from = 10,
// it returns 20. An empty phrase gives npos, unlike std::string::find.
std::size_t RightsText::find(std::string_view phrase, std::size_t from) const {
  if (phrase.empty() || from > units_.size()) return npos;
  if (const auto* at = index_.occurrences(phrase)) {
    auto it = std::lower_bound(at->begin(), at->end(), from);
    return it == at->end() ? npos : *it;
  }
  return std::string_view(units_).find(phrase, from);
}

// Testing the first occurrence is enough, as later ones end later still. In [10, 20), "taux" at 17
// would end at 21 and is rejected. An end beyond the text gives npos rather than being clamped, so
// callers must clamp their windows.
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

// An index out of range counts as no space, so a caller may probe i - 1 at i = 0, where the
// unsigned value wraps to a huge one.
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
