/*
 * Holds the phrases and intent codes by which the dossier checks recognise a certificate, an MDPH
 * piece or a life story, filled by position in the order of PieceKeywords.
 */
#include "analysis/dossier_checks_table.h"

namespace ombrivel {

const PieceKeywords& pieceKeywords() {
  static const PieceKeywords k{
      {"certificat medical", "certificat mdph", "medical certificate", "cerfa", "medecin", "piece medicale",
       "document medical"},
      {"mdph", "maison departementale", "aah", "pch", "cmi", "rqth"},
      {"projet de vie", "recit", "realite fonctionnelle", "quotidien", "courses", "toilette", "habillage",
       "sorties rares"},
      {"LIFE_PROJECT", "MOBILE_FUNCTIONAL_REALITY", "MOBILE_DICTATION_TO_DESKTOP"},
  };
  return k;
}

}  // namespace ombrivel
