/*
 * Builds the coherence contract as one constant JSON record and hands out parts of it: the schema
 * text, the action records and their labels. These smaller accessors read from the record itself,
 * so an edit to its table reaches them without a second change. The record and the label list are
 * built on first use and live until the program ends, so the references returned stay valid.
 */
#include "practitioner/coherence_contract.h"

namespace ombrivel {

namespace {

// Severity rises 0, 1, 2 in the order of the CoherenceLevel enumerators, and the ids passed in
// below are spelled exactly like them. Renaming a level means changing both places.
Json level(const char* id, const char* label, int severity, const char* meaning) {
  return Json{{"id", id}, {"label", label}, {"severity", severity}, {"meaning", meaning}};
}

Json action(const char* id, const char* label) {
  // No action may stop the professional from writing: every one is advice.
  return Json{{"id", id}, {"label", label}, {"blocking", false}};
}

}  // namespace

// The texts are exchanged with the phone as they are, accents and their absence included.
const Json& coherenceContract() {
  static const Json k = {
      {"schema", "ombrivel.live-coherence-contract.v1"},
      {"status", "lab"},
      {"purpose", "Contrat partage Mobile <-> Logiciel pour les alertes de coherence medico-administrative."},
      {"principles", Json::array({"controle local-first", "interface non bloquante", "alerte pedagogique",
                                  "source documentaire affichee quand disponible", "relecture humaine obligatoire"})},
      {"levels", Json::array({level("coherent", "Cohérent", 0, "La saisie ne contredit pas les pieces connues."),
                              level("light_divergence", "Divergence légère", 1,
                                    "Un ecart existe et doit etre relu ou justifie."),
                              level("strong_contradiction", "Contradiction forte", 2,
                                    "La saisie semble contredire une piece sur un point important.")})},
      {"actions", Json::array({action("correct", "Corriger la saisie"), action("justify", "Justifier l'écart"),
                               action("ignore", "Ignorer pour l'instant")})},
      {"contexts", Json::array({"certificat médical", "projet de vie", "formulaire CERFA", "recours",
                                "résumé fonctionnel"})},
      {"requiredUi", Json::array({"niveau visible", "message court", "document source si disponible",
                                  "extrait source si disponible", "actions non bloquantes"})},
      {"forbiddenPhrases",
       Json::array({"droit garanti", "acceptation assurée", "vous aurez forcément", "la MDPH a tort"})},
      {"safePhrases", Json::array({"à vérifier", "à relire", "à justifier", "peut renforcer le dossier",
                                   "à faire confirmer"})},
  };
  return k;
}

std::string coherenceContractSchema() { return coherenceContract()["schema"].get<std::string>(); }

// Refers to the array inside the static contract, without a copy. Renaming the `actions` key would
// break this lookup and, through it, the label list.
const Json& coherenceActionRecords() { return coherenceContract()["actions"]; }

const std::vector<std::string>& coherenceActionLabels() {
  // Derived from the records instead of typed again, so wording and order follow the contract:
  // "Corriger la saisie", "Justifier l'écart", "Ignorer pour l'instant". The lambda runs once, on
  // the first call.
  static const std::vector<std::string> k = [] {
    std::vector<std::string> labels;
    for (const Json& a : coherenceActionRecords()) labels.push_back(a["label"].get<std::string>());
    return labels;
  }();
  return k;
}

}  // namespace ombrivel
