#include "rights/decision_analysis.h"

#include <algorithm>

#include "rights/findings.h"
#include "rights/rights_text.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DecisionAnalysis)

namespace {

std::string summaryFor(const std::vector<DecisionWarning>& warnings) {
  const bool high = std::any_of(warnings.begin(), warnings.end(),
                                [](const DecisionWarning& w) { return w.severity == Severity::high; });
  if (hasWarning(warnings, WarningCode::C005))
    return "Décisions mixtes : accords CMI/RQTH et refus AAH/PCH. Signal de vigilance, pas contradiction automatique.";
  if (high) return "Décision partiellement cohérente, avec contradictions potentielles à étudier.";
  if (!warnings.empty()) return "Décision à relire : certains points nécessitent une vérification.";
  return "Aucune incohérence forte détectée automatiquement, sous réserve de relecture humaine.";
}

}  // namespace

DecisionAnalysis analyzeDecisions(const std::vector<DossierDocument>& documents) {
  const RightsText text = dossierRightsText(documents);
  DecisionAnalysis a;
  a.detectedLimitations = detectLimitations(text);
  a.detectedMedicalEvidence = detectMedicalEvidence(text);
  a.decisions = detectAidDecisions(text);
  a.warnings = detectDecisionContradictions(text, a.detectedLimitations, a.decisions);
  a.decisionSignals = readDecisionSignals(text, a.decisions);
  for (const auto& d : a.decisions)
    if (auto s = scoreAppealRelevance(d, a.detectedLimitations, a.detectedMedicalEvidence, a.warnings))
      a.recourseScores.push_back(std::move(*s));
  std::stable_sort(a.recourseScores.begin(), a.recourseScores.end(),
                   [](const RecourseScore& x, const RecourseScore& y) { return x.score > y.score; });
  a.confidence = confidenceLevel(static_cast<long>(a.decisions.size() + a.detectedLimitations.size() +
                                                   a.detectedMedicalEvidence.size()));
  a.summary = summaryFor(a.warnings);
  a.prudentReading = buildPrudentReading(documents, a.decisions, a.detectedLimitations, a.detectedMedicalEvidence,
                                         a.warnings, a.recourseScores, a.decisionSignals);
  a.simulatedReasoning = simulateReasoning(a.decisions, a.detectedLimitations, a.detectedMedicalEvidence);
  a.guardrails = {
      "Analyse locale expérimentale : elle aide à comprendre, pas à décider.",
      "Aucune promesse d'accord, de taux, d'aide ou de recours gagnant.",
      "Toujours vérifier la notification MDPH/CDAPH officielle et les délais.",
      "AAH, PCH, CMI et RQTH obéissent à des critères différents : un accord sur une aide ne garantit pas l'accord "
      "d'une autre.",
      "Demander conseil à un professionnel compétent si une décision est contestée.",
  };
  return a;
}

}  // namespace ombrivel
