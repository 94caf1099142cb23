// "Aide / Paramètres": the professional settings, the field-feedback card and tiles
// leading to the secondary sections.
#include "ui/guidance/guidance_screens.h"

namespace ombrivel {

// Builds the page from top to bottom in one Html: the introduction, a two-column grid with the
// settings and feedback cards, then the tiles. The state is read and never changed here. What a
// control does is carried by its attributes: data-field and data-on on the inputs, data-section on
// the tiles.
Html drawHelpScreen(const View& v) {
  const AppState& s = v.state;
  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("p", "Aide / Paramètres", {{"class", "eyebrow"}});
  h.el("h2", "Outils secondaires");
  h.el("p", "Les réglages, guides et pages de prudence restent accessibles sans alourdir la navigation principale.");
  h.close("section");

  h.open("div", {{"class", "grid two"}});
  // Outside the Pro role this card is left out and the feedback card is the grid's sole child.
  if (v.pro()) {
    h.open("section", {{"class", "panel"}});
    h.el("p", "Accueil Pro", {{"class", "eyebrow"}});
    h.el("h3", "Personnalisation cabinet");
    h.el("label", "Nom affiché à l'ouverture", {{"for", "pro-name"}});
    // The placeholder shows only while the stored name is empty. In a browser maxlength limits
    // what is typed, but does not shorten a longer value that was already stored.
    h.open("input", {{"id", "pro-name"},
                     {"type", "text"},
                     {"class", "field"},
                     {"maxlength", "200"},
                     {"placeholder", "Docteur LAVERNE"},
                     {"value", s.proPractitionerName},
                     {"data-field", "practitionerName"},
                     {"data-on", "change"}});
    h.open("label", {{"class", "check"}});
    // HTML ticks a box as soon as the checked attribute is present, whatever its value, so the
    // unticked case has to leave the attribute out rather than set it to false.
    if (s.proWelcomeSound)
      h.open("input", {{"type", "checkbox"}, {"checked", "checked"}, {"data-field", "welcomeSound"}, {"data-on", "change"}});
    else
      h.open("input", {{"type", "checkbox"}, {"data-field", "welcomeSound"}, {"data-on", "change"}});
    h.el("span", "Activer la signature sonore d'ouverture Pro");
    h.close("label");
    h.el("p", "Désactivée par défaut. Le son reste très court et discret pour un usage cabinet.", {{"class", "note"}});
    h.close("section");
  }
  h.open("section", {{"class", "panel"}});
  h.el("p", "Retour alpha terrain", {{"class", "eyebrow"}});
  h.el("h3", "3 questions après un essai naturel");
  h.el("p",
       "Ne coupez pas l'utilisateur pendant le parcours, sauf blocage. À la fin, notez seulement ce qui éclaire "
       "vraiment la valeur de Ombrivel.");
  h.open("ol");
  h.el("li", "Avez-vous compris rapidement ce que le logiciel vous montrait ?");
  h.el("li", "Le logiciel vous a-t-il fait gagner du temps ou mieux comprendre votre dossier ?");
  h.el("li", "Seriez-vous prêt à l'utiliser ou à le recommander ? Pourquoi ?");
  h.close("ol");
  h.el("p", "Objectif alpha : clarté, utilité réelle et confiance. Les détails techniques se vérifient après le parcours.",
       {{"class", "note"}});
  h.close("section");
  h.close("div");

  // The array order is the order on screen. The section text becomes data-section and need not
  // resemble the visible name: the tile "Confiance" leads to "settings". To add a tile, add a row;
  // the loop below takes its count from the array.
  struct Tile {
    const char* name;
    const char* text;
    const char* section;
  } tiles[] = {{"Dossier démo", "Données fictives pour démonstration", "demo"},
               {"Guide rapide", "Parcours testeur et didacticiel", "guide"},
               {"Checklist test", "Points à vérifier avant présentation", "checklist"},
               {"Confidentialité locale", "Stockage local et coffre chiffré", "privacy"},
               {"Limites / prudence", "Aucune promesse de droit", "limits"},
               {"Mises à jour", "Canal lab signé", "updates"},
               {"Diagnostic local", "Rapport technique sans données sensibles", "diagnostic"},
               {"Confiance", "Consentements et coffre local", "settings"},
               {"À propos lab", "Version, statut et avertissements", "about"}};
  h.open("div", {{"class", "tile-grid"}});
  for (const auto& t : tiles) {
    // The explicit type matters because a button without one defaults to submit and would send a
    // form that encloses it.
    h.open("button", {{"type", "button"}, {"class", "tile"}, {"data-section", t.section}});
    h.el("strong", t.name).el("span", t.text);
    h.close("button");
  }
  h.close("div");
  return h;
}

}  // namespace ombrivel
