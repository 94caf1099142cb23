#pragma once
// The sections of the page: which need an open vault, their labels per role, their
// icons and the titles of their locked and professional views.
#include <string>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/records.h"

namespace ombrivel {

// The sections of the page. `export` is spelt `exports` in C++ (a keyword); every
// section's stored text, the one the page and the navigation log use, is below.
enum class Section {
  home, import, mobile, vault, dossier, alerts, certificate, decision, rights, lost, exports, summary, timeline,
  demo, privacy, limits, guide, about, checklist, diagnostic, updates, settings, help
};
template <>
struct EnumText<Section> {
  static constexpr std::array names{
      std::pair{Section::home, "home"},           std::pair{Section::import, "import"},
      std::pair{Section::mobile, "mobile"},       std::pair{Section::vault, "vault"},
      std::pair{Section::dossier, "dossier"},     std::pair{Section::alerts, "alerts"},
      std::pair{Section::certificate, "certificate"}, std::pair{Section::decision, "decision"},
      std::pair{Section::rights, "rights"},       std::pair{Section::lost, "lost"},
      std::pair{Section::exports, "export"},      std::pair{Section::summary, "summary"},
      std::pair{Section::timeline, "timeline"},   std::pair{Section::demo, "demo"},
      std::pair{Section::privacy, "privacy"},     std::pair{Section::limits, "limits"},
      std::pair{Section::guide, "guide"},         std::pair{Section::about, "about"},
      std::pair{Section::checklist, "checklist"}, std::pair{Section::diagnostic, "diagnostic"},
      std::pair{Section::updates, "updates"},     std::pair{Section::settings, "settings"},
      std::pair{Section::help, "help"}};
};

// `reference` is another name for `rights`.
std::string normalizeSection(const std::string& section);
// The section a text names (after normalisation), nothing for an unknown text.
std::optional<Section> sectionFromText(const std::string& section);
// Sections drawn with no vault open.
bool isPublicSection(Section section);
bool isPublicSection(const std::string& section);
bool isKnownSection(const std::string& section);

struct NavItem {
  Section section;
  std::string label;
};
// The labelled sections of a role, in navigation order (the help button comes apart).
std::vector<NavItem> navigationItems(Role role);
std::string helpLabel(Role role);

// Inline SVG line icon for a section; the house when the section has none.
std::string sectionIcon(Section section);

// Title of the locked panel of a protected section ("Fonction protégée" otherwise).
std::string lockedSectionTitle(const std::string& section);

struct ModuleTitle {
  std::string title;
  std::string subtitle;
};
ModuleTitle professionalModuleTitle(const std::string& section);

}  // namespace ombrivel
