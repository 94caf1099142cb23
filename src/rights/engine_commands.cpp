// The rights engine's functions as `ombrivel engine NAME` commands.
#include "analysis/assessment.h"
#include "core/clock.h"
#include "core/engine_registry.h"
#include "core/french_calendar.h"
#include "core/records.h"
#include "rights/aid_decisions.h"
#include "rights/appeal_deadline.h"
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

// `receivedOn`: absent or null when the person gave no day; otherwise a real yyyy-mm-dd day.
std::optional<CalendarDay> receivedOnArg(const Json& a) {
  if (!a.contains("receivedOn") || a["receivedOn"].is_null()) return std::nullopt;
  auto day = parseCalendarDay(requireText(a, "receivedOn"));
  if (!day) throw EngineInputError("argument date AAAA-MM-JJ attendu : receivedOn");
  return day;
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
  r.add("appealDeadline", [](const Json& a) {
    const std::string text = requireText(a, "text");
    const std::optional<CalendarDay> receivedOn = receivedOnArg(a);
    TimePoint now;
    parseIsoTime(nowArg(a), now);  // nowArg has checked it
    return toJson(appealDeadline(text, receivedOn, now));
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
