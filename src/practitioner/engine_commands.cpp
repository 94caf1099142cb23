// Engine functions of the practitioner assistant: the dashboard's list of dossiers to
// handle, the live coherence check and the forms catalogue.
#include "analysis/assessment.h"
#include "core/engine_registry.h"
#include "practitioner/case_rows.h"
#include "practitioner/cerfa.h"
#include "practitioner/coherence.h"

namespace ombrivel {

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
}

}  // namespace ombrivel
