#include "rights/phrase_index.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace ombrivel {

// Phrases are bucketed by their first two bytes, so most positions of the text cost
// one table look-up and no comparison at all.
struct PhraseIndex::Impl {
  std::vector<std::string> phrases;
  std::unordered_map<std::string_view, std::size_t> slots;
  std::vector<std::uint32_t> bucketStart;      // 65 537 offsets into bucketPhrases
  std::vector<std::uint16_t> bucketPhrases;    // phrase slots of length ≥ 2
  std::vector<std::uint16_t> singleByte[256];  // phrase slots of length 1
  std::vector<std::vector<std::uint32_t>> positions;
};

PhraseIndex::PhraseIndex(std::string_view units, const std::vector<std::string>& phrases)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  for (const auto& p : phrases)
    if (!p.empty() && std::find(m.phrases.begin(), m.phrases.end(), p) == m.phrases.end()) m.phrases.push_back(p);
  for (std::size_t i = 0; i < m.phrases.size(); ++i) m.slots.emplace(m.phrases[i], i);
  m.positions.resize(m.phrases.size());

  auto key = [](unsigned char a, unsigned char b) { return (static_cast<std::size_t>(a) << 8) | b; };
  std::vector<std::uint32_t> counts(65537, 0);
  for (std::size_t i = 0; i < m.phrases.size(); ++i) {
    const std::string& p = m.phrases[i];
    if (p.size() == 1) m.singleByte[static_cast<unsigned char>(p[0])].push_back(static_cast<std::uint16_t>(i));
    else ++counts[key(p[0], p[1]) + 1];
  }
  for (std::size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
  m.bucketStart = counts;
  m.bucketPhrases.resize(counts.back());
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (std::size_t i = 0; i < m.phrases.size(); ++i) {
    const std::string& p = m.phrases[i];
    if (p.size() >= 2) m.bucketPhrases[fill[key(p[0], p[1])]++] = static_cast<std::uint16_t>(i);
  }

  const std::size_t n = units.size();
  const char* text = units.data();
  for (std::size_t at = 0; at < n; ++at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    for (std::uint16_t slot : m.singleByte[c]) m.positions[slot].push_back(static_cast<std::uint32_t>(at));
    if (at + 1 >= n) break;
    std::size_t k = key(c, static_cast<unsigned char>(text[at + 1]));
    for (std::uint32_t b = m.bucketStart[k]; b < m.bucketStart[k + 1]; ++b) {
      std::uint16_t slot = m.bucketPhrases[b];
      const std::string& p = m.phrases[slot];
      if (at + p.size() <= n && std::memcmp(text + at + 2, p.data() + 2, p.size() - 2) == 0)
        m.positions[slot].push_back(static_cast<std::uint32_t>(at));
    }
  }
}

PhraseIndex::~PhraseIndex() = default;
PhraseIndex::PhraseIndex(PhraseIndex&&) noexcept = default;
PhraseIndex& PhraseIndex::operator=(PhraseIndex&&) noexcept = default;

const std::vector<std::uint32_t>* PhraseIndex::occurrences(std::string_view phrase) const {
  auto it = impl_->slots.find(phrase);
  return it == impl_->slots.end() ? nullptr : &impl_->positions[it->second];
}

}  // namespace ombrivel
