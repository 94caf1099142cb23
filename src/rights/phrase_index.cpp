#include "rights/phrase_index.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace ombrivel {

namespace {

std::size_t key(unsigned char a, unsigned char b) { return (static_cast<std::size_t>(a) << 8) | b; }

// Phrases are bucketed by their first two bytes, so most positions of the text cost
// one table look-up and no comparison at all.
struct Tables {
  std::vector<std::string> phrases;
  std::unordered_map<std::string_view, std::size_t> slots;  // views into phrases
  std::vector<std::uint32_t> bucketStart;      // 65 537 offsets into bucketPhrases
  std::vector<std::uint16_t> bucketPhrases;    // phrase slots of length ≥ 2
  std::vector<std::uint16_t> singleByte[256];  // phrase slots of length 1
  std::size_t longest = 1;
};

std::shared_ptr<const Tables> buildTables(const std::vector<std::string>& phrases) {
  auto t = std::make_shared<Tables>();
  for (const auto& p : phrases)
    if (!p.empty() && std::find(t->phrases.begin(), t->phrases.end(), p) == t->phrases.end()) t->phrases.push_back(p);
  for (std::size_t i = 0; i < t->phrases.size(); ++i) {
    t->slots.emplace(t->phrases[i], i);
    t->longest = std::max(t->longest, t->phrases[i].size());
  }
  std::vector<std::uint32_t> counts(65537, 0);
  for (std::size_t i = 0; i < t->phrases.size(); ++i) {
    const std::string& p = t->phrases[i];
    if (p.size() == 1) t->singleByte[static_cast<unsigned char>(p[0])].push_back(static_cast<std::uint16_t>(i));
    else ++counts[key(p[0], p[1]) + 1];
  }
  for (std::size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
  t->bucketStart = counts;
  t->bucketPhrases.resize(counts.back());
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (std::size_t i = 0; i < t->phrases.size(); ++i) {
    const std::string& p = t->phrases[i];
    if (p.size() >= 2) t->bucketPhrases[fill[key(p[0], p[1])]++] = static_cast<std::uint16_t>(i);
  }
  return t;
}

// The tables of the latest phrase list: every document of a dossier is indexed over
// the same phrases, and the tables weigh a quarter of a megabyte.
std::shared_ptr<const Tables> tablesFor(const std::vector<std::string>& phrases) {
  static std::mutex mutex;
  static std::vector<std::string> lastPhrases;
  static std::shared_ptr<const Tables> last;
  std::lock_guard<std::mutex> lock(mutex);
  if (!last || phrases != lastPhrases) {
    last = buildTables(phrases);
    lastPhrases = phrases;
  }
  return last;
}

}  // namespace

struct PhraseIndex::Impl {
  std::shared_ptr<const Tables> tables;
  std::vector<std::vector<std::uint32_t>> positions;  // per phrase slot
};

PhraseIndex::PhraseIndex(std::string_view units, const std::vector<std::string>& phrases)
    : impl_(std::make_unique<Impl>()) {
  impl_->tables = tablesFor(phrases);
  impl_->positions.resize(impl_->tables->phrases.size());
  scan(units, 0, units.size(), 0);
}

PhraseIndex::PhraseIndex(std::string_view units, const std::vector<const PhraseIndex*>& pieces,
                         const std::vector<std::size_t>& starts)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.tables = pieces.empty() ? tablesFor({}) : pieces.front()->impl_->tables;
  m.positions.resize(m.tables->phrases.size());
  const std::size_t longest = m.tables->longest;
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

void PhraseIndex::scan(std::string_view units, std::size_t from, std::size_t to, std::size_t after) {
  const Tables& t = *impl_->tables;
  auto& positions = impl_->positions;
  const std::size_t n = units.size();
  const char* text = units.data();
  for (std::size_t at = from; at < to && at < n; ++at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (at + 1 > after)
      for (std::uint16_t slot : t.singleByte[c]) positions[slot].push_back(static_cast<std::uint32_t>(at));
    if (at + 1 >= n) break;
    std::size_t k = key(c, static_cast<unsigned char>(text[at + 1]));
    for (std::uint32_t b = t.bucketStart[k]; b < t.bucketStart[k + 1]; ++b) {
      std::uint16_t slot = t.bucketPhrases[b];
      const std::string& p = t.phrases[slot];
      if (at + p.size() <= n && at + p.size() > after && std::memcmp(text + at + 2, p.data() + 2, p.size() - 2) == 0)
        positions[slot].push_back(static_cast<std::uint32_t>(at));
    }
  }
}

PhraseIndex::~PhraseIndex() = default;
PhraseIndex::PhraseIndex(PhraseIndex&&) noexcept = default;
PhraseIndex& PhraseIndex::operator=(PhraseIndex&&) noexcept = default;

const std::vector<std::uint32_t>* PhraseIndex::occurrences(std::string_view phrase) const {
  const auto& slots = impl_->tables->slots;
  auto it = slots.find(phrase);
  return it == slots.end() ? nullptr : &impl_->positions[it->second];
}

}  // namespace ombrivel
