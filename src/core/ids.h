#pragma once
#include <string>

namespace ombrivel {
// A random version-4 UUID text from the system's secure random source.
std::string randomUuid();
}  // namespace ombrivel
