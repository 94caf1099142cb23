#pragma once
// Values derived from one document alone (its folded text, its classifier facts…),
// remembered under the document's content: a dossier that gains one document reads
// only that one again. Any change to any field of a document gives it a new
// fingerprint, so a kept value is never stale. Only the documents of the latest call
// are kept (one dossier's worth), and the results are those of `compute` itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/records.h"

namespace ombrivel {

// A 64-bit digest of every field of the document.
std::uint64_t documentFingerprint(const DossierDocument& d);

// Empties every DocumentMemo of the program: they hold what was read from the documents,
// which must not outlive the open vault.
void forgetDocumentMemos();

namespace document_memo_detail {
void enrol(void* memo, std::function<void()> clear);
void leave(void* memo);
}  // namespace document_memo_detail

template <class T>
class DocumentMemo {
 public:
  using Compute = std::function<T(const DossierDocument&)>;

  DocumentMemo() { document_memo_detail::enrol(this, [this] { clear(); }); }
  ~DocumentMemo() { document_memo_detail::leave(this); }
  DocumentMemo(const DocumentMemo&) = delete;
  DocumentMemo& operator=(const DocumentMemo&) = delete;

  // compute(d) for each document, in order, reusing the values of documents seen
  // unchanged at the previous call.
  std::vector<std::shared_ptr<const T>> of(const std::vector<DossierDocument>& documents, const Compute& compute) {
    std::vector<std::shared_ptr<const T>> out;
    out.reserve(documents.size());
    std::unordered_map<std::uint64_t, std::shared_ptr<const T>> kept;
    kept.reserve(documents.size());
    std::lock_guard<std::mutex> lock(mutex_);
    for (const DossierDocument& d : documents) {
      const std::uint64_t key = documentFingerprint(d);
      std::shared_ptr<const T> value;
      if (auto it = byContent_.find(key); it != byContent_.end()) {
        value = it->second;
      } else if (auto again = kept.find(key); again != kept.end()) {
        value = again->second;  // the same document twice in one dossier
      } else {
        value = std::make_shared<const T>(compute(d));
        ++computed_;
      }
      kept.emplace(key, value);
      out.push_back(std::move(value));
    }
    byContent_ = std::move(kept);
    return out;
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    byContent_.clear();
  }

  // Documents read so far (test hook: an unchanged dossier reads none again).
  std::uint64_t computed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return computed_;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::shared_ptr<const T>> byContent_;
  std::uint64_t computed_ = 0;
};

}  // namespace ombrivel
