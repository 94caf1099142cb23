#pragma once
// Markup of the reports shown in place of a section or in the diagnostic screen.
// Screen code: every text is escaped by the builder.
#include <string>

#include "ui/shell/action_table.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"
#include "core/clock.h"
#include "core/records.h"

namespace ombrivel {

// "Résumé fonctionnel pour consultation / certificat médical MDPH": the toolbar (hidden
// when printing), the verdict, the vigilance points, the form sections, the profile,
// the points to complete, the risks, the professional's text and the human validation.
// `demoScenario` is empty outside a demonstration.
Html drawCertificatePrintPreview(const Vault& vault, const std::string& workingText, const std::string& demoScenario,
                                 TimePoint now);

// The public section "diagnostic": what the local check looks at, its buttons, and the
// last report as preformatted text.
Html drawDiagnosticScreen(const View& v);

// The bug report, the local diagnostic, the certificate print preview, printing.
void registerReportActions(ActionTable& table);

}  // namespace ombrivel
