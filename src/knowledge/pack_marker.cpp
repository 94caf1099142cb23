#include "knowledge/pack_marker.h"

#include <algorithm>

#include "knowledge/pack_display.h"

namespace ombrivel {

PackMarker buildPackMarker(const PackView& pack, const std::string& id, const std::string& addedAt) {
  const std::string number = std::to_string(pack.pack);
  // The person reads the marker in the dossier: the pack's texts as displayed, accents
  // and apostrophes restored (the intents keep the codes that matching reads).
  const std::string title = packDisplayText(pack.title);
  PackMarker m;
  DossierDocument& d = m.document;
  d.id = id;
  d.name = "Repère Ombrivel - Pack " + number + " - " + title + ".txt";
  d.type = "Repère dossier";
  d.size = 0;
  d.addedAt = addedAt;
  d.organization = pack.organisms.empty() ? "À vérifier" : pack.organisms.front();
  d.urgency = packUrgency(pack.risk);
  d.notes = {"Pack ajouté comme repère de préparation : " + title, "Ce repère n'est pas un document officiel."};
  std::size_t pieces = std::min<std::size_t>(4, pack.documentsRequired.size());
  for (std::size_t i = 0; i < pieces; ++i) d.suggestedActions.push_back("Vérifier : " + packDisplayText(pack.documentsRequired[i]));
  d.intents = {"PACK_" + number, pack.type};
  d.confidence = 0.8;
  m.timelineLabel = "Pack " + number + " ajouté comme repère de préparation";
  m.timelineLevel = pack.risk == PackRisk::critical ? AlertLevel::danger : AlertLevel::info;
  m.lastAction = "Pack " + number + " ajouté au dossier";
  return m;
}

}  // namespace ombrivel
