// Engine functions of the reports: the bug report, the local diagnostic and the
// certificate template's file name, runnable without a window.
#include "core/engine_registry.h"
#include "intake/ocr_components.h"
#include "reports/bug_report.h"
#include "reports/certificate_template.h"
#include "reports/local_diagnostic.h"

namespace ombrivel {

namespace {

TimePoint timeArg(const Json& a) {
  TimePoint t;
  parseIsoTime(nowArg(a), t);  // nowArg has checked it
  return t;
}

ReportContext stateArg(const Json& a) {
  if (a.contains("state") && !a["state"].is_object()) throw EngineInputError("argument objet attendu : state");
  return reportContextFromJson(a.contains("state") ? a["state"] : Json::object());
}

}  // namespace

void registerReportEngines(EngineRegistry& r) {
  r.add("bugReport", [](const Json& a) { return Json(bugReport(stateArg(a), timeArg(a))); });
  r.add("localDiagnosticReport", [](const Json& a) {
    return Json(localDiagnosticReport(stateArg(a), checkOcrComponents(), timeArg(a)));
  });
  r.add("certificateTemplateFileName", [](const Json& a) {
    return Json(certificateTemplateFileName(optionalText(a, "demoScenario"), timeArg(a)));
  });
}

}  // namespace ombrivel
