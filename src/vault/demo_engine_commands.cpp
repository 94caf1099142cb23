// Engine function of the demonstration: the vault that loading a scenario opens.
#include "core/engine_registry.h"
#include "vault/demo_scenarios.h"

namespace ombrivel {

void registerDemoEngines(EngineRegistry& r) {
  r.add("demoScenarioVault", [](const Json& a) {
    return toJson(demoScenarioVault(optionalText(a, "id"), optionalText(a, "role", "home")));
  });
}

}  // namespace ombrivel
