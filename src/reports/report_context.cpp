/*
 * Turns the interface's JSON state into the record the reports read, one tolerant field at a time,
 * and holds the wording of the role.
 */
#include "reports/report_context.h"

namespace ombrivel {

ReportContext reportContextFromJson(const Json& state) {
  ReportContext c;
  if (!state.is_object()) return c;
  c.role = enumFromText(jsonText(state, "role"), Role::home);
  c.demoMode = jsonBool(state, "demoMode");
  c.presentationMode = jsonBool(state, "presentationMode");
  // contains() comes first so that the lookup on the const state never meets a missing key.
  if (state.contains("vault") && state["vault"].is_object()) c.vault = vaultFromJson(state["vault"]);
  c.vaultStored = jsonBool(state, "vaultStored");
  // The current value is passed as the fallback, so an absent member leaves "Démarrage".
  c.lastAction = jsonText(state, "lastAction", c.lastAction);
  c.lastError = jsonText(state, "lastError");
  if (state.contains("localQrTransfer") && state["localQrTransfer"].is_object()) c.localQrTransfer = state["localQrTransfer"];
  if (state.contains("updateInfo") && state["updateInfo"].is_object()) c.updateInfo = state["updateInfo"];
  return c;
}

const char* roleLabel(Role role) { return role == Role::pro ? "Pro" : "Particulier"; }

}  // namespace ombrivel
