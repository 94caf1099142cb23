#pragma once
// Remembers the explanation of each document between drawings of the dossier screen.
// A document's explanation depends on the document alone (no clock, no other
// document), so it is kept under the document's fingerprint (every field): any change
// gives a new entry, never a stale one. Only the documents of the last call are kept,
// in the program's `letterExplanations` memo (core/document_memo.h). What is kept is
// the explanation without its reading; the few chosen get theirs at each call.
#include <vector>

#include "analysis/letter_reading.h"
#include "core/document_memo.h"

namespace ombrivel {

class ExplanationMemo {
 public:
  // explainDocuments, reusing the explanations of documents seen unchanged before.
  std::vector<DocumentExplanation> explainDocuments(const std::vector<DossierDocument>& documents, int count);
  void clear() { memo_.clear(); }

 private:
  DocumentMemo<DocumentExplanation>& memo_ = keptPerDocument<DocumentExplanation>(KeptPerDocument::letterExplanations);
};

}  // namespace ombrivel
