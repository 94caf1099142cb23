/*
 * Holds the French wording and the search words of the certificate assistant as four constant
 * tables, with no matching or scoring done here. The tables are tied together by text alone: a
 * section line names the check it depends on by repeating that check's label, while profile
 * signals and work items stand on their own. Each accessor builds its table on the first call and
 * then hands out the same read-only rows, so the accessors can be called in any order. The keyword
 * lists are independent even where they cover the same subject, so a word added to one table has
 * no effect on the others.
 */
#include "practitioner/certificate_tables.h"

namespace ombrivel {

// The label is both the text shown and the key that section items use to find a check, so a label
// must stay unique and any change to it must be repeated letter for letter in certificateSections.
// Rows may share keywords: "canne" and "fauteuil" count for the walking check and again for the
// aids check, so one mention can support both. Each row is filled by position as label, detail,
// patterns, and since the first two are plain strings, swapping them would still compile.
const std::vector<CertificateCheckRow>& certificateChecks() {
  // Because patterns are searched as substrings, a stem covers a whole family of words ("epuis" is
  // found in "epuisement"), and a text saying "cases" matches both "case" and "cases", giving two
  // hits for one word. Dropping a plural or an accented twin as redundant therefore changes how
  // many patterns a row can match. Both "s asseoir" and "s'asseoir" are listed, so a match does
  // not depend on what folding does with the apostrophe. Mind the commas: "bus" "tram" without one
  // would silently become the single pattern "bustram".
  static const std::vector<CertificateCheckRow> kRows = {
      {"Périmètre de marche", "Distance de marche, pauses nécessaires ou aide à la marche.",
       {"marche", "perimetre", "metre", "mètre", "distance", "canne", "fauteuil"}},
      {"Station debout", "Durée possible debout, besoin de s'asseoir, équilibre ou chutes.",
       {"station debout", "debout", "equilibre", "équilibre", "chute", "s asseoir", "s'asseoir"}},
      {"Douleurs / fatigue", "Douleurs, fatigabilité, récupération, retentissement après effort.",
       {"douleur", "fatigue", "fatigabilite", "fatigabilité", "epuis", "épuis", "recuperation", "récupération"}},
      {"Fatigabilité / fluctuation", "Bons jours, mauvais jours, variations des troubles, récupération après effort.",
       {"fatigabilite", "fatigabilité", "fluctuation", "fluctuant", "bons jours", "mauvais jours", "recuperation",
        "récupération", "apres effort", "après effort"}},
      {"Degré global de gravité", "Niveau léger, modéré, sévère ou invalidant, à confirmer par le médecin.",
       {"gravite", "gravité", "leger", "léger", "modere", "modéré", "severe", "sévère", "invalidant"}},
      {"Format hybride cases + texte libre", "Cases à cocher complétées par des exemples concrets en texte libre.",
       {"case", "cases", "cocher", "à cocher", "a cocher", "texte libre", "commentaire", "exemple concret",
        "exemples concrets"}},
      {"Retentissement quotidien", "Toilette, habillage, repas, courses, escaliers, sorties, démarches.",
       {"quotidien", "toilette", "habillage", "repas", "courses", "escalier", "sortie", "demarche", "démarche"}},
      {"Courses / sorties",
       "Capacité à faire les courses seul, accompagné ou impossibilité de sortir régulièrement.",
       {"courses", "acheter", "magasin", "sortir", "sortie", "sorties", "accompagne", "accompagné", "seul",
        "impossible"}},
      {"Ménage / port de charges",
       "Difficulté à porter, pousser, tirer, faire le ménage ou gérer les tâches domestiques.",
       {"menage", "ménage", "porter", "charge", "charges", "pousser", "tirer", "aspirateur", "tache domestique",
        "tâche domestique"}},
      {"Mode de déplacement réel",
       "Déplacement concret : à pied, voiture seul ou accompagné, transports, taxi / VSL, fauteuil roulant, sorties "
       "très rares.",
       {"a pied", "à pied", "voiture", "accompagne", "accompagné", "transport en commun", "bus", "tram", "taxi", "vsl",
        "fauteuil roulant", "sort tres peu", "sort très peu"}},
      {"Aides humaines / techniques", "Canne, fauteuil, aide humaine, aidant, aménagement ou matériel.",
       {"aide humaine", "aidant", "canne", "fauteuil", "deambulateur", "déambulateur", "amenagement", "aménagement",
        "materiel", "matériel"}},
      {"Conduite / véhicule", "Conduite manuelle, transferts, adaptation véhicule, stationnement.",
       {"conduite", "vehicule", "véhicule", "volant", "stationnement", "transfert", "pedale", "pédale"}},
      {"Bras / mains", "Préhension, écriture, gestes fins, douleurs ou faiblesse des mains.",
       {"bras", "main", "mains", "prehension", "préhension", "ecriture", "écriture", "motricite fine",
        "motricité fine"}},
      {"Évolution / aggravation",
       "Date d'apparition, aggravation, stabilité ou évolution depuis le dernier dossier.",
       {"evolution", "évolution", "aggravation", "depuis", "progression", "stable", "recent", "récent"}},
      {"Chronologie diagnostics / bilans",
       "Ordre des diagnostics, examens, comptes rendus et bilans pour faciliter la lecture médicale rapide.",
       {"chronologie", "diagnostic", "diagnostics", "bilan", "bilans", "compte rendu", "emg", "irm", "date",
        "depuis"}},
      {"Cases A / B / C du CERFA MDPH",
       "Vérifier que les cases A / B / C ne sous-évaluent pas le retentissement réel faute d'exemples concrets.",
       {"case a", "case b", "case c", "a / b / c", "abc", "sous evaluation", "sous-évaluation", "retentissement"}},
  };
  // The rows live until the program ends and never change, so a caller can keep a reference or
  // pointer to one without copying it.
  return kRows;
}

// A section's own patterns are separate from the checks its items point to, so the keywords of a
// section can match while one of its lines still uses the "à préciser" wording, or the reverse.
// The title is the only identifier a CertificateSection carries, and cdaphImpact counts a section
// it does not find as 0, so look at that function before renaming one.
const std::vector<CertificateSectionRow>& certificateSections() {
  // Items read as check label, text when ok, text otherwise. With "Périmètre de marche" ok, its
  // line says "périmètre de marche repéré"; with a warning or missing status it says "périmètre de
  // marche à préciser". A fixed line leaves the first slot empty and puts its text in the second,
  // with the third unused. All three slots are strings, so a shifted value still compiles. A check
  // may serve two sections, as "Fatigabilité / fluctuation" does with different wording in each,
  // and the treatments section has fixed lines only.
  static const std::vector<CertificateSectionRow> kRows = {
      {"Pathologies / diagnostic principal",
       "Affection principale, date de début, signes cliniques, évolution stable, aggravée ou fluctuante, diagnostics "
       "et bilans remis en chronologie.",
       {"diagnostic", "pathologie", "neuropathie", "sarcoidose", "sévère", "severe", "date", "debut", "début",
        "aggravation", "chronologie", "bilan", "bilans"},
       {{"", "affection principale à vérifier", ""},
        {"", "date de début ou de diagnostic à préciser", ""},
        {"Chronologie diagnostics / bilans", "chronologie diagnostics / bilans repérée",
         "chronologie des diagnostics et bilans à faciliter"},
        {"Degré global de gravité", "degré global de gravité repéré",
         "degré global de gravité à préciser : léger, modéré, sévère ou invalidant"},
        {"", "évolution : stable, aggravation ou fluctuation à documenter", ""}}},
      {"Retentissement fonctionnel",
       "Marche, station debout, station assise, escaliers, préhension, chutes, fatigabilité, fluctuation et "
       "limitations quantifiées.",
       {"marche", "metre", "mètre", "debout", "assis", "assise", "escalier", "prehension", "chute", "conduite",
        "fatigabilite", "fatigabilité", "fluctuation", "mauvais jours"},
       {{"Périmètre de marche", "périmètre de marche repéré", "périmètre de marche à préciser"},
        {"Station debout", "station debout repérée", "station debout à préciser"},
        {"Fatigabilité / fluctuation", "fatigabilité / fluctuation repérée",
         "fatigabilité et bons/mauvais jours à préciser"},
        {"", "station assise, escaliers, mains/bras et risque de chute à relire", ""}}},
      {"Autonomie dans la vie quotidienne",
       "Toilette, habillage, repas, transferts, courses, déplacements extérieurs et retentissement réel à ne pas "
       "sous-évaluer dans les cases A / B / C.",
       {"toilette", "habillage", "repas", "transfert", "courses", "deplacement", "déplacement", "sortie", "quotidien",
        "case a", "case b", "case c", "abc"},
       {{"Retentissement quotidien", "retentissement quotidien repéré", "retentissement quotidien à détailler"},
        {"Cases A / B / C du CERFA MDPH", "vigilance cases A / B / C repérée",
         "cases A / B / C à relire pour éviter une sous-évaluation du retentissement"},
        {"Format hybride cases + texte libre", "format cases + texte libre repéré",
         "cases à cocher à compléter par un texte libre concret"},
        {"", "besoin d'aide sur actes essentiels à confirmer avec le patient", ""},
        {"", "toilette / habillage : autonome, aide partielle ou aide nécessaire à préciser", ""},
        {"", "courses : seul, accompagné ou impossible à préciser", ""}}},
      {"Vie domestique et déplacements réels",
       "Courses, ménage, port de charges et modes de déplacement réellement utilisés au quotidien.",
       {"courses", "menage", "ménage", "charge", "voiture", "transport en commun", "taxi", "vsl", "fauteuil roulant",
        "sort peu", "sort tres peu", "sort très peu"},
       {{"Courses / sorties", "courses ou sorties documentées", "courses : seul, accompagné ou impossible à préciser"},
        {"Ménage / port de charges", "ménage ou port de charges repéré",
         "ménage / port de charges : niveau de difficulté à préciser"},
        {"Mode de déplacement réel", "mode de déplacement réel repéré",
         "mode de déplacement réel à décrire : à pied, voiture, transport, taxi / VSL, fauteuil ou sorties rares"}}},
      {"Aides techniques / humaines",
       "Canne, fauteuil, déambulateur, aidant familial, véhicule adapté ou logement adapté.",
       {"canne", "fauteuil", "deambulateur", "déambulateur", "aidant", "aide humaine", "vehicule", "véhicule",
        "logement", "amenagement"},
       {{"Aides humaines / techniques", "aides déjà mentionnées", "aides humaines ou techniques à lister"},
        {"", "besoin d'adaptation véhicule ou logement à documenter si concerné", ""},
        {"", "fréquence et durée de l'aide à préciser si possible", ""}}},
      {"Soins / traitements",
       "Traitements essayés, kinésithérapie, centre antidouleur, appareillage, examens disponibles.",
       {"traitement", "medicament", "médicament", "kine", "kiné", "antalgique", "neuropathique", "centre antidouleur",
        "appareillage", "emg", "irm"},
       {{"", "traitements essayés et efficacité à préciser", ""},
        {"", "examens disponibles à rattacher : EMG, IRM, bilans, comptes rendus", ""},
        {"", "suivis spécialisés ou rééducation à lister si présents", ""}}},
      {"Pronostic / évolution",
       "Amélioration possible, stabilisation, aggravation probable ou maladie fluctuante, avec ordre chronologique "
       "des bilans, sans diagnostic automatique.",
       {"pronostic", "evolution", "évolution", "aggravation", "stable", "stabilisation", "fluctuant", "fluctuation",
        "amelioration", "amélioration", "chronologie", "bilan"},
       {{"Évolution / aggravation", "évolution repérée", "évolution récente à dater"},
        {"Chronologie diagnostics / bilans", "bilans replacés dans le temps",
         "diagnostics et bilans à remettre en ordre chronologique"},
        {"Fatigabilité / fluctuation", "fluctuation des troubles repérée",
         "bons jours / mauvais jours et récupération à préciser"},
        {"", "aggravation ou fluctuation à faire confirmer médicalement", ""},
        {"", "impact prévisible sur autonomie et travail à relire prudemment", ""}}},
  };
  return kRows;
}

// Signals do not refer to the checks, even where the subject is the same, and their labels pass
// into CertificateAnalysis as plain strings with no other identifier. Since cdaphImpact reads
// those signals, a reworded label has to be compared with what that function expects. The keywords
// name a subject rather than its degree: "marche" or "distance" belongs to "marche limitée"
// whatever figure the text gives, which is why the result remains a point to verify.
const std::vector<ProfileSignalRule>& profileSignalRules() {
  // Patterns nest here too: a text saying "station assise" contains "assis", "assise" and "station
  // assise", so it matches all three patterns of that rule.
  static const std::vector<ProfileSignalRule> kRows = {
      {"neuropathie sévère", {"neuropathie", "axonale", "sensitivo", "motrice", "peripherique", "severe"}},
      {"douleurs neuropathiques",
       {"douleur neuropathique", "douleurs neuropathiques", "brulure", "brûlure", "fourmillement"}},
      {"marche limitée", {"marche", "perimetre", "distance", "canne", "fauteuil"}},
      {"station debout limitée", {"station debout", "debout", "s asseoir", "s'asseoir"}},
      {"station assise difficile", {"assis", "assise", "station assise"}},
      {"conduite manuelle impossible ou difficile", {"conduite", "vehicule", "volant", "pedale", "pédale"}},
      {"escaliers difficiles", {"escalier", "escaliers", "monter les marches", "descendre les marches"}},
      {"fatigabilité", {"fatigue", "fatigabilite", "fatigabilité", "epuis", "épuis"}},
      {"atteinte mains / bras", {"bras", "main", "mains", "prehension", "préhension", "motricite fine"}},
      {"risque de chute", {"chute", "equilibre", "équilibre", "instabilite", "instabilité"}},
      {"courses difficiles ou impossibles", {"courses", "magasin", "acheter", "accompagné", "accompagne"}},
      {"ménage ou port de charges difficile",
       {"menage", "ménage", "porter", "charges", "aspirateur", "tache domestique"}},
      {"déplacements réels à préciser",
       {"voiture", "transport en commun", "taxi", "vsl", "fauteuil roulant", "sort peu", "sort très peu"}},
  };
  return kRows;
}

// These rules work the other way round from the checks: a match removes the line instead of
// supporting it. One hit is enough, so a text that mentions only an EMG already drops "Examens
// disponibles à rattacher", and "depuis" alone drops "Évolution récente à dater". Adding a pattern
// therefore makes a reminder rarer, and a very common word would all but silence it. With the pain
// score item before them, the ten rules fill at most eleven of the sixteen work items allowed.
const std::vector<CertificateWorkItemRule>& certificateWorkItemRules() {
  // Since any single match settles a rule, longer forms of a listed pattern would change nothing:
  // "case" already covers "cases", "bilan" covers "bilans", and "accompagn" covers every ending of
  // that verb. The lists are thus shorter than those of the checks and are not copies of them;
  // "scanner", for example, appears only here, so it removes the examinations reminder without
  // counting for the chronology check.
  static const std::vector<CertificateWorkItemRule> kRows = {
      {"Degré global de gravité à préciser : léger, modéré, sévère ou invalidant",
       {"gravite", "leger", "modere", "severe", "invalidant"}},
      {"Fatigabilité / fluctuation : bons jours, mauvais jours, récupération après effort",
       {"fatigabilite", "fluctuation", "fluctuant", "bons jours", "mauvais jours", "recuperation", "apres effort"}},
      {"Format hybride : cocher les cases utiles puis ajouter un texte libre concret",
       {"case", "cocher", "texte libre", "commentaire", "exemple concret"}},
      {"Traitements essayés à lister", {"traitement", "medicament"}},
      {"Examens disponibles à rattacher", {"emg", "irm", "scanner", "bilan"}},
      {"Évolution récente à dater", {"aggravation", "evolution", "depuis"}},
      {"Courses : seul, accompagné ou impossible à préciser", {"courses", "magasin", "acheter", "accompagn"}},
      {"Toilette / habillage : autonomie, aide partielle ou aide nécessaire à préciser",
       {"toilette", "habillage", "laver", "s habiller", "s'habiller"}},
      {"Ménage / port de charges : niveau de difficulté réel à préciser",
       {"menage", "porter", "charges", "aspirateur", "tache domestique"}},
      {"Mode de déplacement réel à décrire : à pied, voiture seul/accompagné, transport, taxi / VSL, fauteuil ou "
       "sorties rares",
       {"a pied", "voiture", "transport en commun", "taxi", "vsl", "fauteuil roulant", "sort peu", "sort tres peu"}},
  };
  return kRows;
}

}  // namespace ombrivel
