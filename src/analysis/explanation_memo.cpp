#include "analysis/explanation_memo.h"

#include <unordered_map>

namespace ombrivel {

std::vector<DocumentExplanation> ExplanationMemo::explainDocuments(const std::vector<DossierDocument>& documents,
                                                                   int count) {
  const auto explained = memo_.of(documents, [](const DossierDocument& d) { return explainDocument(d); });
  std::unordered_map<const DossierDocument*, const DocumentExplanation*> byDocument;
  for (std::size_t i = 0; i < documents.size(); ++i) byDocument.emplace(&documents[i], explained[i].get());
  return ombrivel::explainDocuments(documents, count,
                                    [&](const DossierDocument& d) { return *byDocument.at(&d); });
}

}  // namespace ombrivel
