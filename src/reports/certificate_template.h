#pragma once
// The certificate working text as it leaves the application as a text file.
#include <string>

#include "core/clock.h"

namespace ombrivel {

// "ombrivel-trame-editable-certificat-<slug>-<stamp>.txt": the slug of the scenario's
// title during a demonstration (`demoScenario` not empty), else "certificat-medical".
std::string certificateTemplateFileName(const std::string& demoScenario, TimePoint now);

}  // namespace ombrivel
