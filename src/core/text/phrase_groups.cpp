#include "core/text/phrase_groups.h"

#include <algorithm>
#include <stdexcept>

namespace ombrivel {

namespace {

constexpr std::uint32_t kNoState = UINT32_MAX;

// A long text is read by four cursors side by side, each over its own quarter. One
// step of the automaton waits for the load of the step before it, so a single cursor
// leaves the processor idle most of the time; four independent chains keep it busy.
// Each cursor starts longest-1 bytes before its quarter, so that a phrase lying
// across two quarters is still read whole by one cursor.
constexpr std::size_t kLanes = 4;
// Below this many bytes a quarter, the overlaps and the set-up cost what they save.
constexpr std::size_t kMinLaneBytes = 256;
// Arrivals at a state that ends a phrase are frequent (every "de" of a French text may
// end one) and unpredictable: they are queued without a branch and handled in batches.
constexpr std::size_t kBatch = 256;

}  // namespace

// One find(): the groups found so far, and the states with nothing left to report.
class PhraseGroups::Search {
 public:
  explicit Search(const PhraseGroups& p) : p_(p), found_(p.groups_, false), spent_(p.ending_.size(), false) {
    for (std::size_t g : p.alwaysFound_) mark(g);
  }

  bool complete() const { return count_ == p_.groups_; }

  // The text reached the state of `row`, which ends some phrase.
  void arrive(std::uint32_t row) {
    const std::size_t state = row >> p_.rowShift_;
    if (spent_[state]) return;
    spent_[state] = true;
    for (std::size_t g : p_.ending_[state]) mark(g);
  }

  std::vector<bool> take() { return std::move(found_); }

 private:
  void mark(std::size_t g) {
    if (!found_[g]) found_[g] = true, ++count_;
  }

  const PhraseGroups& p_;
  std::vector<bool> found_;
  std::vector<bool> spent_;
  std::size_t count_ = 0;
};

PhraseGroups::PhraseGroups(const std::vector<std::vector<std::string>>& groups) : groups_(groups.size()) {
  std::size_t classes = 1;
  for (const auto& group : groups)
    for (const std::string& phrase : group)
      for (char c : phrase) {
        std::uint16_t& k = classOf_[static_cast<unsigned char>(c)];
        if (!k) k = static_cast<std::uint16_t>(classes++);
      }
  while ((std::size_t{1} << rowShift_) < classes) ++rowShift_;
  const std::size_t width = std::size_t{1} << rowShift_;

  // The trie of the phrases: child[state * width + class], state 0 the root.
  std::vector<std::uint32_t> child(width, kNoState);
  ending_.emplace_back();
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (const std::string& phrase : groups[g]) {
      if (phrase.empty()) {
        alwaysFound_.push_back(g);
        continue;
      }
      longest_ = std::max(longest_, phrase.size());
      std::size_t state = 0;
      for (char c : phrase) {
        const std::size_t at = state * width + classOf_[static_cast<unsigned char>(c)];
        if (child[at] == kNoState) {
          child[at] = static_cast<std::uint32_t>(ending_.size());
          ending_.emplace_back();
          child.resize(ending_.size() * width, kNoState);
        }
        state = child[at];
      }
      ending_[state].push_back(g);
    }
  const std::size_t states = ending_.size();
  if (states * width >= (std::size_t{1} << 31)) throw std::length_error("PhraseGroups: too many phrases");

  // Breadth first, so that a state's failure link (its longest proper suffix that is a
  // trie state) is complete before the state is: a missing edge follows the failure
  // link's, and a state also ends every phrase its failure link ends.
  std::vector<std::uint32_t> to(states * width, 0), fail(states, 0), order;
  order.reserve(states);
  for (std::size_t c = 0; c < width; ++c)
    if (child[c] != kNoState) to[c] = child[c], order.push_back(child[c]);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t s = order[i];
    for (std::size_t c = 0; c < width; ++c) {
      const std::uint32_t t = child[s * width + c];
      const std::uint32_t viaFailure = to[fail[s] * width + c];
      if (t == kNoState) {
        to[s * width + c] = viaFailure;
        continue;
      }
      to[s * width + c] = t;
      fail[t] = viaFailure;
      ending_[t].insert(ending_[t].end(), ending_[viaFailure].begin(), ending_[viaFailure].end());
      order.push_back(t);
    }
  }
  for (auto& e : ending_) {
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
  }

  next_.resize(states * width);
  for (std::size_t i = 0; i < next_.size(); ++i)
    next_[i] = (to[i] << rowShift_) << 1 | (ending_[to[i]].empty() ? 0u : 1u);
}

std::vector<bool> PhraseGroups::find(std::string_view text) const {
  Search search(*this);
  if (search.complete() || longest_ == 0) return search.take();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::uint16_t* classOf = classOf_.data();
  const std::uint32_t* next = next_.data();
  const std::size_t n = text.size();
  const std::size_t overlap = longest_ - 1;

  std::size_t from = 0;  // where the single cursor starts
  std::uint32_t row = 0;
  const std::size_t quarter = n / kLanes;
  if (quarter >= kMinLaneBytes && quarter > overlap) {
    const unsigned char* lane[kLanes];
    std::uint32_t rows[kLanes] = {};
    for (std::size_t k = 0; k < kLanes; ++k) lane[k] = bytes + (k == 0 ? 0 : k * quarter - overlap);
    std::uint32_t queue[kBatch + kLanes];
    std::size_t queued = 0;
    auto drain = [&] {
      for (std::size_t i = 0; i < queued; ++i) search.arrive(queue[i]);
      queued = 0;
    };
    for (std::size_t i = 0; i < quarter + overlap; ++i) {
      // Unrolled, so that the four rows live in registers rather than in memory.
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kLanes; ++k) {
        const std::uint32_t v = next[rows[k] + classOf[lane[k][i]]];
        rows[k] = v >> 1;
        queue[queued] = rows[k];
        queued += v & 1;
      }
      if (queued >= kBatch) {
        drain();
        if (search.complete()) return search.take();
      }
    }
    drain();
    // The last cursor goes on over the bytes n / 4 left out.
    from = kLanes * quarter;
    row = rows[kLanes - 1];
  }
  for (std::size_t i = from; i < n && !search.complete(); ++i) {
    const std::uint32_t v = next[row + classOf[bytes[i]]];
    row = v >> 1;
    if (v & 1) search.arrive(row);
  }
  return search.take();
}

}  // namespace ombrivel
