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
  ~PhraseIndex();
  PhraseIndex(PhraseIndex&&) noexcept;
  PhraseIndex& operator=(PhraseIndex&&) noexcept;

  // Start positions of every occurrence (overlaps included), ascending; nullptr when
  // the phrase is not one of the indexed phrases.
  const std::vector<std::uint32_t>* occurrences(std::string_view phrase) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ombrivel
