#include "core/read_text_folds.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

#include "core/document_memo.h"

namespace ombrivel {

namespace {

// Below this a fold costs less than the store's bookkeeping.
constexpr std::size_t kShortText = 512;
// A loose bound on what the store holds (a dossier of 2 000 long letters fits): past it
// the store starts again rather than grow with every edited text of a long session.
constexpr std::size_t kMaxHeldBytes = std::size_t(256) << 20;

std::atomic<std::uint64_t> foldsMade{0};

int kindOf(TextFold fold) {
  if (fold == foldText) return 0;
  if (fold == foldTextDashes) return 1;
  if (fold == foldTextPunctuation) return 2;
  return -1;
}

class FoldStore {
 public:
  FoldStore() {
    document_memo_detail::enrol(this, [this] { clear(); }, [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return folds_.size();
    });
  }

  std::shared_ptr<const std::string> get(const std::string& text, int kind) {
    // The content's digest, as the per-document memos key documents.
    const std::size_t hash = std::hash<std::string_view>{}(text);
    const Key plainKey{hash, text.size(), 0};
    const Key key{hash, text.size(), kind};
    if (auto kept = find(key)) return kept;
    std::shared_ptr<const std::string> plain = kind == 0 ? nullptr : find(plainKey);
    if (!plain) {
      plain = std::make_shared<const std::string>(foldText(text));
      ++foldsMade;
      keep(plainKey, plain);
    }
    if (kind == 0) return plain;
    static constexpr TextFold kFolds[] = {foldText, foldTextDashes, foldTextPunctuation};
    auto refolded = std::make_shared<const std::string>(refold(*plain, kFolds[kind]));
    keep(key, refolded);
    return refolded;
  }

 private:
  using Key = std::tuple<std::size_t, std::size_t, int>;  // hash, size, fold

  std::shared_ptr<const std::string> find(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = folds_.find(key);
    return it == folds_.end() ? nullptr : it->second;
  }

  void keep(const Key& key, const std::shared_ptr<const std::string>& fold) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_ + fold->size() > kMaxHeldBytes) {
      folds_.clear();
      held_ = 0;
    }
    if (folds_.emplace(key, fold).second) held_ += fold->size();
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    folds_.clear();
    held_ = 0;
  }

  std::mutex mutex_;
  std::map<Key, std::shared_ptr<const std::string>> folds_;
  std::size_t held_ = 0;
};

FoldStore& store() {
  static FoldStore* kept = new FoldStore();  // never freed: enrolled for the program's life
  return *kept;
}

}  // namespace

std::shared_ptr<const std::string> foldedOnce(const std::string& text, TextFold fold) {
  const int kind = kindOf(fold);
  if (kind < 0 || text.size() < kShortText) return std::make_shared<const std::string>(fold(text));
  return store().get(text, kind);
}

std::uint64_t textFoldsMade() { return foldsMade.load(); }

}  // namespace ombrivel
