#pragma once
// The synonym tables of the piece-presence test. A pack names its pieces in its own
// words ("certificat medical"); the dossier names them its own way ("cerfa",
// "medecin"), so a few common piece names are looked up by synonyms instead of by
// their words. Two tables exist because the action cards were written later, with a
// wider vocabulary and a fold that keeps hyphens and underscores.
#include <string>
#include <vector>

namespace ombrivel {

struct PieceSynonymRow {
  std::string key;                // the folded piece name
  std::vector<std::string> terms;
};

const std::vector<PieceSynonymRow>& dossierPieceSynonyms();     // packsForDossier
const std::vector<PieceSynonymRow>& actionCardPieceSynonyms();  // the action plan

}  // namespace ombrivel
