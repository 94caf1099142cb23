#pragma once
// Each screen's actions register themselves here under the names the page sends
// (data-action="name"; field input as "input:<field>"; timers as "timer:<id>").
#include "app/app.h"

namespace ombrivel {

void registerRoleActions(ActionTable& table);
void registerVaultActions(ActionTable& table);
void registerNavigationActions(ActionTable& table);
void registerImportActions(ActionTable& table);
void registerRightsActions(ActionTable& table);
void registerDemoActions(ActionTable& table);
void registerMobileActions(ActionTable& table);
void registerCertificateActions(ActionTable& table);
void registerReportActions(ActionTable& table);
void registerDossierDiagnosticActions(ActionTable& table);
void registerUpdateActions(ActionTable& table);

// Sets the role everywhere it lives (setting, open vault, splash); neither saves nor
// redraws.
void setRole(App& app, Role role);

// Queues a file for the person to keep (download or save dialog).
struct Download;
void offerDownload(App& app, const Download& download);

}  // namespace ombrivel
