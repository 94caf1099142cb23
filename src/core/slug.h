#pragma once
#include <string>

namespace ombrivel {
// File-name slug: lower case, accents removed, runs of anything but a-z0-9 become one
// hyphen, trimmed of hyphens, at most 64 characters; "dossier" when nothing is left.
std::string slugify(const std::string& text);
}  // namespace ombrivel
