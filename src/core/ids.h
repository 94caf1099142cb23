#pragma once
#include <cstddef>
#include <string>

namespace ombrivel {
// A random version-4 UUID text from the system's secure random source.
std::string randomUuid();
// `bytes` random bytes from the same source, as lower-case hexadecimal (two digits per
// byte, in order): one-time tokens that are copied into texts and URLs.
std::string randomHex(std::size_t bytes);
}  // namespace ombrivel
