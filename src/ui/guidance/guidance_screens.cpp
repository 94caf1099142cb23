// Privacy, limits, guide, about and test checklist: fixed texts of prudence and method.
#include "ui/guidance/guidance_screens.h"

#include <initializer_list>

#include "core/version.h"

namespace ombrivel {
namespace {

// Draws pages of fixed French text, each built from nothing into an Html value and returned whole.
// The helpers list, checkList and lead write the repeated shapes, and each closes the element it
// opens, so a screen only has to balance its own div, section, ol and p elements. The screens
// share no changing state. All take a View, as the section table expects of a drawing function,
// but only drawLimitsScreen reads it, to name the current mode. A null class given to list or lead
// means an element without a class attribute.
void list(Html& h, const char* tag, const char* cls, std::initializer_list<const char*> items) {
  if (cls)
    h.open(tag, {{"class", cls}});
  else
    h.open(tag);
  // Items are written in the order given, which matters for the "ol" lists, where the browser
  // numbers them. An empty list would still leave an empty element.
  for (const char* item : items) h.el("li", item);
  h.close(tag);
}

// Fixes the tag and the class, so that the check lists of these pages look alike and a change of
// style is made in one place.
void checkList(Html& h, std::initializer_list<const char*> items) { list(h, "ul", "check-list", items); }

// A bold lead followed by its sentence, as in "Important : …".
void lead(Html& h, const char* tag, const char* cls, const char* bold, const char* rest) {
  // The null test comes first because the class is optional: "notice warning" gives a framed note
  // its style, while nullptr leaves a plain paragraph.
  if (cls)
    h.open(tag, {{"class", cls}});
  else
    h.open(tag);
  // The space is added here, so the bold text must not end with one and the rest must not start
  // with one. "À éviter :" followed by "toute formulation…" reads as one sentence, with only the
  // lead in bold.
  h.el("strong", bold).text(" ").text(rest);
  h.close(tag);
}

}  // namespace

// The View is left unnamed because the page is the same for both roles and with or without a
// vault. The first panel says where the data stays, the second what the program does not do.
Html drawPrivacyScreen(const View&) {
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("p", "Confidentialité locale", {{"class", "eyebrow"}});
  h.el("h2", "Vos données restent sur votre ordinateur.");
  checkList(h, {"Aucun envoi serveur dans cette version lab.", "Aucun cloud obligatoire pour les données sensibles.",
                "Les documents du coffre sont stockés localement dans le prototype.",
                "L'IA métier locale repose sur des règles testées, pas sur une IA externe.",
                "Aucun mot de passe Ameli, CAF, CPAM ou MDPH ne doit être stocké."});
  h.close("section");
  h.open("section", {{"class", "panel caution"}});
  h.el("h2", "Ce que Ombrivel ne fait pas");
  checkList(h, {"Ne diagnostique pas.",
                "Ne remplace pas un médecin, un assistant social, un juriste ou une administration.",
                "Ne promet jamais une aide, un taux, une pension ou une acceptation.",
                "Ne doit pas envoyer de document sensible sans action explicite de l'utilisateur."});
  h.close("section");
  h.close("div");
  return h;
}

Html drawLimitsScreen(const View& v) {
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel caution"}});
  // The one text here that depends on the role; the limits themselves are the same for both.
  h.el("p", v.pro() ? "Mode Pro · limites" : "Mode particulier · limites", {{"class", "eyebrow"}});
  h.el("h2", "Limites et prudence");
  h.el("p",
       "Ombrivel aide à organiser, comprendre et préparer un dossier. Il ne remplace pas une décision officielle ni "
       "l'avis d'un professionnel compétent.");
  checkList(h, {"Ne diagnostique pas une pathologie.",
                "Ne décide pas d'un taux, d'une pension, d'une orientation ou d'une aide.",
                "Ne garantit jamais l'obtention d'un droit ou l'acceptation d'un dossier.",
                "Peut signaler des points à vérifier, mais une relecture humaine reste indispensable."});
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Formulations autorisées");
  checkList(h, {"À vérifier avec l'organisme compétent.", "À préparer avant partage ou dépôt.",
                "À demander confirmation au médecin, assistant social, juriste ou administration.",
                "Risque d'incompréhension ou de demande complémentaire."});
  // Placed after the list of allowed wordings and inside the same panel, so that the
  // counterexample is read next to them.
  lead(h, "p", "notice warning", "À éviter :",
       "toute formulation qui promettrait une aide, une acceptation, une catégorie ou une décision administrative "
       "certaine.");
  h.close("section");
  h.close("div");
  return h;
}

Html drawGuideScreen(const View&) {
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("p", "Didacticiel d'utilisation", {{"class", "eyebrow"}});
  h.el("h2", "Démontrer Ombrivel Logiciel en 7 minutes.");
  h.el("p",
       "Ce parcours sert aux testeurs, associations, professionnels et partenaires. Il montre la valeur du logiciel "
       "sans utiliser de vraies données sensibles.");
  // Local to the function, since no other screen uses this pair of a timed title and its
  // explanation.
  struct Step {
    const char* name;
    const char* text;
  };
  // The durations are plain text that nothing adds up: five steps of 1 minute and one of 2 make
  // the 7 minutes of the heading. Changing, adding or removing a step means correcting the heading
  // by hand.
  static const Step kSteps[] = {
      {"1 minute - Dossier fictif", "charger un profil de démonstration, jamais un vrai dossier."},
      {"1 minute - Solidité", "lire complet, partiel, fragile ou à relire."},
      {"1 minute - Décision MDPH", "montrer accords/refus, RSDAE, PCH et signaux de recours."},
      {"1 minute - Référentiel droits & aides", "chercher AAH, PCH, CMI, CPAM, recours ou aidant."},
      {"1 minute - Mobile ↔ Logiciel", "copier un paquet test ou un résumé vers mobile."},
      {"2 minutes - Export", "générer le diagnostic PDF et relire les garde-fous."},
  };
  h.open("ol");
  for (const Step& step : kSteps) {
    // Only the name is bold; the separator is added here, giving "1 minute - Solidité : lire
    // complet, partiel…". The li is closed in the same chain, so each pass leaves the list ready
    // for the next step.
    h.open("li").el("strong", step.name).text(" : ").text(step.text).close("li");
  }
  h.close("ol");
  h.close("section");
  h.open("section", {{"class", "panel caution"}});
  h.el("h2", "Règle de démonstration");
  checkList(h, {"Chaque bouton doit afficher un retour clair : page, alerte, PDF, copie ou import.",
                "Les textes restent prudents : à vérifier, à relire, à préparer.",
                "Aucun document réel n'est nécessaire pour une démonstration.",
                "Le coffre local peut rester en démonstration fictive pour présenter le logiciel."});
  // The paragraph stays open over the next statements because it mixes plain text with two code
  // elements; a single el call with one text could not hold them.
  h.open("p").text("Si un testeur bloque, utiliser d'abord ");
  h.el("code", "Dossier de démonstration").text(" puis ").el("code", "Export PDF").text(".");
  h.close("p");
  h.close("section");
  h.close("div");

  // The first grid is closed before this one opens, so the two suggested routes form a row of
  // their own, one panel for each role.
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Parcours particulier conseillé");
  // Ordered, with no class, because the steps are to be followed in sequence and the numbers come
  // from the browser.
  list(h, "ol", nullptr,
       {"Accueil -> Dossier de démonstration.",
        "Dossier intelligent -> vérifier les points forts et points à traiter.",
        "Solidité du dossier -> expliquer pourquoi le dossier est complet, partiel, fragile ou à relire.",
        "Analyse décision MDPH -> comprendre accords/refus sans accusation automatique.",
        "Export PDF -> generer un diagnostic lisible pour relecture humaine."});
  h.close("section");
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Parcours Pro conseillé");
  list(h, "ol", nullptr,
       {"Basculer Pro.", "Lancer présentation Pro.",
        "Lire la vue 20 secondes, les alertes, la timeline et les signaux de décision.",
        "Exporter un diagnostic prudent, sans promesse de résultat."});
  h.close("section");
  h.close("div");

  // Outside both grids, so this closing sentence is not laid out as one of their columns.
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Phrase simple à dire pendant une démo");
  lead(h, "p", nullptr, "Ombrivel ne décide pas à la place des organismes.",
       "Il aide à transformer un dossier dispersé en dossier clair, relu, structuré et plus facile à défendre.");
  h.close("section");
  return h;
}

Html drawAboutScreen(const View&) {
  Html h;
  h.open("div", {{"class", "grid two"}});
  h.open("section", {{"class", "panel"}});
  h.el("p", "À propos / version lab", {{"class", "eyebrow"}});
  // The std::string is needed for the + to join texts: two character pointers cannot be added in
  // C++. The number comes from core/version.h, so this page needs no edit when it changes.
  h.el("h2", std::string("Ombrivel Logiciel ") + kAppVersion);
  h.el("p", "Prototype en cours de développement, conçu pour démonstration contrôlée et tests terrain.");
  checkList(h, {"IA métier locale expérimentale.", "Règles issues des packs Ombrivel prioritaires.",
                "Scores explicables : dossier complété, solidité du dossier, prêt au dépôt.",
                "Retours terrain enrichis par une référente médicale pour améliorer la pertinence fonctionnelle, sans "
                "validation médicale officielle.",
                "Données fictives disponibles pour démonstration publique."});
  h.close("section");
  h.open("section", {{"class", "panel caution"}});
  h.el("h2", "Garde-fous");
  h.el("p",
       "Ombrivel aide à organiser, comprendre et préparer. Il ne remplace pas un médecin, un assistant social, un "
       "juriste, la MDPH, la CPAM, la CAF ou une administration.");
  // The disclaimer goes through lead so that the refusal to promise rights stands out in bold,
  // with the explanation in normal weight after it.
  lead(h, "p", nullptr, "Aucune promesse d'obtention de droits.",
       "Les résultats affichés sont des points à vérifier et des éléments de préparation.");
  h.close("section");
  h.close("div");
  return h;
}

Html drawChecklistScreen(const View&) {
  struct Item {
    const char* name;
    const char* text;
  };
  // The order of the rows is the order of the test, and the numbers shown follow from it. A row
  // can be added or moved without renumbering.
  static const Item kItems[] = {
      {"Import document", "Importer un PDF, une image ou un courrier fictif."},
      {"OCR", "Tester une image lisible : OCR image local en lab. PDF : classement prudent par nom/type."},
      {"Détection dossier", "Contrôler type, organisme, urgence et confiance IA."},
      {"Scores dossier", "Lire si le dossier est complété, solide et prêt au dépôt."},
      {"Export PDF", "Générer l'export imprimable et vérifier la lisibilité."},
      {"Accessibilité", "Tester contraste, mode simple, navigation clavier et lisibilité."},
  };
  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("p", "Checklist de test utilisateur", {{"class", "eyebrow"}});
  h.el("h2", "Parcours conseillé pour une démonstration ou un test terrain");
  h.open("div", {{"class", "tile-grid checklist-cards"}});
  int number = 0;
  for (const Item& item : kItems) {
    h.open("div", {{"class", "info-tile"}});
    // The increment comes before the conversion, so the first tile shows "1. " and the sixth "6.
    // ". The number is text outside the strong element, and the description has a span of its own.
    h.text(std::to_string(++number) + ". ").el("strong", item.name).text(" ").el("span", item.text);
    h.close("div");
  }
  h.close("div");
  // Written after the tile grid is closed but before the section is, so the note stays in the
  // panel without becoming a seventh tile.
  lead(h, "p", "notice", "Rapport bug :",
       "utiliser le bouton “Copier rapport bug” dans Export PDF si un testeur rencontre un problème. Le rapport ne "
       "contient aucun document ni donnée médicale.");
  h.close("section");
  return h;
}

}  // namespace ombrivel
