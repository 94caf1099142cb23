#pragma once
// What screens derive from the open vault (the score, letter explanations, pack
// suggestions, rights leads…), computed once per vault revision and day, then only
// read: a click on an unchanged dossier redraws from it. A new revision or a new day
// empties it. Copying a state starts an empty memo, so two states never share results.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>

namespace ombrivel {

class DerivedMemo {
 public:
  DerivedMemo() = default;
  DerivedMemo(const DerivedMemo&) {}
  DerivedMemo& operator=(const DerivedMemo&) {
    clear();
    return *this;
  }

  // The value kept under `slot` for (revision, day); `compute()` gives it when missing.
  // `compute` may itself read other slots of the same memo.
  template <class T, class F>
  const T& get(std::uint64_t revision, const std::string& day, const char* slot, F&& compute) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (revision != revision_ || day != day_) {
      values_.clear();
      revision_ = revision;
      day_ = day;
    }
    const Key key{slot, std::type_index(typeid(T))};
    auto it = values_.find(key);
    if (it == values_.end()) {
      std::shared_ptr<const void> value = std::make_shared<const T>(compute());
      ++computations_;
      it = values_.emplace(key, std::move(value)).first;
    }
    return *static_cast<const T*>(it->second.get());
  }

  void clear() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_.clear();
    revision_ = kNone;
  }

  // Values computed so far (test hook: a redraw of an unchanged vault adds none).
  std::uint64_t computations() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return computations_;
  }

 private:
  using Key = std::pair<std::string, std::type_index>;
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  mutable std::recursive_mutex mutex_;
  std::uint64_t revision_ = kNone;
  std::string day_;
  std::map<Key, std::shared_ptr<const void>> values_;
  std::uint64_t computations_ = 0;
};

}  // namespace ombrivel
