// Engine function of the practitioner dashboard: the list of dossiers to handle.
#include "analysis/assessment.h"
#include "core/engine_registry.h"
#include "practitioner/case_rows.h"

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
}

}  // namespace ombrivel
