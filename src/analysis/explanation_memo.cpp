#include "analysis/explanation_memo.h"

namespace ombrivel {

std::vector<DocumentExplanation> ExplanationMemo::explainDocuments(const std::vector<DossierDocument>& documents,
                                                                   int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::unordered_map<std::string, DocumentExplanation> kept;
  auto result = ombrivel::explainDocuments(documents, count, [&](const DossierDocument& d) {
    std::string key;
    try {
      key = toJson(d).dump();
    } catch (const Json::exception&) {
      // A text that is not valid UTF-8 has no exact key: explained afresh, never shared.
      return explainDocument(d);
    }
    auto it = byContent_.find(key);
    DocumentExplanation e = it != byContent_.end() ? it->second : explainDocument(d);
    kept.emplace(std::move(key), e);
    return e;
  });
  byContent_ = std::move(kept);  // documents removed or changed since are forgotten
  return result;
}

void ExplanationMemo::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  byContent_.clear();
}

}  // namespace ombrivel
