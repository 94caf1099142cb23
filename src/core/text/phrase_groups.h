#pragma once
// Which groups of phrases occur in a text, found in one pass over it.
//
// Keyword tables ask "does this text mention any phrase of group g?" for dozens of
// groups. Searching the text once per phrase costs a pass per phrase, which on a
// recognised letter of a few hundred kilobytes is most of the time of reading it; here
// the phrases are bucketed by their first two bytes and the text is walked once.
// Phrases are compared byte for byte: fold or lower-case the text as they were.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

class PhraseGroups {
 public:
  // groups[g] are the phrases of group g. An empty phrase occurs in every text.
  explicit PhraseGroups(const std::vector<std::vector<std::string>>& groups);

  // found[g] is true when some phrase of group g occurs in `text`.
  std::vector<bool> find(std::string_view text) const;

  std::size_t size() const { return groups_; }

 private:
  struct Entry {
    std::string phrase;
    std::size_t group;
  };
  std::size_t groups_;
  std::vector<std::vector<Entry>> byFirstTwoBytes_;  // 65 536 buckets
  std::vector<bool> used_;                            // which buckets hold a phrase (8 KiB: stays in cache)
  std::vector<Entry> short_;                          // phrases of fewer than two bytes
};

}  // namespace ombrivel
