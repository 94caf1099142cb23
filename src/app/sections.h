#pragma once
// The sections of the page: which need an open vault, their labels per role, their
// icons and the titles of their locked and professional views.
#include <string>
#include <vector>

#include "core/records.h"

namespace ombrivel {

// `reference` is another name for `rights`.
std::string normalizeSection(const std::string& section);
bool isPublicSection(const std::string& section);
bool isKnownSection(const std::string& section);

struct NavItem {
  std::string section;
  std::string label;
};
// The labelled sections of a role, in navigation order (the help button comes apart).
std::vector<NavItem> navigationItems(Role role);
std::string helpLabel(Role role);

// Inline SVG line icon for a section; the house when the section has none.
std::string sectionIcon(const std::string& section);

// Title of the locked panel of a protected section ("Fonction protégée" otherwise).
std::string lockedSectionTitle(const std::string& section);

struct ModuleTitle {
  std::string title;
  std::string subtitle;
};
ModuleTitle professionalModuleTitle(const std::string& section);

}  // namespace ombrivel
