/*
 * Supplies tests with dossier data: the demonstration vaults reduced to an id and their documents,
 * and hand-made documents that can be wrapped in a vault.
 */
#include "support/demo_dossiers.h"

#include "demo/demo_scenarios.h"

namespace ombrivel::testing {

std::vector<DemoDossier> demoDossiers() {
  // The dossiers exactly as the demonstration mode loads them.
  std::vector<DemoDossier> out;
  for (const char* id : {"motor", "terrain", "chronic", "caregiver", "appeal"})
    out.push_back({id, demoScenarioVault(id).documents});
  return out;
}

DossierDocument doc(const std::string& name, const std::string& type, const std::string& organization,
                    const std::vector<std::string>& intents, const std::string& text) {
  DossierDocument d;
  // The id follows from the name, so two documents made with the same name share an id.
  d.id = "id-" + name;
  d.name = name;
  d.type = type;
  d.organization = organization;
  d.intents = intents;
  d.addedAt = "2026-01-01T00:00:00.000Z";
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  // An empty text leaves ocrText as a new document has it, although the reading is marked
  // complete.
  if (!text.empty()) d.ocrText = text;
  return d;
}

Vault vaultOf(std::vector<DossierDocument> documents) {
  Vault v;
  v.documents = std::move(documents);
  return v;
}

}  // namespace ombrivel::testing
