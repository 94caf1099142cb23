#pragma once
// Small builders shared by the rights engine tests.
#include <string>
#include <vector>

#include "core/records.h"
#include "core/text/fold.h"
#include "rights/aid_decisions.h"
#include "rights/rights_text.h"

namespace ombrivel::testing {

// The dossier text as the engine reads a single raw text.
inline RightsText foldedText(const std::string& raw) { return RightsText(foldTextPunctuation(raw)); }

// A document whose only content is its text: name and type stay neutral so that they
// add no keyword of their own.
inline DossierDocument textDocument(const std::string& text, const std::string& name = "piece") {
  DossierDocument d;
  d.id = name;
  d.name = name;
  d.ocrText = text;
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  return d;
}

inline const AidDecision* findDecision(const std::vector<AidDecision>& decisions, const std::string& aid) {
  for (const auto& d : decisions)
    if (d.aid == aid) return &d;
  return nullptr;
}

inline std::string statusOf(const std::vector<AidDecision>& decisions, const std::string& aid) {
  const AidDecision* d = findDecision(decisions, aid);
  return d ? toString(d->status) : "absent";
}

// The fixed decision text of the "appeal" demonstration dossier.
inline const char* appealDemoDecisionText() {
  return "Etat d'avancement des demandes MDPH fictives au 15/06/2026. Réception 22/04/2026. CMI "
         "Priorité/Invalidité - Première demande : Décision d'accord. CMI Stationnement - Première demande : "
         "Décision d'accord. RQTH - Révision : Décision d'accord. PCH - Prestation de Compensation du Handicap - "
         "Première demande : Décision de rejet. Allocation adulte handicapé - Première demande : Décision de "
         "rejet. Ancienne RQTH - Première demande : Décision d'accord. Contexte fonctionnel fictif : neuropathie "
         "axonale sensitivo-motrice périphérique sévère, EMG sévère, marche 100 m, station debout 5 minutes, "
         "conduite manuelle impossible, emploi habituel impossible, douleurs neuropathiques. Motifs officiels "
         "détaillés à vérifier dans la notification complète.";
}

}  // namespace ombrivel::testing
