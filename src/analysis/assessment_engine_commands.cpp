// Engine functions of the dossier assessment, its checks and the action plan. The plan
// and readiness take the dossier score the screen already has; when it is not given it
// is computed from the vault.
#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "core/engine_registry.h"

namespace ombrivel {

namespace {

// An absent or null score is computed from the vault, while any other non-object is refused with
// an input error. An object is accepted even when incomplete: an empty one reads as a red score of
// 0 and does not start a computation.
DossierScore scoreArg(const Json& a, const Vault& vault) {
  auto it = a.find("score");
  if (it == a.end() || it->is_null()) return dossierScore(vault);
  if (!it->is_object()) throw EngineInputError("argument objet attendu : score");
  return dossierScoreFromJson(*it);
}

}  // namespace

// Each handler reads its arguments anew and keeps nothing between calls. Those that also take a
// score hold the vault in a local, because both scoreArg and the function called need it.
void registerAssessmentEngines(EngineRegistry& r) {
  r.add("assessDossier", [](const Json& a) { return toJson(assessDossier(documentsArg(a))); });
  r.add("dossierScore", [](const Json& a) { return toJson(dossierScore(vaultArg(a))); });
  r.add("scoreExplanationLines", [](const Json& a) {
    Vault vault = vaultArg(a);
    return Json(scoreExplanationLines(scoreArg(a, vault)));
  });
  r.add("dossierChecks", [](const Json& a) { return toJson(dossierChecks(vaultArg(a))); });
  r.add("walkingPerimeterChecks", [](const Json& a) { return toJson(walkingPerimeterChecks(vaultArg(a))); });
  r.add("readingRisk", [](const Json& a) { return toJson(readingRisk(vaultArg(a))); });
  r.add("shareReadiness", [](const Json& a) {
    Vault vault = vaultArg(a);
    return toJson(shareReadiness(vault, scoreArg(a, vault)));
  });
  r.add("versionGroups", [](const Json& a) {
    // Starts as an array so that a dossier without version groups answers [] and not null.
    Json out = Json::array();
    for (const VersionGroup& g : versionGroups(vaultArg(a))) {
      Json j = toJson(g);
      // The changes are worked out from the group and added to its JSON here, so callers get both
      // in one object.
      j["versionChanges"] = versionChanges(g);
      out.push_back(std::move(j));
    }
    return out;
  });
  r.add("packActionCards", [](const Json& a) {
    Vault vault = vaultArg(a);
    return toJson(packActionCards(vault, scoreArg(a, vault)));
  });
  r.add("nextActions", [](const Json& a) {
    Vault vault = vaultArg(a);
    return Json(nextActions(vault, scoreArg(a, vault)));
  });
  r.add("dossierMap", [](const Json& a) {
    Vault vault = vaultArg(a);
    return toJson(dossierMap(vault, scoreArg(a, vault)));
  });
}

}  // namespace ombrivel
