// What the page shows before a vault is open, apart from the vault form: the role
// choice of the first launch and the trust notice of the settings section.
#include "ui/vault/vault_screens.h"

namespace ombrivel {

// The section takes its accessible name from the heading, so aria-labelledby and the heading's id
// must stay the same text.
Html drawRoleChoice(const View& v) {
  Html h;
  h.open("section", {{"class", "panel role-choice"}, {"aria-labelledby", "role-choice-title"}});
  h.el("p", "Premier lancement", {{"class", "eyebrow"}});
  h.el("h2", "Choisir votre espace Ombrivel", {{"id", "role-choice-title"}});
  h.el("p",
       "Deux expériences sont proposées : un espace particulier pour organiser votre propre dossier ou celui d'un "
       "proche, et un espace professionnel pour les cabinets, associations et accompagnants.");
  h.open("div", {{"class", "grid two"}});
  // Each row gives one button, in this order; a further role would need only a row here, provided
  // toString knows it.
  struct Card {
    Role role;
    const char* title;
    const char* text;
  } cards[] = {{Role::home, "Particulier", "Particulier, aidant, dossier personnel"},
               {Role::pro, "Pro", "Professionnel, association, cabinet"}};
  for (const auto& c : cards) {
    // The current role is marked twice, by class for the eye and by aria-pressed for a screen
    // reader, and both come from this one test. With the role "pro", the second card alone is
    // pressed.
    bool active = v.state.role == c.role;
    h.open("button", {{"type", "button"},
                      {"class", active ? "role-card active" : "role-card"},
                      {"data-action", "chooseRole"},
                      {"data-arg-role", toString(c.role)},
                      {"aria-pressed", active ? "true" : "false"}});
    h.el("strong", c.title).el("span", c.text);
    h.close("button");
  }
  h.close("div").close("section");
  return h;
}

// Stands in for the consent options while no vault is open, as those are saved inside the vault.
Html drawTrustNotice(const View& v) {
  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("p", "Confiance", {{"class", "eyebrow"}});
  h.el("h2", "Confidentialité locale et consentements");
  h.el("p",
       "Les options de consentement apparaissent après la création ou l'ouverture du coffre local : elles sont "
       "enregistrées dans le coffre chiffré, avec votre dossier.");
  h.open("div", {{"class", "actions"}});
  // This button names a section to show, whereas the next one names an action to run, hence the
  // different attributes.
  h.el("button", "Ouvrir / créer le coffre", {{"type", "button"}, {"class", "btn btn-primary"}, {"data-section", "home"}});
  h.el("button", "Tester avec une démo fictive",
       {{"type", "button"}, {"class", "btn"}, {"data-action", "loadDemo"}});
  h.close("div");
  h.open("ul", {{"class", "check-list"}});
  h.el("li", "Aucun mot de passe Ameli, CAF ou MDPH n'est demandé.");
  h.el("li", "Aucun document n'est envoyé sur serveur Tamsere dans cette V1 lab.");
  h.el("li", "L'IA locale peut se tromper : tout doit être relu.");
  // Closing goes from the inside out: the list, then the section opened first.
  h.close("ul").close("section");
  return h;
}

}  // namespace ombrivel
