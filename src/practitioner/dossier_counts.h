#pragma once
// The three dossier counts of the professional dashboard's key figures. Deliberately
// coarse: each document is tested by plain substrings of foldText over a few of its
// fields, so one document may count in several figures (a "Certificat médical
// MDPH.pdf" is a certificate, an MDPH dossier and an appeal candidate at once).
#include <vector>

#include "analysis/assessment.h"
#include "core/records.h"

namespace ombrivel {

struct ProDossierCounts {
  int certificates = 0;
  int mdphDossiers = 0;
  int appeals = 0;
};

// certificates: name, type, intents hold "certificat" or "medical certificate".
// mdphDossiers: name, type, organization, intents, notes hold mdph, aah, pch, cmi or rqth.
// appeals: the same text holds recours, refus, decision or mdph; plus the score's
// alerts of level "danger".
ProDossierCounts proDossierCounts(const Vault& vault, const DossierScore& score);

}  // namespace ombrivel
