#pragma once
// The five fictitious demonstration dossiers, built from their fixed documents as the
// demonstration mode loads them (ids and times aside, which no assessment reads).
#include <string>
#include <vector>

#include "core/records.h"

namespace ombrivel::testing {

struct DemoDossier {
  std::string id;
  std::vector<DossierDocument> documents;
};

std::vector<DemoDossier> demoDossiers();  // motor, terrain, chronic, caregiver, appeal

// A minimal document for hand-made cases: the named fields, read completely.
DossierDocument doc(const std::string& name, const std::string& type = "", const std::string& organization = "",
                    const std::vector<std::string>& intents = {}, const std::string& text = "");

Vault vaultOf(std::vector<DossierDocument> documents);

}  // namespace ombrivel::testing
