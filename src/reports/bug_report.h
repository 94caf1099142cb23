#pragma once
// "Rapport bug Ombrivel Logiciel": what a person pastes into a message to the makers.
// Technical facts only: never a document, a text read, a password or a token.
#include <string>

#include "core/clock.h"
#include "reports/report_context.h"

namespace ombrivel {

std::string bugReport(const ReportContext& context, TimePoint now);

}  // namespace ombrivel
