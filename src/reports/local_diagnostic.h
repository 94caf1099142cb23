#pragma once
// "Rapport diagnostic Ombrivel Logiciel": the technical state of this installation for
// a presentation check or a support request, with or without a vault. It counts
// documents and findings but never quotes a document, a text read or a secret.
#include <string>
#include <vector>

#include "core/clock.h"
#include "intake/ocr_components.h"
#include "reports/report_context.h"

namespace ombrivel {

// `ocr` is the real state of the reading components, checked by the caller just
// before (checkOcrComponents), one line each.
std::string localDiagnosticReport(const ReportContext& context, const std::vector<OcrComponentStatus>& ocr,
                                  TimePoint now);

}  // namespace ombrivel
