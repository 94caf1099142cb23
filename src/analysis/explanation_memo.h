#pragma once
// Remembers the explanation of each document between drawings of the dossier screen.
// A document's explanation depends on the document alone (no clock, no other
// document), so it is kept under the document's full content: any change to any field
// gives a new entry, never a stale one. Only the documents of the last call are kept.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/letter_reading.h"

namespace ombrivel {

class ExplanationMemo {
 public:
  // explainDocuments, reusing the explanations of documents seen unchanged before.
  std::vector<DocumentExplanation> explainDocuments(const std::vector<DossierDocument>& documents, int count);
  void clear();

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, DocumentExplanation> byContent_;
};

}  // namespace ombrivel
