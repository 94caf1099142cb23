// The fictitious profiles listed beside the open dossier during a demonstration or a
// presentation. Fixed, the same for every dossier.
#include "practitioner/case_rows.h"

namespace ombrivel {

const std::vector<ProCaseRow>& fictitiousCaseRows() {
  static const std::vector<ProCaseRow> kRows = {
      {"Profil fictif mobilité / MDPH", "PCH, CMI, projet de vie à renforcer", "à relire", CaseLevel::warning, 72, "decision"},
      {"Profil fictif invalidité CPAM", "fin IJ, pension, retraite inaptitude", "partiel", CaseLevel::warning, 68, "rights"},
      {"Profil fictif aidant familial", "charge mentale, répit, pièces manquantes", "fragile", CaseLevel::danger, 54, "alerts"},
  };
  return kRows;
}

}  // namespace ombrivel
