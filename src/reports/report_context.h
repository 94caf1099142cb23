#pragma once
// What the bug report and the local diagnostic read of the interface's state, as a
// plain record so the reports stay pure functions (and can be run from the command
// line with only the members a test cares about).
#include <optional>
#include <string>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

struct ReportContext {
  Role role = Role::home;
  bool demoMode = false;
  bool presentationMode = false;
  std::optional<Vault> vault;  // the open dossier, if any
  bool vaultStored = false;    // an encrypted envelope is in the settings store
  std::string lastAction = "Démarrage";
  std::string lastError;
  std::optional<Json> localQrTransfer;  // the pairing of this session, if any
  Json updateInfo = Json{{"status", "idle"}, {"message", "Aucune vérification effectuée dans cette session."}};
};

// Reads the members by their names; an absent or mistyped member keeps its initial
// value, so `{}` is a fresh start with no vault.
ReportContext reportContextFromJson(const Json& state);

// The role as the person knows it: "Particulier" or "Pro".
const char* roleLabel(Role role);

}  // namespace ombrivel
