#pragma once
// A section of the page as the interface declares it. The rows are written once, in
// the table at the top of the interface (ui/frame/section_table.cpp); the shell and the
// frame read them here and never name a screen themselves.
#include <string>
#include <vector>

#include "core/records.h"
#include "ui/shell/action_table.h"
#include "ui/shell/html.h"

namespace ombrivel {

struct View;

struct SectionEntry {
  // The text the page sends (data-section) and the navigation log keeps.
  const char* id;
  // Labels in each role's navigation, in table order; nullptr: not listed in that role.
  const char* homeLabel;
  const char* proLabel;
  // Drawn only with a vault open; asked for without one, its locked panel shows.
  bool needsVault;
  Html (*draw)(const View&);
  // Adds the actions its screen offers; nullptr when it has none of its own.
  void (*registerActions)(ActionTable&);
  // Title of the locked panel (protected sections) and of the professional module head.
  const char* lockedTitle;
  const char* proTitle;
  const char* proSubtitle;
  // Inner paths of the section's 24×24 line icon; nullptr: the house.
  const char* iconPaths;
};

using SectionTable = std::vector<SectionEntry>;

// `reference` is another name for `rights`.
std::string normalizeSection(const std::string& section);
// The row of a section (after normalisation); nullptr for an unknown text.
const SectionEntry* findSection(const SectionTable& table, const std::string& section);
// Drawn with no vault open (known and not protected).
bool isPublicSection(const SectionTable& table, const std::string& section);

struct NavItem {
  const SectionEntry* section;
  std::string label;
};
// The labelled sections of a role, in navigation order (the help button comes apart).
std::vector<NavItem> navigationItems(const SectionTable& table, Role role);
std::string helpLabel(Role role);

// Inline SVG line icon of a section (decorative).
std::string sectionIcon(const SectionEntry& section);

// Title of the locked panel of a protected section ("Fonction protégée" otherwise).
std::string lockedSectionTitle(const SectionTable& table, const std::string& section);

struct ModuleTitle {
  std::string title;
  std::string subtitle;
};
ModuleTitle professionalModuleTitle(const SectionTable& table, const std::string& section);

}  // namespace ombrivel
