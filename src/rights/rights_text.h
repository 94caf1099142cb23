#pragma once
// The dossier as the rights engine reads it: one text folded with
// foldTextPunctuation, searched by plain substring tests.
//
// Positions, windows and distances count UTF-16 code units, as the rules were written
// for JavaScript strings. To search fast with byte-wise string search while keeping
// those positions, the text is mirrored into one byte per UTF-16 code unit: ASCII
// units as themselves, other units as a placeholder byte. Every phrase the engine
// looks for is ASCII once folded, and an ASCII phrase matches the mirror exactly
// where it matches the UTF-16 text. The positions of every phrase of the engine's tables
// are listed once at construction, so later searches are binary searches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "rights/phrase_index.h"

namespace ombrivel {

// Each document's name, type, organization, intents, notes and suggested actions
// (lists joined with blanks) and ocrText, joined with line breaks; the documents
// joined with two line breaks; the whole folded with foldTextPunctuation.
std::string rightsDossierText(const std::vector<DossierDocument>& documents);

class RightsText;
// RightsText(rightsDossierText(documents)), built from one RightsText per document, each
// kept while its document is unchanged: a dossier that gains a letter reads only that one.
RightsText dossierRightsText(const std::vector<DossierDocument>& documents);

class RightsText {
 public:
  static constexpr std::size_t npos = std::string::npos;

  explicit RightsText(std::string folded);
  // The texts joined by one blank each, empty ones skipped (joinFoldedPieces):
  // RightsText of the joined folds, without reading the pieces again.
  explicit RightsText(const std::vector<std::shared_ptr<const RightsText>>& pieces);

  const std::string& folded() const { return folded_; }
  std::size_t length() const { return units_.size(); }  // UTF-16 code units
  bool empty() const { return units_.empty(); }

  // First occurrence of an ASCII phrase at or after `from`, or npos.
  std::size_t find(std::string_view phrase, std::size_t from = 0) const;
  // First occurrence lying wholly inside [begin, end), or npos.
  std::size_t findWithin(std::string_view phrase, std::size_t begin, std::size_t end) const;
  // Every occurrence (overlaps included), ascending, of a phrase of the engine's tables;
  // nullptr for any other phrase.
  const std::vector<std::uint32_t>* occurrences(std::string_view phrase) const { return index_.occurrences(phrase); }
  bool contains(std::string_view phrase) const { return find(phrase) != npos; }
  bool containsAny(const std::vector<std::string>& phrases) const;
  bool containsAnyWithin(const std::vector<std::string>& phrases, std::size_t begin, std::size_t end) const;

  // Code-unit classes with JavaScript's regular-expression meaning.
  bool isDigit(std::size_t i) const { return i < units_.size() && units_[i] >= '0' && units_[i] <= '9'; }
  bool isSpace(std::size_t i) const;  // \s: ASCII and Unicode white space
  bool isLowerAlnum(std::size_t i) const;  // [a-z0-9]
  char unit(std::size_t i) const { return units_[i]; }  // ASCII, or a placeholder above 0x7F

 private:
  std::string folded_;
  std::string units_;
  PhraseIndex index_;
};

}  // namespace ombrivel
