/*
 * Answers questions about the section table it is given: which row an id names, whether it opens
 * without a vault, what a role's navigation lists, and which titles and icon to show. Lookups scan
 * the rows in order and the first match wins. Only those going through findSection resolve the
 * alias; the title functions compare the text as it stands and fall back to generic wording.
 */
#include "ui/shell/sections.h"

#include <cstring>

namespace ombrivel {

namespace {
constexpr const char* kHousePaths = "<path d='M3 11l9-7 9 7'/><path d='M5 10v10h14V10'/><path d='M10 20v-6h4v6'/>";
}  // namespace

std::string normalizeSection(const std::string& section) { return section == "reference" ? "rights" : section; }

// The result points into the table, so it holds only while the table's rows stay in place.
const SectionEntry* findSection(const SectionTable& table, const std::string& section) {
  const std::string id = normalizeSection(section);
  for (const SectionEntry& entry : table)
    if (id == entry.id) return &entry;
  return nullptr;
}

// An unknown id gives false, the same answer as a protected section.
bool isPublicSection(const SectionTable& table, const std::string& section) {
  const SectionEntry* entry = findSection(table, section);
  return entry && !entry->needsVault;
}

std::vector<NavItem> navigationItems(const SectionTable& table, Role role) {
  std::vector<NavItem> items;
  for (const SectionEntry& entry : table) {
    const char* label = role == Role::pro ? entry.proLabel : entry.homeLabel;
    if (label) items.push_back({&entry, label});
  }
  return items;
}

std::string helpLabel(Role role) { return role == Role::pro ? "Paramètres Pro" : "Aide / Paramètres"; }

std::string sectionIcon(const SectionEntry& section) {
  // 24×24 line drawings, stroke in the current text colour; decorative only.
  return std::string("<svg class=\"icon\" viewBox=\"0 0 24 24\" width=\"20\" height=\"20\" fill=\"none\" "
                     "stroke=\"currentColor\" stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                     "aria-hidden=\"true\" focusable=\"false\">") +
         (section.iconPaths ? section.iconPaths : kHousePaths) + "</svg>";
}

std::string lockedSectionTitle(const SectionTable& table, const std::string& text) {
  // Only an exact identifier has a title: the alias `reference` keeps the generic one.
  for (const SectionEntry& entry : table)
    if (text == entry.id && entry.lockedTitle) return entry.lockedTitle;
  return "Fonction protégée";
}

// A row with a proTitle needs a proSubtitle too, since a std::string cannot be built from a null
// pointer.
ModuleTitle professionalModuleTitle(const SectionTable& table, const std::string& text) {
  for (const SectionEntry& entry : table)
    if (text == entry.id && entry.proTitle) return {entry.proTitle, entry.proSubtitle};
  return {"Module professionnel", "Lecture métier prudente du dossier."};
}

}  // namespace ombrivel
