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
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/records.h"

namespace ombrivel {

// A 64-bit digest of every field of the document.
std::uint64_t documentFingerprint(const DossierDocument& d);

// Empties every DocumentMemo of the program: they hold what was read from the documents,
// which must not outlive the open vault.
void forgetDocumentMemos();

// Test hooks: documents read by every DocumentMemo so far, and values they keep now.
std::uint64_t documentMemoReads();
std::size_t keptDocumentValues();

namespace document_memo_detail {
void enrol(void* memo, std::function<void()> clear, std::function<std::size_t()> size);
void countReads(std::uint64_t n);
void leave(void* memo);
// work(i) for every i below count, on up to four threads when there are enough items
// (a vault that opens with hundreds of letters reads them all); the first exception
// thrown is thrown again once every thread has stopped.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work);
}  // namespace document_memo_detail

template <class T>
class DocumentMemo {
 public:
  using Compute = std::function<T(const DossierDocument&)>;

  DocumentMemo() {
    document_memo_detail::enrol(this, [this] { clear(); }, [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return byContent_.size();
    });
  }
  ~DocumentMemo() { document_memo_detail::leave(this); }
  DocumentMemo(const DocumentMemo&) = delete;
  DocumentMemo& operator=(const DocumentMemo&) = delete;

  // compute(d) for each document, in order, reusing the values of documents seen
  // unchanged at the previous call. The documents not seen are computed in parallel:
  // `compute` must be safe to run on several documents at once (a pure function).
  std::vector<std::shared_ptr<const T>> of(const std::vector<DossierDocument>& documents, const Compute& compute) {
    std::vector<std::shared_ptr<const T>> out(documents.size());
    std::vector<std::uint64_t> keys(documents.size());
    std::unordered_map<std::uint64_t, std::size_t> firstNew;  // key → first document holding it
    std::vector<std::size_t> toCompute;
    // A fingerprint reads every byte of a document: hundreds of letters are read on
    // every thread at hand.
    document_memo_detail::forEachInParallel(documents.size(),
                                            [&](std::size_t i) { keys[i] = documentFingerprint(documents[i]); });
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < documents.size(); ++i) {
      if (auto it = byContent_.find(keys[i]); it != byContent_.end()) {
        out[i] = it->second;
      } else if (firstNew.emplace(keys[i], i).second) {
        toCompute.push_back(i);  // the same document twice in one dossier is computed once
      }
    }
    document_memo_detail::forEachInParallel(toCompute.size(), [&](std::size_t k) {
      out[toCompute[k]] = std::make_shared<const T>(compute(documents[toCompute[k]]));
    });
    computed_ += toCompute.size();
    document_memo_detail::countReads(toCompute.size());
    std::unordered_map<std::uint64_t, std::shared_ptr<const T>> kept;
    kept.reserve(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
      if (!out[i]) out[i] = out[firstNew.at(keys[i])];
      kept.emplace(keys[i], out[i]);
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

// Every memo the analyses keep per document, in one list. Each is made at its first use
// and lives to the end of the program, holding values of the open vault's documents
// only: forgetDocumentMemos() empties them all when a vault closes or is replaced
// (closeVault, replaceVault), before anything else can read them.
enum class KeptPerDocument {
  assessmentFacts,     // analysis/assessment: the classifier facts the score reads
  checkFacts,          // analysis/dossier_checks: medical / MDPH / story, walking, pain, date facts
  letterExplanations,  // analysis/explanation_memo: each letter explained in plain French (no excerpt)
  guidanceCorpus,      // knowledge/pack_guidance: the dossier guidance's search corpus
  packSearchDigest,    // knowledge/pack_guidance: the whole-dossier pack search
  packPieceDigest,     // knowledge/pack_guidance: the pieces the action cards look for
  rightsSignals,       // rights/pre_evaluation: the rights pre-evaluation's signals
  rightsText,          // rights/rights_text: the decision reading's indexed text
  appealDeadlines,     // rights/appeal_deadline: each letter's stated delay and its last day
  mobileSections,      // mobile/mobile_readers: the phone's dictation and daily-life sections
  certificateFolds,    // practitioner/certificate_analysis: the certificate analysis's folded texts
};

namespace document_memo_detail {
// The memo named `which`, made by `make` at its first use; asking for it with another
// type than the first is a programming error and throws std::logic_error.
void* kept(KeptPerDocument which, std::type_index type, void* (*make)());
}  // namespace document_memo_detail

// The memo of `which`, holding values of type T.
template <class T>
DocumentMemo<T>& keptPerDocument(KeptPerDocument which) {
  return *static_cast<DocumentMemo<T>*>(
      document_memo_detail::kept(which, std::type_index(typeid(T)), []() -> void* { return new DocumentMemo<T>(); }));
}

}  // namespace ombrivel
