#include "mobile/digest_table.h"

namespace ombrivel::mobile_digest {

const std::vector<RubricRow>& rubricTable() {
  static const std::vector<RubricRow> kRubrics{
      {"limitations", "Limitations / retentissement",
       {"limitation", "retentissement", "difficile", "impossible", "incapacit", "autonomie"}},
      {"mobility", "Marche / déplacements",
       {"march", "d[ée]placement", "sortie", "escalier", "fauteuil", "canne", "station debout"}},
      {"pain_fatigue", "Douleurs / fatigue", {"douleur", "fatigue", "fatigabil", "r[ée]cup[ée]ration", "neuropath"}},
      {"daily_autonomy", "Autonomie quotidienne",
       {"toilette", "habillage", "repas", "courses", "m[ée]nage", "charge", "quotidien"}},
      {"human_help", "Aide humaine / entourage", {"aidant", "aide humaine", "accompagn", "conjoint", "famille", "seul"}},
      {"transport", "Transport / véhicule",
       {"transport", "voiture", "conduite", "v[ée]hicule", "vsl", "taxi", "stationnement"}},
      {"housing", "Logement / domicile", {"logement", "domicile", "am[ée]nagement", "salle de bain", "escalier"}},
      {"work", "Travail / emploi", {"travail", "emploi", "rqth", "inaptitude", "poste", "m[ée]decine du travail"}},
      {"missing_evidence", "Pièces / points à confirmer",
       {"certificat", "pi[èe]ce", "document", "preuve", "bilan", "emg", "notification", "refus", "recours"}},
  };
  return kRubrics;
}

}  // namespace ombrivel::mobile_digest
