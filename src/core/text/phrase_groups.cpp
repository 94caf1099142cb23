#include "core/text/phrase_groups.h"

namespace ombrivel {
namespace {

std::size_t bucketOf(unsigned char a, unsigned char b) { return static_cast<std::size_t>(a) << 8 | b; }

}  // namespace

PhraseGroups::PhraseGroups(const std::vector<std::vector<std::string>>& groups)
    : groups_(groups.size()), byFirstTwoBytes_(65536), used_(65536, false) {
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (const std::string& p : groups[g]) {
      if (p.size() < 2) {
        short_.push_back({p, g});
        continue;
      }
      const std::size_t key = bucketOf(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
      byFirstTwoBytes_[key].push_back({p, g});
      used_[key] = true;
    }
}

std::vector<bool> PhraseGroups::find(std::string_view text) const {
  std::vector<bool> found(groups_, false);
  std::size_t count = 0;
  auto mark = [&](std::size_t g) {
    if (!found[g]) found[g] = true, ++count;
  };
  for (const Entry& e : short_)
    if (text.find(e.phrase) != std::string_view::npos) mark(e.group);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i + 1 < n && count < groups_; ++i) {
    const std::size_t key = bucketOf(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
    if (!used_[key]) continue;
    for (const Entry& e : byFirstTwoBytes_[key])
      if (!found[e.group] && e.phrase.size() <= n - i && text.compare(i, e.phrase.size(), e.phrase) == 0)
        mark(e.group);
  }
  return found;
}

}  // namespace ombrivel
