#include "practitioner/case_rows.h"

namespace ombrivel {
namespace {

std::string levelOfStatus(const std::string& status) {
  if (status == "red") return "danger";
  if (status == "orange") return "warning";
  return "ok";
}

}  // namespace

std::vector<ProCaseRow> proCaseRows(const Vault& vault, const DossierScore& score, bool demoOrPresentation) {
  std::vector<ProCaseRow> rows;
  rows.push_back({demoOrPresentation ? "Dossier démo actif" : "Dossier local actif",
                  std::to_string(vault.documents.size()) + " document(s) · " + std::to_string(score.missing.size()) +
                      " point(s) à compléter",
                  dossierStatusLabel(score.status), levelOfStatus(score.status), score.defensibilityScore,
                  "summary"});
  if (demoOrPresentation) {
    const auto& fictitious = fictitiousCaseRows();
    rows.insert(rows.end(), fictitious.begin(), fictitious.end());
  }
  return rows;
}

Json toJson(const ProCaseRow& row) {
  Json j = Json::object();
  j["name"] = row.name;
  j["context"] = row.context;
  j["badge"] = row.badge;
  j["level"] = row.level;
  j["score"] = row.score;
  j["section"] = row.section;
  return j;
}

Json toJson(const std::vector<ProCaseRow>& rows) {
  Json out = Json::array();
  for (const auto& row : rows) out.push_back(toJson(row));
  return out;
}

}  // namespace ombrivel
