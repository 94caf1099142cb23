/*
 * Runs the documents through the memo, then picks and completes the chosen few as the plain
 * explainDocuments does.
 */
#include "analysis/explanation_memo.h"

namespace ombrivel {

std::vector<DocumentExplanation> ExplanationMemo::explainDocuments(const std::vector<DossierDocument>& documents,
                                                                   int count) {
  const auto explained = memo_.of(documents, [](const DossierDocument& d) { return explainWithoutReading(d); });
  std::vector<const DocumentExplanation*> unread;
  unread.reserve(explained.size());
  // Bare pointers into `explained`, which stays in scope until the chosen explanations have been
  // copied out.
  for (const auto& e : explained) unread.push_back(e.get());
  return chooseExplanations(documents, unread, count);
}

}  // namespace ombrivel
