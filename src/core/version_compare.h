#pragma once
// Dotted version texts as the phone and the update manifest write them ("0.1.64",
// "v0.1.123", "0.1.159-lab"). The lab channel suffix names a build of the same version.
#include <cstdint>
#include <string>

namespace ombrivel {

// Negative when `a` is older than `b`, zero when equal, positive when newer: the
// difference of the first parts that differ. Each text loses one leading "v"/"V" and
// a trailing "-lab" (any case), is split on "."; a part counts as the number its
// leading digits form (0 without any), and a missing part counts as 0, so "1.2"
// equals "1.2.0". Parts of more than 15 digits are still ordered exactly; the
// result is then ±1.
std::int64_t compareVersions(const std::string& a, const std::string& b);

}  // namespace ombrivel
