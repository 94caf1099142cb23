/*
 * Keeps the French wording that the display helpers and phrase tests work from, apart from their
 * logic. Each table is a function-local static, built on the first call and returned by const
 * reference, so callers share one copy and no start-up order between source files matters. A
 * rewrite row pairs what to look for with its replacement, while the phrase lists are searched for
 * in folded text, so their entries carry no capitals or accents.
 */
#include "core/text/display_table.h"

namespace ombrivel {

const std::vector<TextRepairRow>& adviceRewriteRows() {
  static const std::vector<TextRepairRow> kRows = {
      {"répondre sous le coup de la colère", "réponse impulsive"},
      {"dire seulement j'ai mal", "douleur non détaillée"},
      {"rater le délai", "délai oublié"},
      {"attendre l'urgence", "attendre l'urgence"},  // only the case changes
  };
  return kRows;
}

const std::vector<TextRepairRow>& packTitleRewriteRows() {
  // The \s* on both sides of the colon lets a title match whether or not blanks surround it; the
  // replacement always writes one blank on each side.
  static const std::vector<TextRepairRow> kRows = {
      {R"(Recours MDPH\s*:\s*délais, pièces et réponse prudente)", "Recours MDPH : délais et pièces"},
      {R"(Recours MDPH\s*:\s*comprendre sans paniquer)", "Recours MDPH : recours simple"},
      {R"(Douleurs chroniques\s*:\s*expliquer le retentissement)", "Douleurs chroniques : retentissement"},
      {R"(Méthode globale\s*:\s*transformer un chaos administratif en dossier clair)",
       "Méthode globale : dossier clair"},
  };
  return kRows;
}

const std::vector<std::string>& aidUsePhrases() {
  static const std::vector<std::string> k = {"aide humaine", "besoin d aide", "aidant",        "canne",
                                             "fauteuil",     "deambulateur",  "accompagnement", "transfert"};
  return k;
}

const std::vector<std::string>& noAidPhrases() {
  static const std::vector<std::string> k = {"sans aide",      "aucune aide",     "autonome seul",
                                             "autonome seule", "seul sans aide",  "seule sans aide"};
  return k;
}

const std::vector<std::string>& drivingImpossiblePhrases() {
  static const std::vector<std::string> k = {"conduite impossible",          "conduire impossible",
                                             "ne peux plus conduire",        "ne peut plus conduire",
                                             "conduite manuelle impossible", "volant impossible",
                                             "pedale impossible"};
  return k;
}

// "ne peut plus conduire" does not contain "peut conduire", since "plus" stands between the words,
// so that refusal is not also read as a possibility.
const std::vector<std::string>& drivingPossiblePhrases() {
  static const std::vector<std::string> k = {"conduite possible",    "peut conduire",        "je conduis",
                                             "conduit encore",       "conduire normalement", "conduis sans difficulte"};
  return k;
}

// "douleur 0/10" relies on foldText keeping the slash; foldTextPunctuation would turn it into a
// blank. "douleur 10/10" does not contain this entry.
const std::vector<std::string>& noPainPhrases() {
  static const std::vector<std::string> k = {"pas de douleur", "aucune douleur", "douleur 0/10", "douleurs absentes",
                                             "non douloureux"};
  return k;
}

}  // namespace ombrivel
