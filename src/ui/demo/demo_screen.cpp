// "Dossier de démonstration": the five fictitious dossiers and the Pro presentation.
#include "ui/demo/demo_mode.h"
#include "demo/demo_scenarios.h"

namespace ombrivel {

// Draws the demonstration section: an introduction with the Pro presentation button, a card for
// each scenario from demoScenarios, and a closing notice. Drawing loads nothing; the buttons name
// actions that registerDemoActions binds to the loading functions, and each card sends its
// scenario's id along.
Html drawDemoScreen(const View& v) {
  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("p", "Démonstration publique contrôlée", {{"class", "eyebrow"}});
  h.el("h2", "Dossier de démonstration avec données fictives");
  h.el("p",
       "Choisissez un profil fictif pour découvrir Ombrivel sans aucune donnée réelle : le dossier est chargé en "
       "mémoire et n'est jamais enregistré.");
  h.open("div", {{"class", "actions"}});
  h.el("button", "Lancer présentation Pro",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-action", "startProPresentation"}});
  h.close("div");
  h.el("p", "Mode présentation pro : force le rôle Pro, charge un dossier fictif, et évite toute donnée réelle.",
       {{"class", "note"}});
  h.close("section");

  h.open("div", {{"class", "grid two"}});
  for (const DemoScenario& scenario : demoScenarios()) {
    // The mark follows the scenario held in the state and does not test demoMode, so a card can be
    // marked while no demonstration is open.
    bool selected = scenario.id == v.state.demoScenario;
    h.open("section", {{"class", selected ? "panel scenario-card selected" : "panel scenario-card"},
                       {"data-scenario", scenario.id}});
    h.el("h3", scenario.title);
    h.open("p").el("strong", scenario.profile).close("p");
    h.el("p", scenario.summary);
    h.el("button", "Charger ce dossier fictif",
         {{"type", "button"}, {"class", "btn"}, {"data-action", "loadDemo"}, {"data-arg-scenario", scenario.id}});
    h.close("section");
  }
  h.close("div");

  // The paragraph is built piece by piece because it mixes a bold word with plain text; the
  // leading space below separates the two.
  h.open("p", {{"class", "notice"}});
  h.el("strong", "Important :");
  h.text(" ces dossiers sont entièrement fictifs. Ils servent aux démonstrations, salons, vidéos, associations, "
         "médecins ou partenaires.");
  h.close("p");
  return h;
}

}  // namespace ombrivel
