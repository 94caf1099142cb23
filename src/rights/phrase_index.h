#pragma once
// Every occurrence of a fixed set of ASCII phrases in one text, found in a single pass.
//
// The rights engine asks thousands of questions of one dossier text ("first status word
// inside this window", "next catalogue label after here"). Answering each by searching
// the text again costs a pass per question; with the positions of every phrase listed
// once, each question becomes a binary search, and the whole reading stays linear in
// the size of the dossier.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

class PhraseIndex {
 public:
  // `units` is one byte per UTF-16 code unit (see RightsText); `phrases` are ASCII.
  PhraseIndex(std::string_view units, const std::vector<std::string>& phrases);
  // The index of `units`, a text made of pieces joined by one blank each, from the
  // pieces' own indexes (over the same phrases): each piece's positions moved to where
  // the piece starts (`starts`), and the phrases that straddle a seam found around it.
  PhraseIndex(std::string_view units, const std::vector<const PhraseIndex*>& pieces,
              const std::vector<std::size_t>& starts);
  ~PhraseIndex();
  PhraseIndex(PhraseIndex&&) noexcept;
  PhraseIndex& operator=(PhraseIndex&&) noexcept;

  // Start positions of every occurrence (overlaps included), ascending; nullptr when
  // the phrase is not one of the indexed phrases.
  const std::vector<std::uint32_t>* occurrences(std::string_view phrase) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  // Adds the occurrences that start in [from, to) of `units` and end after `after`.
  void scan(std::string_view units, std::size_t from, std::size_t to, std::size_t after);
};

}  // namespace ombrivel
