/*
 * Holds the two synonym tables that map a folded piece name to its search terms. Each is a
 * function-local static, built on the first call and shared by const reference from then on.
 */
#include "knowledge/pack_guidance_table.h"

namespace ombrivel {

const std::vector<PieceSynonymRow>& dossierPieceSynonyms() {
  static const std::vector<PieceSynonymRow> rows = {
      {"certificat medical", {"certificat", "cerfa", "medecin"}},
      {"projet de vie", {"projet de vie", "recit", "brouillon"}},
      {"notification mdph", {"notification", "decision", "mdph"}},
      {"courriers caf", {"caf"}},
      {"courriers cpam", {"cpam", "ameli"}},
      {"preuves nouvelles", {"preuve", "justificatif", "compte rendu"}},
  };
  return rows;
}

// The keys match the dossier table's, but a corpus whose only clue is "bilan" satisfies "preuves
// nouvelles" here alone.
const std::vector<PieceSynonymRow>& actionCardPieceSynonyms() {
  static const std::vector<PieceSynonymRow> rows = {
      {"certificat medical", {"certificat", "cerfa", "medecin"}},
      {"projet de vie", {"projet de vie", "recit", "brouillon", "dictee"}},
      {"notification mdph", {"notification", "decision", "mdph"}},
      {"courriers caf", {"caf", "aah", "ressources"}},
      {"courriers cpam", {"cpam", "ameli", "medecin conseil"}},
      {"preuves nouvelles", {"preuve", "justificatif", "compte rendu", "bilan"}},
  };
  return rows;
}

}  // namespace ombrivel
