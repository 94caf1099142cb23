// Engine functions of the practitioner assistant: the dashboard's list of dossiers to
// handle, the live coherence check, the forms catalogue and the medical certificate assistant.
#include <algorithm>
#include <cmath>

#include "analysis/assessment.h"
#include "core/engine_registry.h"
#include "practitioner/case_rows.h"
#include "practitioner/certificate_analysis.h"
#include "practitioner/cerfa.h"
#include "practitioner/coherence.h"

namespace ombrivel {

namespace {

CertificateAnalysis analysisArg(const Json& a) {
  const Json& analysis = requireArg(a, "analysis");
  if (!analysis.is_object()) throw EngineInputError("argument objet attendu : analysis");
  return fromJson<CertificateAnalysis>(analysis);
}

}  // namespace

void registerPractitionerEngines(EngineRegistry& r) {
  r.add("proCaseRows", [](const Json& a) {
    const Json& vaultJson = requireArg(a, "vault");
    if (!vaultJson.is_object()) throw EngineInputError("argument objet attendu : vault");
    bool demo = false;
    if (auto it = a.find("demo"); it != a.end() && !it->is_null()) {
      if (!it->is_boolean()) throw EngineInputError("argument booléen attendu : demo");
      demo = it->get<bool>();
    }
    Vault vault = vaultFromJson(vaultJson);
    return toJson(proCaseRows(vault, dossierScore(vault), demo));
  });
  // Arguments are read one statement at a time so the first missing one is the one named.
  r.add("evaluateCoherence", [](const Json& a) {
    std::string sentence = requireText(a, "sentence");
    return toJson(evaluateCoherence(sentence, vaultArg(a)));
  });
  r.add("coherenceSummary", [](const Json& a) {
    Vault vault = vaultArg(a);
    std::string draft = requireText(a, "liveCoherenceDraft");
    return coherenceSummary(vault, draft, nowArg(a));
  });
  r.add("searchCerfaForms", [](const Json& a) { return toJson(searchCerfaForms(requireText(a, "query"))); });
  // An unknown id answers the first form, as the screen shows it, never null.
  r.add("findCerfaForm", [](const Json& a) { return toJson(findCerfaForm(requireText(a, "id"))); });
  r.add("analyseCertificate", [](const Json& a) {
    Vault vault = vaultArg(a);
    TimePoint now;
    parseIsoTime(nowArg(a), now);  // nowArg has checked it
    return toJson(analyseCertificate(vault, now));
  });
  r.add("gradeCertificate", [](const Json& a) {
    // The thresholds are whole: flooring keeps 84.5 below 85; clamping keeps the cast defined.
    const double score = std::clamp(std::floor(requireNumber(a, "score")), -1000.0, 1000.0);
    return toJson(gradeCertificate(static_cast<int>(score)));
  });
  r.add("cdaphImpact", [](const Json& a) { return toJson(cdaphImpact(analysisArg(a))); });
  r.add("underEvaluationRisks", [](const Json& a) { return Json(underEvaluationRisks(analysisArg(a))); });
}

}  // namespace ombrivel
