// The rights engine's functions as `ombrivel engine NAME` commands.
#include "analysis/assessment.h"
#include "core/engine_registry.h"
#include "core/records.h"
#include "rights/aid_decisions.h"
#include "rights/decision_analysis.h"
#include "rights/decision_signals.h"
#include "rights/findings.h"
#include "rights/pre_evaluation.h"
#include "rights/rights_text.h"

namespace ombrivel {
namespace {

const Json& listArg(const Json& a, const char* name) {
  const Json& list = requireArg(a, name);
  if (!list.is_array()) throw EngineInputError(std::string("argument liste attendu : ") + name);
  return list;
}

}  // namespace

void registerRightsEngines(EngineRegistry& r) {
  r.add("rightsDossierText", [](const Json& a) { return Json(rightsDossierText(documentsArg(a))); });
  r.add("analyzeDecisions", [](const Json& a) { return toJson(analyzeDecisions(documentsArg(a))); });
  r.add("detectAidDecisions",
        [](const Json& a) { return toJson(detectAidDecisions(RightsText(requireText(a, "text")))); });
  r.add("detectLimitations",
        [](const Json& a) { return toJson(detectLimitations(RightsText(requireText(a, "text")))); });
  r.add("detectMedicalEvidence",
        [](const Json& a) { return toJson(detectMedicalEvidence(RightsText(requireText(a, "text")))); });
  r.add("readDecisionSignals", [](const Json& a) {
    RightsText text(requireText(a, "text"));
    // The signals read only the label, whether the status is "refused" and whether a
    // reason was read; a status outside the set reads as a request, never as a refusal.
    return toJson(readDecisionSignals(text, listFromJson<AidDecision>(listArg(a, "decisions"))));
  });
  r.add("preEvaluateRights", [](const Json& a) {
    const Json& vaultJson = requireArg(a, "vault");
    if (!vaultJson.is_object()) throw EngineInputError("argument objet attendu : vault");
    // The points to treat come from the dossier score: computed from the vault
    // unless the caller passes one.
    Vault vault = vaultFromJson(vaultJson);
    std::vector<std::string> missing;
    if (a.contains("dossierScore") && !a["dossierScore"].is_null()) {
      const Json& score = a["dossierScore"];
      if (!score.is_object()) throw EngineInputError("argument objet attendu : dossierScore");
      for (const auto& m : jsonList(score, "missing"))
        if (m.is_string()) missing.push_back(m.get<std::string>());
    } else {
      missing = dossierScore(vault).missing;
    }
    return toJson(preEvaluateRights(vault, missing));
  });
}

}  // namespace ombrivel
