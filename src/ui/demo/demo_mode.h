#pragma once
// The demonstration: fictitious dossiers loaded into a vault that is never saved.
#include <string>

#include "ui/shell/app.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

// Opens the scenario's vault in memory (unknown id: motor; empty: the current
// scenario) and redraws. No password is held, so nothing is ever stored.
void loadDemoScenario(App& app, const std::string& scenarioId);
// Pro role, the appeal dossier, presentation flag on.
void startProPresentation(App& app);
// Drops the demonstration vault; a stored vault is opened again with its password.
void leaveDemo(App& app);

// Section `demo`: one card per fictitious dossier.
Html drawDemoScreen(const View& v);

void registerDemoActions(ActionTable& table);

}  // namespace ombrivel
