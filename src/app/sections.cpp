/*
 * Turns the text that names a section into a Section value, then answers from fixed tables what
 * the page needs to know about it: whether it draws without a vault, its place in each role's
 * navigation, its icon and its titles. The lookups share no changing state; the tables are built
 * at their first use and then only read. Each title or icon lookup ends in a fallback, so unknown
 * text still gives something to draw.
 */
#include "app/sections.h"

#include <map>

namespace ombrivel {

// Exact match only; any other text passes through unchanged, known or not.
std::string normalizeSection(const std::string& section) { return section == "reference" ? "rights" : section; }

// The text expected is the one in EnumText, so Section::exports is reached by `export`.
std::optional<Section> sectionFromText(const std::string& section) {
  return enumFromText<Section>(normalizeSection(section));
}

// Names all 23 values without a default, so a compiler that warns about unhandled enumerators
// points at one added later. Until it is listed, such a value falls to the final return and counts
// as needing a vault.
bool isPublicSection(Section section) {
  switch (section) {
    case Section::home: case Section::mobile: case Section::certificate: case Section::rights:
    case Section::demo: case Section::privacy: case Section::limits: case Section::guide: case Section::about:
    case Section::checklist: case Section::diagnostic: case Section::updates: case Section::settings:
    case Section::help:
      return true;
    case Section::import: case Section::vault: case Section::dossier: case Section::alerts:
    case Section::decision: case Section::lost: case Section::exports: case Section::summary:
    case Section::timeline:
      break;
  }
  return false;
}

// False covers two cases, a protected section and an unknown text; isKnownSection tells them
// apart.
bool isPublicSection(const std::string& s) {
  const std::optional<Section> section = sectionFromText(s);
  return section && isPublicSection(*section);
}

bool isKnownSection(const std::string& s) { return sectionFromText(s).has_value(); }

// The lists depend on the role alone, not on whether a vault is open: the professional one holds
// both dossier, which needs a vault, and rights, which does not. Leaving a section out only hides
// its button, since drawSection still draws it: summary and timeline are in neither list.
std::vector<NavItem> navigationItems(Role role) {
  if (role == Role::pro)
    return {{Section::home, "Accueil"},
            {Section::dossier, "Dossiers"},
            {Section::alerts, "Analyse IA"},
            {Section::certificate, "CERFA & Formulaires"},
            {Section::decision, "Décisions & recours"},
            {Section::rights, "Référentiel droits & aides"},
            {Section::exports, "Exports"}};
  return {{Section::home, "Accueil"},
          {Section::import, "Importer"},
          {Section::mobile, "Mobile ↔ Logiciel"},
          {Section::vault, "Coffre local"},
          {Section::dossier, "Dossier intelligent"},
          {Section::rights, "Référentiel droits & aides"},
          {Section::lost, "Je suis perdu"},
          {Section::exports, "Exporter"}};
}

std::string helpLabel(Role role) { return role == Role::pro ? "Paramètres Pro" : "Aide / Paramètres"; }

// Returns markup ready to insert. The path data uses single quotes so that it can sit in C++
// strings without escapes.
std::string sectionIcon(Section section) {
  // 24×24 line drawings, stroke in the current text colour; decorative only.
  static const std::map<Section, std::string> kPaths = {
      {Section::home, "<path d='M3 11l9-7 9 7'/><path d='M5 10v10h14V10'/><path d='M10 20v-6h4v6'/>"},
      {Section::dossier, "<path d='M3 6h7l2 2h9v11H3z'/><path d='M7 12h10'/><path d='M7 15h7'/>"},
      {Section::alerts, "<circle cx='12' cy='12' r='2'/><path d='M12 3v4M12 17v4M3 12h4M17 12h4M5.6 5.6l2.8 2.8M15.6 15.6l2.8 2.8M5.6 18.4l2.8-2.8M15.6 8.4l2.8-2.8'/>"},
      {Section::certificate, "<path d='M6 3h8l4 4v14H6z'/><path d='M14 3v4h4'/><path d='M12 11v6M9 14h6'/>"},
      {Section::decision, "<path d='M6 3h12v18H6z'/><path d='M9 8h6M9 12h6M9 16h6'/>"},
      {Section::summary, "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M8 12l3 3 5-6'/>"},
      {Section::rights, "<path d='M12 4v16M7 20h10M5 7h14'/><path d='M5 7l-3 6h6zM19 7l-3 6h6z'/>"},
      {Section::timeline, "<path d='M12 3v18'/><circle cx='12' cy='7' r='1.5'/><circle cx='12' cy='12' r='1.5'/><circle cx='12' cy='17' r='1.5'/><path d='M14 7h4M6 12h4M14 17h4'/>"},
      {Section::exports, "<path d='M12 4v11'/><path d='M7 10l5 5 5-5'/><path d='M4 20h16'/>"},
      {Section::import, "<path d='M4 4h16'/><path d='M12 20V9'/><path d='M7 14l5-5 5 5'/>"},
      {Section::mobile, "<rect x='7' y='2' width='10' height='20' rx='2'/><path d='M11 18h2'/>"},
      {Section::vault, "<rect x='5' y='11' width='14' height='10' rx='2'/><path d='M8 11V7a4 4 0 0 1 8 0v4'/>"},
      {Section::lost, "<circle cx='12' cy='12' r='9'/><path d='M9.5 9a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7v.5'/><path d='M12 17h.01'/>"},
      {Section::help, "<circle cx='12' cy='12' r='3'/><path d='M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1'/>"},
  };
  // Sections without a drawing, such as demo or settings, take the house. The home entry has to
  // stay in the table, because at() throws when its key is absent.
  auto it = kPaths.find(section);
  const std::string& paths = it != kPaths.end() ? it->second : kPaths.at(Section::home);
  // The drawings rely on these shared attributes: with no fill, closed shapes stay hollow
  // outlines, and aria-hidden keeps the icon out of what a screen reader says.
  return "<svg class=\"icon\" viewBox=\"0 0 24 24\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"currentColor\" "
         "stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\" aria-hidden=\"true\" focusable=\"false\">" +
         paths + "</svg>";
}

// The table holds the nine sections for which isPublicSection answers false, so the fallback is
// left to public sections and unknown text. A section that becomes protected needs a title here
// too.
std::string lockedSectionTitle(const std::string& text) {
  static const std::map<Section, std::string> kTitles = {
      {Section::import, "Importer des documents"}, {Section::vault, "Coffre local"},
      {Section::dossier, "Dossier intelligent"},   {Section::decision, "Analyse décision MDPH"},
      {Section::summary, "Solidité du dossier"},   {Section::timeline, "Timeline intelligente"},
      {Section::alerts, "Alertes IA"},             {Section::lost, "Je suis perdu administrativement"},
      {Section::exports, "Export PDF"}};
  const std::optional<Section> section = enumFromText<Section>(text);
  // Both branches give an iterator of the same map, so the single test against end() covers an
  // unknown text as well as a section without a title.
  auto it = section ? kTitles.find(*section) : kTitles.end();
  return it != kTitles.end() ? it->second : "Fonction protégée";
}

// Covers the professional navigation except home, plus import, which that navigation does not
// list.
ModuleTitle professionalModuleTitle(const std::string& text) {
  static const std::map<Section, ModuleTitle> kTitles = {
      {Section::import, {"Importer un dossier", "Ajouter PDF, images et courriers au coffre local pour analyse prudente."}},
      {Section::dossier, {"Dossiers", "Synthèse, score, pièces à renforcer et lecture documentaire."}},
      {Section::alerts, {"Analyse IA", "Priorités, alertes et points de vigilance détectés localement."}},
      {Section::certificate, {"CERFA & Formulaires", "Bibliothèque métier et cas phare certificat médical MDPH."}},
      {Section::decision, {"Décisions & recours", "Lecture prudente des accords, refus, motifs et délais à vérifier."}},
      {Section::rights, {"Référentiel droits & aides", "Recherche locale dans les packs Ombrivel, sans promesse de droit."}},
      {Section::exports, {"Exports", "Synthèses et PDF professionnels à relire avant partage."}}};
  const std::optional<Section> section = enumFromText<Section>(text);
  auto it = section ? kTitles.find(*section) : kTitles.end();
  // The type is spelt out because a bare brace list cannot be an operand of the conditional
  // operator.
  return it != kTitles.end() ? it->second : ModuleTitle{"Module professionnel", "Lecture métier prudente du dossier."};
}

}  // namespace ombrivel
