#pragma once
// The "Dossiers à traiter" list of the professional dashboard: the open dossier first,
// then, only while fictitious data is shown (demonstration or presentation), three
// fixed fictitious profiles so a presentation never needs a real patient.
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"

namespace ombrivel {

// The colour of a case row's badge.
enum class CaseLevel { ok, warning, danger };
OMBRIVEL_ENUM_TEXT(CaseLevel, ok, warning, danger)

struct ProCaseRow {
  std::string name;
  std::string context;
  std::string badge;
  CaseLevel level = CaseLevel::ok;
  int score = 0;
  std::string section;  // opened by a click on the row
};
OMBRIVEL_RECORD(ProCaseRow, name, context, badge, level, score, section)

// Row 1: "Dossier démo actif" (fictitious data) or "Dossier local actif"; context
// "N document(s) · M point(s) à compléter" from the vault and the score's missing
// points; badge the status label; level danger for red, warning for orange, else ok;
// score the defensibility score; section summary. Rows 2–4 come from
// fictitiousCaseRows() when `demoOrPresentation`.
std::vector<ProCaseRow> proCaseRows(const Vault& vault, const DossierScore& score, bool demoOrPresentation);

// The three fixed fictitious profiles, in display order.
const std::vector<ProCaseRow>& fictitiousCaseRows();

}  // namespace ombrivel
