// The frame drawn around every screen: splash, sidebar, top bar, and the choice of
// what the main area shows with and without an open vault.
#include "core/version.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/frame/interface.h"
#include "ui/practitioner/dashboard_screens.h"
#include "ui/vault/vault_screens.h"

namespace ombrivel {
namespace {

// Builds the whole page as one string: the splash when due, the sidebar, the top bar and the main
// area. drawPage is the entry point and picks the open or the locked content by whether the state
// has a vault; each of those then chooses by role and active section. An empty activeSection means
// "home" throughout. Buttons carry no handlers, only a data-section to go to or a data-action to
// run, so their names must match the section and action tables.
Html drawSplash(const View& v) {
  Html h;
  // A polite live region lets a screen reader announce the splash without cutting off what it is
  // saying.
  h.open("div", {{"class", "splash"}, {"role", "status"}, {"aria-live", "polite"}});
  h.open("div", {{"class", "splash-card"}});
  // The empty alt marks the logo as decorative, so screen readers pass over it. An img has no
  // closing tag in HTML, hence no matching close.
  h.open("img", {{"src", "/ombrivel-logo.png"}, {"alt", ""}, {"class", "splash-logo"}, {"width", "72"}, {"height", "72"}});
  h.el("p", "Ouverture de session", {{"class", "eyebrow"}});
  h.el("h2", "Bonjour " + v.state.proPractitionerName);
  h.el("p", "Ombrivel Pro prépare votre espace cabinet.");
  h.open("ul", {{"class", "splash-steps"}});
  for (const char* line : {"Chargement moteur dossier...", "OCR local prêt...", "Analyse documentaire prête...", "Système prêt"})
    h.el("li", line);
  h.close("ul").close("div").close("div");
  return h;
}

Html drawSidebar(const View& v) {
  const AppState& s = v.state;
  Html h;
  h.open("aside", {{"class", "sidebar"}, {"aria-label", "Navigation principale"}});
  h.open("div", {{"class", "brand"}});
  h.open("img", {{"src", "/ombrivel-logo.png"}, {"alt", "Logo Ombrivel"}, {"width", "44"}, {"height", "44"}});
  h.open("div");
  h.el("strong", "Ombrivel", {{"class", "brand-name"}});
  h.el("span", v.pro() ? "Pro · cabinet" : "Particulier · aidant", {{"class", "brand-sub"}});
  h.el("span", kAppVersion, {{"class", "brand-version"}});
  h.close("div").close("div");
  // The order of these tests matters: startProPresentation sets demoMode as well as
  // presentationMode, so testing demoMode first would hide the presentation label. The role
  // decides only when neither flag is set.
  std::string mode = s.presentationMode ? "Présentation Pro · données fictives"
                     : s.demoMode       ? "Démo · données fictives"
                     : v.pro()          ? "Profil Pro · Cabinet"
                                        : "Profil particulier · coffre local";
  h.el("p", mode, {{"class", "mode-card"}});
  const std::string active = s.activeSection.empty() ? "home" : s.activeSection;
  h.open("nav", {{"aria-label", "Sections"}}).open("ul", {{"class", "nav-list"}});
  // The list depends on the role, so an active section that the role's navigation leaves out
  // highlights no button here.
  for (const auto& item : navigationItems(sectionTable(), s.role)) {
    bool isActive = item.section->id == active;
    h.open("li");
    // The active state is given twice, as a class for the eye and as aria-current for assistive
    // technology; both come from isActive and must stay in step.
    h.open("button", {{"type", "button"},
                      {"class", isActive ? "nav-button active" : "nav-button"},
                      {"data-section", item.section->id},
                      {"aria-current", isActive ? "page" : "false"}});
    h.rawConstant(sectionIcon(*item.section));
    h.el("span", item.label);
    h.close("button").close("li");
  }
  h.close("ul").close("nav");
  bool helpActive = active == "help";
  h.open("button", {{"type", "button"},
                    {"class", helpActive ? "nav-button help-button active" : "nav-button help-button"},
                    {"data-section", "help"},
                    {"aria-current", helpActive ? "page" : "false"}});
  // The result of findSection is dereferenced without a test, so the section table must keep its
  // "help" entry.
  h.rawConstant(sectionIcon(*findSection(sectionTable(), "help")));
  h.el("span", helpLabel(s.role));
  h.close("button");
  h.open("div", {{"class", "sidebar-footer"}});
  // The label names the role the button switches to, not the current one: a Pro user reads
  // "Basculer Particulier".
  h.el("button", std::string("Basculer ") + (v.pro() ? "Particulier" : "Pro"),
       {{"type", "button"}, {"class", "btn btn-ghost"}, {"data-action", "switchRole"}});
  // Only one of the two demo buttons is drawn. The entry button passes no scenario, unlike the
  // home screen's, so openScenario falls back to the one held in the state.
  if (s.demoMode)
    h.el("button", "Quitter démo", {{"type", "button"}, {"class", "btn btn-ghost"}, {"data-action", "leaveDemo"}});
  else
    h.el("button", "Mode démo", {{"type", "button"}, {"class", "btn btn-ghost"}, {"data-action", "loadDemo"}});
  h.close("div");
  h.close("aside");
  return h;
}

Html drawTopBar(const View& v) {
  const AppState& s = v.state;
  Html h;
  h.open("header", {{"class", "topbar"}});
  h.open("div");
  h.el("p", v.pro() ? "Ombrivel Pro" : "Ombrivel Particulier", {{"class", "eyebrow"}});
  h.el("h1", v.pro() ? "Espace professionnel" : "Transformer le chaos administratif en dossier clair");
  h.el("p",
       v.pro() ? "Analyser les dossiers, prioriser les alertes, préparer des exports prudents."
               : "Vos documents restent sur votre ordinateur. Ombrivel vous aide à comprendre, classer et agir.",
       {{"class", "subtitle"}});
  h.close("div");
  h.open("div", {{"class", "toggles"}, {"role", "group"}, {"aria-label", "Affichage"}});
  // The label stays the same in both states and aria-pressed carries the change, which is how a
  // toggle button is announced. The attribute needs the words "true" and "false", so the flag is
  // spelled out.
  h.el("button", "Contraste",
       {{"type", "button"}, {"class", "btn btn-toggle"}, {"data-action", "toggleContrast"},
        {"aria-pressed", s.highContrast ? "true" : "false"}});
  h.el("button", "Mode simple",
       {{"type", "button"}, {"class", "btn btn-toggle"}, {"data-action", "toggleCognitive"},
        {"aria-pressed", s.cognitiveMode ? "true" : "false"}});
  h.close("div");
  h.close("header");
  return h;
}

// A shortcut has one target: a non-zero pack opens that rights pack and the section is not read; a
// pack of 0 means the button goes to the section.
struct QuickAction {
  const char* label;
  const char* sub;
  const char* section;
  int pack;
};

Html drawQuickActions() {
  static const QuickAction kActions[] = {
      {"Importer", "PDF, images, courriers", "import", 0},
      {"Mobile ↔ Logiciel", "Photos, OCR, dictée", "mobile", 0},
      {"Mon dossier intelligent", "Score et oublis", "dossier", 0},
      {"Je suis perdu", "Plan d'action simple", "lost", 0},
      {"Solidité du dossier", "Complet, partiel, fragile", "summary", 0},
      {"Analyse décision MDPH", "Accords, refus, incohérences", "decision", 0},
      {"Dossier MDPH", "Parcours, pièces, erreurs", "", 2},
      {"Référentiel droits & aides", "Rechercher AAH, PCH, CMI...", "rights", 0},
      {"Exporter", "PDF lisible", "export", 0},
  };
  Html h;
  h.open("div", {{"class", "quick-grid"}});
  for (const auto& a : kActions) {
    // The "Dossier MDPH" entry has pack 2, so it sends openRightsPack with data-arg-pack "2";
    // "Importer" has pack 0 and goes to section "import".
    if (a.pack)
      h.open("button", {{"type", "button"}, {"class", "quick"}, {"data-action", "openRightsPack"},
                        {"data-arg-pack", std::to_string(a.pack)}});
    else
      h.open("button", {{"type", "button"}, {"class", "quick"}, {"data-section", a.section}});
    h.el("strong", a.label).el("span", a.sub);
    h.close("button");
  }
  h.close("div");
  return h;
}

// What the person asked for, apart from the blocks above it: focus goes to its first
// heading after each change of section.
Html sectionMain(const Html& inner) {
  Html h;
  // An id must be unique in the page. Each path through the locked and the open content wraps its
  // result once, so a new path must do the same, neither skipping the wrapper nor nesting it.
  h.open("div", {{"id", "section-main"}, {"class", "section-main"}});
  h.raw(inner);
  h.close("div");
  return h;
}

Html drawLockedSection(const View& v) {
  const AppState& s = v.state;
  std::string active = s.activeSection.empty() ? "home" : s.activeSection;
  // Public sections are tested first, so a lockedSection still set from an earlier request cannot
  // cover one. Otherwise that requested section gets its locked panel, and with none requested the
  // role decides the entry screen.
  if (isPublicSection(sectionTable(), active)) return sectionMain(drawSection(v, active));
  if (!s.lockedSection.empty()) return sectionMain(drawLockedPanel(v, s.lockedSection));
  return sectionMain(v.pro() ? drawProWelcome(v) : drawVaultPanel(v));
}

// A vault that locked itself says why, above whatever screen is shown, so the person
// coming back knows nothing was lost and what to do.
Html drawLockedContent(const View& v) {
  if (v.state.lockReason.empty()) return drawLockedSection(v);
  Html h;
  h.open("div", {{"class", "notice lock-reason"}, {"id", "lock-reason"}});
  h.el("strong", v.state.lockReason);
  h.el("p", "Votre travail est enregistré dans le coffre chiffré. Saisissez votre mot de passe maître pour le "
            "retrouver.");
  h.close("div");
  // The section brings its own section-main wrapper, so the notice stays outside it and the focus
  // still goes to the section's first heading.
  h.raw(drawLockedSection(v));
  return h;
}

Html drawOpenContent(const View& v) {
  const AppState& s = v.state;
  std::string section = s.activeSection.empty() ? "home" : s.activeSection;
  Html h;
  // In the home role the shortcuts and cards stay outside section-main; inside it, their headings
  // would come first and take the focus after each change of section.
  if (!v.pro()) {
    h.raw(drawQuickActions());
    h.raw(drawHomeCards(v));
    h.raw(sectionMain(drawSection(v, section)));
    return h;
  }
  // The Pro home is the dashboard alone, without the module heading and its button back to the
  // page already shown.
  if (section == "home") return sectionMain(drawProDashboard(v));
  ModuleTitle t = professionalModuleTitle(sectionTable(), section);
  h.open("section", {{"class", "module-head panel"}});
  h.open("div");
  h.el("p", "Espace professionnel", {{"class", "eyebrow"}});
  h.el("h2", t.title).el("p", t.subtitle);
  h.close("div");
  h.el("button", "Retour accueil Pro", {{"type", "button"}, {"class", "btn"}, {"data-section", "home"}});
  h.close("section");
  h.raw(drawSection(v, section));
  // Here the module heading is wrapped with the section, so its title is the first heading and
  // receives the focus.
  return sectionMain(h);
}

}  // namespace

std::string drawPage(const View& v) {
  Html h;
  // The splash comes before the shell and does not replace it: the full page is drawn in the same
  // pass.
  if (v.pro() && v.state.showProSplash) h.raw(drawSplash(v));
  h.open("div", {{"class", "shell"}});
  h.raw(drawSidebar(v));
  h.open("main", {{"class", "main"}, {"id", "main"}});
  h.raw(drawTopBar(v));
  // Screen readers hear each new last action without the focus moving; the home cards
  // show the line themselves when they are drawn.
  if (v.pro() || !v.state.hasVault())
    h.raw(drawStatusLine(v.state.lastAction, "sr-only"));
  // The home cards are drawn in exactly the case the test above leaves out, the home role with a
  // vault. The two conditions must change together, or the last action would appear twice or not
  // at all.
  h.raw(drawSectionArea(v.state.hasVault() ? drawOpenContent(v) : drawLockedContent(v)));
  h.close("main");
  h.close("div");
  return h.str();
}

}  // namespace ombrivel
