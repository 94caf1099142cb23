// Engine function of the dossier diagnostic: its copied text, runnable without a window.
#include "core/engine_registry.h"
#include "reports/dossier_diagnostic.h"

namespace ombrivel {

void registerDossierDiagnosticEngines(EngineRegistry& r) {
  // `demo`: the scenario id during a demonstration; absent or empty otherwise.
  r.add("dossierDiagnosticText", [](const Json& a) {
    Vault vault = vaultArg(a);
    std::string demo = optionalText(a, "demo");
    TimePoint now;
    parseIsoTime(nowArg(a), now);  // nowArg has checked it
    return Json(dossierDiagnosticText(
        buildDossierDiagnostic(vault, demo.empty() ? std::nullopt : std::optional<std::string>(demo), now)));
  });
}

}  // namespace ombrivel
