/*
 * Holds the untyped half of DocumentMemo: the fingerprint that serves as key, the registry through
 * which every live memo can be emptied or counted, the parallel loop that computes missing values,
 * and the table of program-long memos. Memos enrol when built and leave when destroyed, and the
 * registry's mutex guards that list. Locks are taken from the outside in: the table's, then the
 * registry's, or the registry's, then a memo's own.
 */
#include "core/document_memo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>
#include <map>
#include <mutex>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace ombrivel {

namespace {

// Each value goes in with its length (or presence) so that moving text from one field
// to the next gives another digest.
class Digest {
 public:
  void text(std::string_view text) {
    mix(text.size());
    // std::hash promises equal results only within one run of the program, so a digest must not be
    // stored for a later one.
    mix(std::hash<std::string_view>{}(text));
  }
  void maybeText(const std::optional<std::string>& value) {
    mix(value ? 1 : 0);
    if (value) text(*value);
  }
  void list(const std::vector<std::string>& items) {
    // The count marks where a list ends: one note and no action differs from no note and one
    // action with the same text.
    mix(items.size());
    for (const std::string& item : items) text(item);
  }
  template <class N>
  void number(const std::optional<N>& n) {
    mix(n ? 1 : 0);
    if (n) mix(static_cast<std::uint64_t>(*n));
  }
  void mix(std::uint64_t v) {
    // splitmix64 step over the running value.
    value_ ^= v + 0x9E3779B97F4A7C15ull + (value_ << 6) + (value_ >> 2);
    value_ = (value_ ^ (value_ >> 30)) * 0xBF58476D1CE4E5B9ull;
    value_ = (value_ ^ (value_ >> 27)) * 0x94D049BB133111EBull;
    value_ ^= value_ >> 31;
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0;
};

}  // namespace

namespace document_memo_detail {

namespace {
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
struct Enrolled {
  std::function<void()> clear;
  std::function<std::size_t()> size;
};
std::map<void*, Enrolled>& registry() {
  static std::map<void*, Enrolled> memos;
  return memos;
}
// Atomic rather than guarded by the registry's mutex: a memo adds to it while holding its own
// lock, and forgetDocumentMemos takes those two locks in the opposite order.
std::atomic<std::uint64_t> reads{0};
}  // namespace

void enrol(void* memo, std::function<void()> clear, std::function<std::size_t()> size) {
  std::lock_guard<std::mutex> lock(registryMutex());
  registry()[memo] = {std::move(clear), std::move(size)};
}

void countReads(std::uint64_t n) { reads += n; }

void leave(void* memo) {
  std::lock_guard<std::mutex> lock(registryMutex());
  registry().erase(memo);
}

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
  // Below this, starting threads costs more than it saves.
  constexpr std::size_t kItemsPerThread = 8;
  // With 15 items this gives 1 and the loop runs on the caller; 16 give 2, and 32 or more give up
  // to 4. hardware_concurrency may answer 0, hence the floor of 1.
  const std::size_t threads =
      std::min<std::size_t>({4, std::max(1u, std::thread::hardware_concurrency()), count / kItemsPerThread});
  if (threads < 2) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto run = [&] {
    // The shared counter hands each index to one thread, so slow items do not hold up a fixed
    // share of the work.
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        work(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next = count;  // the others stop at their next item
      }
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  // The caller works too, which is why the pool has one thread fewer.
  run();
  for (std::thread& t : pool) t.join();
  // Thrown only after the joins, because the threads use this function's local variables.
  if (failure) std::rethrow_exception(failure);
}

void* kept(KeptPerDocument which, std::type_index type, void* (*make)()) {
  struct Kept {
    std::type_index type;
    void* memo;
  };
  // Its own lock: making a memo enrols it in the registry, which takes the registry's.
  static std::mutex mutex;
  static std::map<KeptPerDocument, Kept>* memos = new std::map<KeptPerDocument, Kept>();  // never freed: see the header
  std::lock_guard<std::mutex> lock(mutex);
  auto it = memos->find(which);
  if (it == memos->end()) it = memos->emplace(which, Kept{type, make()}).first;
  // The caller casts the returned pointer to DocumentMemo<T>, which would be undefined behaviour
  // with another T.
  if (it->second.type != type) throw std::logic_error("a per-document memo asked for with two types");
  return it->second.memo;
}

}  // namespace document_memo_detail

// Waits for a memo that is computing, since that holds its own lock. An analysis that runs
// afterwards fills the memos again, so reading ahead has to be stopped first.
void forgetDocumentMemos() {
  std::lock_guard<std::mutex> lock(document_memo_detail::registryMutex());
  for (auto& [memo, enrolled] : document_memo_detail::registry()) enrolled.clear();
}

std::uint64_t documentMemoReads() { return document_memo_detail::reads.load(); }

std::size_t keptDocumentValues() {
  std::lock_guard<std::mutex> lock(document_memo_detail::registryMutex());
  std::size_t n = 0;
  for (auto& [memo, enrolled] : document_memo_detail::registry()) n += enrolled.size();
  return n;
}

// A field added to DossierDocument has to be mixed in here as well; otherwise changing it would
// leave the key as it was and bring back an outdated value.
std::uint64_t documentFingerprint(const DossierDocument& d) {
  Digest g;
  g.text(d.id);
  g.text(d.name);
  g.text(d.type);
  g.mix(static_cast<std::uint64_t>(d.size));
  g.text(d.addedAt);
  g.text(d.organization);
  g.maybeText(d.detectedDate);
  g.mix(static_cast<std::uint64_t>(d.urgency));
  g.list(d.notes);
  g.list(d.suggestedActions);
  g.list(d.intents);
  std::uint64_t confidenceBits = 0;
  static_assert(sizeof(d.confidence) == sizeof(confidenceBits));
  // Takes the raw bits, as a cast to an integer would drop any fraction: 0.25 and 0.75 would both
  // become 0.
  std::memcpy(&confidenceBits, &d.confidence, sizeof confidenceBits);
  g.mix(confidenceBits);
  // Stays optional so that an absent status differs from the one numbered 0.
  g.number(d.ocrStatus ? std::optional<int>(static_cast<int>(*d.ocrStatus)) : std::nullopt);
  g.maybeText(d.ocrText);
  g.maybeText(d.ocrError);
  g.number(d.readingQuality ? std::optional<int>(static_cast<int>(*d.readingQuality)) : std::nullopt);
  g.number(d.extractedChars);
  g.number(d.pageCount);
  g.number(d.needsReview);
  g.maybeText(d.receivedOn);
  return g.value();
}

}  // namespace ombrivel
