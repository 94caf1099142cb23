/*
 * Builds three fixed steps in which only the text of the second and third varies, from the first
 * item labels and the number of missing points.
 */
#include "practitioner/three_minute_flow.h"

namespace ombrivel {

std::vector<FlowStep> threeMinuteFlow(const std::vector<RightsPreEvaluation>& items, const DossierScore& score) {
  std::string leads;
  for (std::size_t i = 0; i < items.size() && i < 3; ++i) {
    if (i) leads += " · ";
    leads += items[i].label;
  }
  // Tests the text, not the item count, so a single item with an empty label also gets the
  // fallback.
  if (leads.empty()) leads = "orientation générale à documenter";
  const std::size_t n = score.missing.size();
  std::string output = n ? std::to_string(n) + " point(s) à compléter repéré(s)" : "aucun oubli majeur repéré";
  output += " · synthèse, CERFA ou pièces à préparer.";
  return {
      {"0–1 min", "Situation patient", "Lire les limitations, l'organisme concerné et l'urgence du dossier."},
      {"1–2 min", "Pistes à vérifier", leads},
      {"2–3 min", "Sortie professionnelle", output},
  };
}

}  // namespace ombrivel
