#include "core/text/phrase_groups.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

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

PhraseGroups::PhraseGroups(const std::vector<std::vector<std::string>>& groups, Case compare)
    : groups_(groups.size()) {
  std::size_t classes = 1;
  for (const auto& group : groups)
    for (const std::string& phrase : group)
      for (char c : phrase) {
        std::uint16_t& k = classOf_[static_cast<unsigned char>(c)];
        if (!k) k = static_cast<std::uint16_t>(classes++);
      }
  // An upper-case letter reads as its lower case: the same class, the same moves.
  if (compare == Case::asciiCaseless)
    for (unsigned char c = 'A'; c <= 'Z'; ++c) classOf_[c] = classOf_[c - 'A' + 'a'];
  while ((std::size_t{1} << rowShift_) < classes) ++rowShift_;
  const std::size_t width = std::size_t{1} << rowShift_;

  // The trie of the phrases, its edges first kept sparse: the table is then made once at
  // its final size. The pack index's holds millions of cells; every copy of it, or a
  // growth step, cost more than filling it.
  std::unordered_map<std::uint64_t, std::uint32_t> edges;  // state * width + class → child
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
        const auto [it, added] = edges.try_emplace(state * width + classOf_[static_cast<unsigned char>(c)],
                                                   static_cast<std::uint32_t>(ending_.size()));
        if (added) ending_.emplace_back();
        state = it->second;
      }
      ending_[state].push_back(g);
    }
  const std::size_t states = ending_.size();
  if (states * width >= (std::size_t{1} << 31)) throw std::length_error("PhraseGroups: too many phrases");
  next_.assign(states * width, kNoState);
  for (const auto& [at, to] : edges) next_[at] = to;

  // Breadth first, so that a state's failure link (its longest proper suffix that is a
  // trie state) is complete before the state is: a missing edge follows the failure
  // link's, and a state also ends every phrase its failure link ends. A row is rewritten
  // from child edges to moves when its state is reached, after every row it reads from
  // (its failure link is shallower, so reached earlier).
  std::vector<std::uint32_t>& to = next_;
  std::vector<std::uint32_t> fail(states, 0), order;
  order.reserve(states);
  for (std::size_t c = 0; c < width; ++c) {
    if (to[c] == kNoState)
      to[c] = 0;
    else
      order.push_back(to[c]);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t s = order[i];
    for (std::size_t c = 0; c < width; ++c) {
      const std::uint32_t t = to[s * width + c];
      const std::uint32_t viaFailure = to[fail[s] * width + c];
      if (t == kNoState) {
        to[s * width + c] = viaFailure;
        continue;
      }
      fail[t] = viaFailure;
      ending_[t].insert(ending_[t].end(), ending_[viaFailure].begin(), ending_[viaFailure].end());
      order.push_back(t);
    }
  }
  for (auto& e : ending_) {
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
  }

  std::vector<std::uint32_t> endsPhrase(states);  // read for every cell: kept small and flat
  for (std::size_t s = 0; s < states; ++s) endsPhrase[s] = ending_[s].empty() ? 0u : 1u;
  for (std::uint32_t& cell : next_) cell = (cell << rowShift_) << 1 | endsPhrase[cell];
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
