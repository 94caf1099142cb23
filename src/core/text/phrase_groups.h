#pragma once
// Which groups of phrases occur in a text, found in one pass over it.
//
// Keyword tables ask "does this text mention any phrase of group g?" for dozens of
// groups. Searching the text once per phrase costs a pass per phrase, which on a
// recognised letter of a few hundred kilobytes is most of the time of reading it; here
// the phrases are compiled into one automaton (Aho–Corasick) that reads each byte of
// the text once with one table look-up, however many phrases share its letters.
// Phrases are compared byte for byte: fold or lower-case the text as they were.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

class PhraseGroups {
 public:
  // How bytes compare: exactly, or with ASCII letters caseless (the phrases then written
  // in lower case), which spares the caller a lowered copy of the text.
  enum class Case { exact, asciiCaseless };

  // groups[g] are the phrases of group g. An empty phrase occurs in every text.
  explicit PhraseGroups(const std::vector<std::vector<std::string>>& groups, Case compare = Case::exact);

  // found[g] is true when some phrase of group g occurs in `text`.
  std::vector<bool> find(std::string_view text) const;

  std::size_t size() const { return groups_; }
  // Bytes of the longest phrase: a phrase found across a join of two texts lies within
  // this many bytes of it.
  std::size_t longest() const { return longest_; }

 private:
  class Search;

  std::size_t groups_;
  std::vector<std::size_t> alwaysFound_;  // groups holding the empty phrase
  std::size_t longest_ = 0;               // bytes of the longest phrase
  // Bytes that occur in no phrase share class 0, so a row holds a few dozen columns
  // rather than 256 and the table of a few hundred phrases stays in cache. The row
  // width is a power of two so that a row gives back its state with a shift.
  std::array<std::uint16_t, 256> classOf_{};
  unsigned rowShift_ = 0;
  // next_[row + class]: the row of the next state, shifted left by one, its low bit set
  // when that state ends some phrase. A state's row is its number << rowShift_.
  std::vector<std::uint32_t> next_;
  std::vector<std::vector<std::size_t>> ending_;  // per state: groups of the phrases ending there
};

}  // namespace ombrivel
