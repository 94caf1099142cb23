#pragma once
// The five fictitious dossiers of the demonstration and the vault that loading one
// puts in memory. The documents are ordinary records so every engine reads them.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

struct DemoTimelineItem {
  std::string label;
  AlertLevel level = AlertLevel::info;
};

struct DemoScenario {
  std::string id;
  std::string title;
  std::string profile;
  std::string summary;
  std::vector<DossierDocument> documents;
  std::vector<DemoTimelineItem> timeline;  // in the order they are added
};

// A standard fictitious document: fresh id, current time, the fixed notes, action,
// confidence and reading outcome; its text names the subject and the intents (or is
// the fixed decision text when the name contains "Refus MDPH").
DossierDocument makeDemoDocument(const std::string& name, const std::string& type, const std::string& organization,
                                 Urgency urgency, const std::vector<std::string>& intents,
                                 std::int64_t size);

// motor, terrain, chronic, caregiver, appeal — in that order.
const std::vector<DemoScenario>& demoScenarios();

// The scenario with that id, else the first (motor).
const DemoScenario& findDemoScenario(const std::string& id);

// A new vault for the role, all three consents given, copies of the scenario's
// documents with fresh ids and the current time, and its timeline entries added in
// order (the last listed ends up first).
Vault demoScenarioVault(const std::string& id, Role role = Role::home);

}  // namespace ombrivel
