// Engine function of the demonstration: the vault that loading a scenario opens.
#include "core/engine_registry.h"
#include "demo/demo_scenarios.h"

namespace ombrivel {

void registerDemoEngines(EngineRegistry& r) {
  r.add("demoScenarioVault", [](const Json& a) {
    return toJson(demoScenarioVault(optionalText(a, "id"), enumFromText(optionalText(a, "role"), Role::home)));
  });
}

}  // namespace ombrivel
