/*
 * Builds the fixed table that ties each dossier rubric to its French label and to the word
 * fragments that point to it.
 */
#include "mobile/digest_table.h"

namespace ombrivel::mobile_digest {

const std::vector<RubricRow>& rubricTable() {
  // The table is built on the first call and then kept until the program ends, so callers may hold
  // the reference. Rows follow the order of RubricKey, from limitations to missing_evidence.
  // Fragments need not belong to one row: "escalier" stands under both mobility and housing, so
  // one word can point to two rubrics.
  static const std::vector<RubricRow> kRubrics{
      {RubricKey::limitations, "Limitations / retentissement",
       {"limitation", "retentissement", "difficile", "impossible", "incapacit", "autonomie"}},
      {RubricKey::mobility, "Marche / déplacements",
       {"march", "d[ée]placement", "sortie", "escalier", "fauteuil", "canne", "station debout"}},
      {RubricKey::pain_fatigue, "Douleurs / fatigue", {"douleur", "fatigue", "fatigabil", "r[ée]cup[ée]ration", "neuropath"}},
      {RubricKey::daily_autonomy, "Autonomie quotidienne",
       {"toilette", "habillage", "repas", "courses", "m[ée]nage", "charge", "quotidien"}},
      {RubricKey::human_help, "Aide humaine / entourage", {"aidant", "aide humaine", "accompagn", "conjoint", "famille", "seul"}},
      {RubricKey::transport, "Transport / véhicule",
       {"transport", "voiture", "conduite", "v[ée]hicule", "vsl", "taxi", "stationnement"}},
      {RubricKey::housing, "Logement / domicile", {"logement", "domicile", "am[ée]nagement", "salle de bain", "escalier"}},
      {RubricKey::work, "Travail / emploi", {"travail", "emploi", "rqth", "inaptitude", "poste", "m[ée]decine du travail"}},
      {RubricKey::missing_evidence, "Pièces / points à confirmer",
       {"certificat", "pi[èe]ce", "document", "preuve", "bilan", "emg", "notification", "refus", "recours"}},
  };
  return kRubrics;
}

}  // namespace ombrivel::mobile_digest
