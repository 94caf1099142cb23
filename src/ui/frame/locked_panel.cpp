// The panel of a protected section asked for with no vault open.
#include "ui/frame/interface.h"

namespace ombrivel {

// Builds the panel as one Html value: a two-column grid with the locked section on the left and an
// aside of reasons on the right. The heading is looked up in the section table from the requested
// id, so the rest of the panel is the same for every section. Nothing here changes state; the
// buttons only carry attributes.
Html drawLockedPanel(const View& v, const std::string& section) {
  Html h;
  h.open("div", {{"class", "grid two-one"}});
  h.open("section", {{"class", "panel locked-panel"}});
  h.el("p", "Coffre verrouillé", {{"class", "eyebrow"}});
  h.el("h2", lockedSectionTitle(sectionTable(), section));
  h.el("p",
       "Cette fonction utilise le dossier local. Pour éviter toute lecture ou export accidentel, elle s'active "
       "seulement après ouverture du coffre ou chargement d'un dossier fictif.");
  h.open("div", {{"class", "actions"}});
  // Both labels lead to home, where drawHomeSection draws the vault panel while no vault is open.
  h.el("button", v.storedVault ? "Déverrouiller le coffre" : "Créer un coffre local",
       {{"type", "button"}, {"class", "btn btn-primary"}, {"data-section", "home"}});
  h.el("button", "Charger une démo fictive",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "loadDemo"}});
  h.close("div");
  h.el("p", "Astuce : choisissez un mot de passe maître d'au moins 8 caractères, que vous pourrez retenir.",
       {{"class", "tip"}});
  h.close("section");
  h.open("aside", {{"class", "panel"}});
  h.el("h3", "Pourquoi cette protection ?");
  h.open("ul", {{"class", "check-list"}});
  h.el("li", "Vos documents restent dans le coffre chiffré de cet ordinateur.");
  h.el("li", "Aucune lecture ni aucun export ne se fait sans ouverture volontaire du coffre.");
  h.el("li", "Le mode démo permet d'essayer sans aucune donnée réelle.");
  h.close("ul").close("aside");
  h.close("div");
  return h;
}

}  // namespace ombrivel
