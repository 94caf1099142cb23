#pragma once
// The printable dossier diagnostic and the export section that leads to it. Screen
// code: every text goes through the escaping builder.
#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"
#include "reports/dossier_diagnostic.h"

namespace ombrivel {

// The toolbar (hidden when printing) and the 28 boxes, each a `report-box` section.
Html drawDossierDiagnostic(const DossierDiagnostic& diagnostic);

// Section `export`, vault open: what the export contains and its two buttons.
Html drawExportScreen(const View& v);

void registerDossierDiagnosticActions(ActionTable& table);

}  // namespace ombrivel
