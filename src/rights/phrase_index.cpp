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

namespace {

std::size_t key(unsigned char a, unsigned char b) { return (static_cast<std::size_t>(a) << 8) | b; }

}  // namespace

PhraseIndex::PhraseIndex(std::string_view units, const std::vector<std::string>& phrases)
    : impl_(std::make_unique<Impl>()) {
  prepare(phrases);
  scan(units, 0, units.size(), 0);
}

PhraseIndex::PhraseIndex(std::string_view units, const std::vector<const PhraseIndex*>& pieces,
                         const std::vector<std::size_t>& starts)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  if (pieces.empty()) return;
  m.phrases = pieces.front()->impl_->phrases;
  m.slots = pieces.front()->impl_->slots;
  m.bucketStart = pieces.front()->impl_->bucketStart;
  m.bucketPhrases = pieces.front()->impl_->bucketPhrases;
  for (int c = 0; c < 256; ++c) m.singleByte[c] = pieces.front()->impl_->singleByte[c];
  m.positions.resize(m.phrases.size());
  std::size_t longest = 1;
  for (const std::string& p : m.phrases) longest = std::max(longest, p.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& own = pieces[i]->impl_->positions;
    for (std::size_t slot = 0; slot < own.size() && slot < m.positions.size(); ++slot)
      for (std::uint32_t at : own[slot]) m.positions[slot].push_back(static_cast<std::uint32_t>(starts[i] + at));
    if (i + 1 == pieces.size()) break;
    // The blank after this piece: an occurrence that reaches it starts at most
    // longest - 1 units before it, and no earlier than the piece itself.
    const std::size_t seam = starts[i + 1] - 1;
    const std::size_t from = seam >= starts[i] + longest - 1 ? seam - (longest - 1) : starts[i];
    scan(units, from, seam + 1, seam);
  }
  // Seam occurrences may start before the last ones inside their piece.
  for (auto& at : m.positions) std::sort(at.begin(), at.end());
}

void PhraseIndex::prepare(const std::vector<std::string>& phrases) {
  Impl& m = *impl_;
  for (const auto& p : phrases)
    if (!p.empty() && std::find(m.phrases.begin(), m.phrases.end(), p) == m.phrases.end()) m.phrases.push_back(p);
  for (std::size_t i = 0; i < m.phrases.size(); ++i) m.slots.emplace(m.phrases[i], i);
  m.positions.resize(m.phrases.size());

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
}

void PhraseIndex::scan(std::string_view units, std::size_t from, std::size_t to, std::size_t after) {
  Impl& m = *impl_;
  const std::size_t n = units.size();
  const char* text = units.data();
  for (std::size_t at = from; at < to && at < n; ++at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (at + 1 > after)
      for (std::uint16_t slot : m.singleByte[c]) m.positions[slot].push_back(static_cast<std::uint32_t>(at));
    if (at + 1 >= n) break;
    std::size_t k = key(c, static_cast<unsigned char>(text[at + 1]));
    for (std::uint32_t b = m.bucketStart[k]; b < m.bucketStart[k + 1]; ++b) {
      std::uint16_t slot = m.bucketPhrases[b];
      const std::string& p = m.phrases[slot];
      if (at + p.size() <= n && at + p.size() > after && std::memcmp(text + at + 2, p.data() + 2, p.size() - 2) == 0)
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
