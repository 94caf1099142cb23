/*
 * Builds the template's file name from a slug and a time stamp; without a scenario, the scenario
 * lookup is skipped altogether.
 */
#include "reports/certificate_template.h"

#include "core/slug.h"
#include "demo/demo_scenarios.h"

namespace ombrivel {

std::string certificateTemplateFileName(const std::string& demoScenario, TimePoint now) {
  const std::string slug = demoScenario.empty() ? "certificat-medical" : slugify(findDemoScenario(demoScenario).title);
  return "ombrivel-trame-editable-certificat-" + slug + "-" + fileTimeStamp(now) + ".txt";
}

}  // namespace ombrivel
