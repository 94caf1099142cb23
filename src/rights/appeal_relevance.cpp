#include "rights/appeal_relevance.h"

#include <algorithm>

#include "core/text/fold.h"
#include "core/text/text_util.h"
#include "rights/findings.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DecisionWarning)
OMBRIVEL_RECORD_DEFINE(RecourseScore)
OMBRIVEL_RECORD_DEFINE(SimulatedReasoning)

namespace {

constexpr long kShortWalk = 1000;
constexpr int kBaseScore = 28;
constexpr int kMinScore = 5;
constexpr int kMaxScore = 92;
constexpr std::size_t kReasoningLimit = 5;
constexpr std::size_t kCriteriaShown = 3;

}  // namespace

bool anyContains(const std::vector<std::string>& list, const std::string& part) {
  for (const auto& item : list)
    if (item.find(part) != std::string::npos) return true;
  return false;
}

bool hasDecision(const std::vector<AidDecision>& decisions, const std::string& aid, DecisionStatus status) {
  for (const auto& d : decisions)
    if (d.aid == aid && d.status == status) return true;
  return false;
}

bool hasWarning(const std::vector<DecisionWarning>& warnings, WarningCode code) {
  return std::any_of(warnings.begin(), warnings.end(), [&](const DecisionWarning& w) { return w.id == code; });
}

std::vector<DecisionWarning> detectDecisionContradictions(const RightsText& text,
                                                          const std::vector<std::string>& limitations,
                                                          const std::vector<AidDecision>& decisions) {
  auto granted = [&](const char* aid) { return hasDecision(decisions, aid, DecisionStatus::granted); };
  auto refused = [&](const char* aid) { return hasDecision(decisions, aid, DecisionStatus::refused); };
  const bool severeMobility =
      anyContains(limitations, "Mobilité très réduite") || anyContains(limitations, "Conduite manuelle impossible");
  const bool workImpact = anyContains(limitations, "Impact professionnel");
  const long metres = walkingMetresFromLimitations(limitations);
  const bool shortWalk = metres >= 0 && metres < kShortWalk;

  std::vector<DecisionWarning> warnings;
  if (granted("CMI_STATIONNEMENT") && refused("PCH") &&
      (severeMobility || text.contains("conduite manuelle impossible")))
    warnings.push_back({WarningCode::C001, "Incohérence potentielle mobilité / PCH",
                        "CMI stationnement accordée et PCH refusée alors qu'une mobilité sévère ou une conduite "
                        "manuelle impossible est mentionnée. Vérifier le motif exact du refus PCH.",
                        Severity::high, {"CMI_STATIONNEMENT", "PCH"}});
  if (granted("RQTH") && refused("AAH") && workImpact)
    warnings.push_back({WarningCode::C002, "Restriction professionnelle à relire",
                        "RQTH accordée et AAH refusée avec impact professionnel important. Vérifier la RSDAE, le "
                        "taux retenu et les motifs officiels.",
                        Severity::high, {"RQTH", "AAH"}});
  if (granted("CMI_INVALIDITE") && refused("AAH") && (shortWalk || severeMobility))
    warnings.push_back({WarningCode::C003, "Handicap moteur reconnu / AAH refusée",
                        "CMI invalidité accordée et AAH refusée alors qu'une marche très limitée est mentionnée. "
                        "Vérifier le taux d'incapacité retenu, la RSDAE et les ressources.",
                        Severity::medium, {"CMI_INVALIDITE", "AAH"}});
  if (refused("AAH") && refused("PCH") && (granted("CMI_INVALIDITE") || granted("CMI_PRIORITE")) &&
      granted("CMI_STATIONNEMENT") && granted("RQTH"))
    warnings.push_back({WarningCode::C005, "Accords importants mais AAH/PCH refusées",
                        "Plusieurs reconnaissances sont accordées (CMI, stationnement, RQTH), mais AAH et PCH "
                        "semblent refusées. Ce n'est pas une contradiction automatique : c'est un signal de "
                        "vigilance. Il faut relire les motifs officiels, le taux retenu, la RSDAE pour l'AAH, les "
                        "critères PCH séparés et les délais de recours indiqués sur la notification.",
                        Severity::high, {"AAH", "PCH", "CMI_INVALIDITE", "CMI_PRIORITE", "CMI_STATIONNEMENT", "RQTH"}});
  std::vector<std::string> unexplained;
  for (const auto& d : decisions)
    if (d.status == DecisionStatus::refused && !d.officialReasonKnown) unexplained.push_back(d.aid);
  if (!unexplained.empty())
    warnings.push_back({WarningCode::C004, "Motif officiel absent ou peu lisible",
                        "Un refus est détecté, mais le motif précis n'est pas clairement lu. Il faut relire la "
                        "notification avant de conclure.",
                        Severity::medium, unexplained});
  return warnings;
}

std::optional<RecourseScore> scoreAppealRelevance(const AidDecision& decision,
                                                  const std::vector<std::string>& limitations,
                                                  const std::vector<std::string>& medical,
                                                  const std::vector<DecisionWarning>& warnings) {
  if (decision.status != DecisionStatus::refused) return std::nullopt;
  int score = kBaseScore;
  std::vector<std::string> reasons;
  if (anyContains(limitations, "Mobilité très réduite")) {
    score += 16;
    reasons.push_back("mobilité fortement réduite mentionnée");
  }
  if (anyContains(limitations, "Impact professionnel")) {
    score += 18;
    reasons.push_back("impact professionnel important mentionné");
  }
  if (anyContains(limitations, "Besoin d'aide humaine")) {
    score += 10;
    reasons.push_back("besoin d'aide humaine à vérifier");
  }
  if (medical.size() >= 2) {
    score += 14;
    reasons.push_back("plusieurs éléments médicaux ou fonctionnels repérés");
  }
  bool related = false, relatedToC005 = false;
  for (const auto& w : warnings) {
    if (std::find(w.relatedAids.begin(), w.relatedAids.end(), decision.aid) == w.relatedAids.end()) continue;
    related = true;
    if (w.id == WarningCode::C005) relatedToC005 = true;
  }
  if (related) {
    score += relatedToC005 ? 26 : 18;
    reasons.push_back("contradiction potentielle détectée avec une autre décision");
  }
  if (!decision.officialReasonKnown) {
    score -= 10;
    reasons.push_back("motivation officielle inconnue ou non lue");
  }
  RecourseScore s;
  s.aid = decision.aid;
  s.label = decision.label;
  s.score = std::clamp(score, kMinScore, kMaxScore);
  s.level = s.score >= 70 ? "recours à étudier sérieusement" : s.score >= 45 ? "pertinence moyenne" : "faible pertinence";
  s.reasons = uniqueNonEmpty(reasons);
  if (s.reasons.empty()) s.reasons = {"refus détecté, mais éléments insuffisants pour prioriser un recours"};
  s.guardrails = {"Ne pas envoyer de recours sans relire la notification officielle.",
                  "Vérifier les délais et demander conseil si la date limite approche.",
                  "Repérer la date de notification, le RAPO ou recours gracieux éventuel, puis la voie contentieuse "
                  "indiquée.",
                  "Ombrivel ne garantit jamais l'issue d'un recours."};
  return s;
}

std::vector<std::string> readingCriteria(const AidDecision& decision, const std::vector<std::string>& limitations,
                                         const std::vector<std::string>& medical) {
  std::vector<std::string> criteria;
  const std::string& aid = decision.aid;
  if (aid == "AAH") {
    criteria = {"taux d'incapacité retenu à extraire de la notification",
                "RSDAE à vérifier si le taux est entre 50 et 79 %",
                "ressources et situation administrative à contrôler",
                "délai de recours / RAPO / contentieux à relever exactement"};
  } else if (aid == "PCH") {
    criteria = {"critères PCH à lire séparément de l'AAH et des CMI",
                "besoin d'aide humaine, actes essentiels et surveillance à documenter",
                "surcoûts transport, véhicule ou aides techniques à justifier par preuves/devis",
                "motif de rejet PCH à comparer aux limitations fonctionnelles"};
  } else if (aid == "CMI_INVALIDITE" || aid == "CMI_PRIORITE" || aid == "CMI_STATIONNEMENT") {
    criteria = {"durée et type exact de CMI accordée à vérifier",
                "critères de mobilité, fatigabilité ou priorité à relier aux preuves"};
  } else if (aid == "RQTH") {
    criteria = {"impact sur le travail et restrictions professionnelles à préciser",
                "lien avec médecine du travail, Cap emploi ou aménagements à étudier"};
  } else {
    criteria = {"critères administratifs à vérifier dans la notification"};
  }
  criteria.push_back("motif officiel de la notification à lire en priorité");
  criteria.push_back(limitations.empty() ? "limitations fonctionnelles à documenter"
                                         : "limitations repérées : " + joined(limitations, ", ", kCriteriaShown));
  criteria.push_back(medical.empty() ? "pièces médicales à compléter si nécessaire"
                                     : "pièces médicales repérées : " + joined(medical, ", ", kCriteriaShown));
  return criteria;
}

std::vector<SimulatedReasoning> simulateReasoning(const std::vector<AidDecision>& decisions,
                                                  const std::vector<std::string>& limitations,
                                                  const std::vector<std::string>& medical) {
  std::vector<SimulatedReasoning> out;
  for (std::size_t i = 0; i < decisions.size() && i < kReasoningLimit; ++i) {
    const AidDecision& d = decisions[i];
    SimulatedReasoning r;
    r.aid = d.aid;
    r.label = d.label;
    r.criteria = readingCriteria(d, limitations, medical);
    if (d.status == DecisionStatus::granted)
      r.conclusion = d.label + " semble accordée : vérifier durée, droits associés et conditions.";
    else if (d.status == DecisionStatus::refused)
      r.conclusion = d.label + " semble refusée : recours possible seulement à étudier après lecture du motif officiel.";
    else
      r.conclusion = d.label + " semble à suivre : décision ou motif à confirmer.";
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace ombrivel
