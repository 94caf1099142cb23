/*
 * Builds the dashboard's list of cases from the vault's document count and the dossier's score,
 * and appends the fixed profiles when fictitious data is shown.
 */
#include "practitioner/case_rows.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(ProCaseRow)

namespace {

CaseLevel levelOfStatus(DossierStatus status) {
  // A status other than red or orange falls through to ok.
  if (status == DossierStatus::red) return CaseLevel::danger;
  if (status == DossierStatus::orange) return CaseLevel::warning;
  return CaseLevel::ok;
}

}  // namespace

std::vector<ProCaseRow> proCaseRows(const Vault& vault, const DossierScore& score, bool demoOrPresentation) {
  std::vector<ProCaseRow> rows;
  // Values are matched to ProCaseRow's fields by position, and swapped neighbouring strings would
  // still compile.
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

}  // namespace ombrivel
