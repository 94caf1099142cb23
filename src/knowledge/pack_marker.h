#pragma once
// "Ajouter à mon dossier": a pack is put into the vault as a marker document, so the
// dossier screens and the assessment see that the user is preparing this situation.
// The marker is not an official document and says so in its notes.
#include <string>

#include "core/records.h"
#include "knowledge/packs.h"

namespace ombrivel {

struct PackMarker {
  DossierDocument document;
  std::string timelineLabel;  // "Pack N ajouté comme repère de préparation"
  AlertLevel timelineLevel = AlertLevel::info;  // danger for a critical pack
  std::string lastAction;     // "Pack N ajouté au dossier"
};

// Pure builder: the caller supplies the new id and the current ISO time. Adding the
// same pack twice gives two markers; nothing here de-duplicates.
PackMarker buildPackMarker(const PackView& pack, const std::string& id, const std::string& addedAt);

}  // namespace ombrivel
