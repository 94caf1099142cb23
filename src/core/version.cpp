/*
 * Gives the version text external linkage through the included header's extern declaration.
 */
#include "core/version.h"

namespace ombrivel {

const char* const kAppVersion = "0.1.159-lab";

}  // namespace ombrivel
