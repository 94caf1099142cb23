// The forms catalogue, its families, search chips and family-key expansions. Every text
// is shown as written; the tags and difficult fields also feed the search.
#include "practitioner/cerfa.h"

namespace ombrivel {

namespace {

// The public-service pages of the two national MDPH forms (Cerfa 15692*01 and 15695*01).
// Other forms have no single national page, so they carry no link.
const char* kMdphRequestPage = "https://www.service-public.fr/particuliers/vosdroits/R19993";
// One catalogue entry uses this page, mdph-certificat-medical, and one uses the request page; the
// other seventeen hold no value in that place. mdph-cmi, caf-aeeh and travail-rqth-capemploi name
// the request form in their text and still carry no link, so code that reads the link must test
// for its absence and cannot infer it from the reference text.
const char* kMdphCertificatePage = "https://www.service-public.fr/particuliers/vosdroits/R19991";

}  // namespace

// Family and identifier are independent: mdph-recours is listed under Recours and mdph-cmi under
// Logement / Mobilité, so read the family from the entry, not from the start of its identifier.
// The reference 15692*01 is written in four entries, and 15695*01 stands both here and in the
// working text of the certificate analysis, so a new edition number has to be changed in each
// place.
const std::vector<CerfaForm>& cerfaCatalogue() {
  // Values go to the fields of CerfaForm by position, and several neighbours are plain texts, so
  // two swapped texts still compile and show in the wrong place. Literals that follow one another
  // without a comma are joined: the long sentences rely on this, but in a tag list a dropped comma
  // turns "pch", "cmi" into the single tag "pchcmi" without an error. Tags are in lower case, and
  // many words come with and without accents, such as medecin and médecin; edit both forms of such
  // a pair together.
  static const std::vector<CerfaForm> kForms = {
      {"mdph-demande", "MDPH / Handicap", "Demande ou renouvellement de prestations handicap", "Cerfa 15692*01",
       "MDPH", "Service-Public à vérifier avant dépôt", "à vérifier",
       "Formulaire central pour AAH, AEEH, PCH, CMI, RQTH, orientation et hébergement.",
       {"mdph", "aah", "pch", "cmi", "rqth", "aeeh", "demande mdph", "handicap"},
       kMdphRequestPage,
       {"projet de vie", "aides demandées", "retentissement quotidien", "pièces justificatives"},
       "Ombrivel peut vérifier que les demandes cochées correspondent aux pièces et limitations décrites."},
      {"mdph-certificat-medical", "MDPH / Handicap", "Certificat médical MDPH", "Cerfa 15695*01", "Médecin / MDPH",
       "Service-Public vérifié le 08/10/2018, à vérifier avant usage", "à jour",
       "Certificat médical obligatoire à joindre au dossier MDPH. Cas premium de l'assistant Pro.",
       {"certificat medical", "certificat médical", "mdph", "15695", "medecin", "médecin", "aah", "pch", "cmi"},
       kMdphCertificatePage,
       {"chronologie diagnostics / bilans", "degré global de gravité", "fatigabilité / fluctuation", "cases A / B / C",
        "format hybride cases + texte libre", "périmètre de marche", "station debout", "douleur", "autonomie",
        "aides humaines", "conduite impossible"},
       "Attention : si le dossier montre une neuropathie sévère ou une marche limitée, ces points doivent apparaître "
       "clairement dans les rubriques fonctionnelles à vérifier par le médecin. Les cases A / B / C du CERFA MDPH "
       "doivent aussi être relues pour éviter de sous-évaluer le retentissement réel. Ombrivel prépare une trame "
       "hybride cases + texte libre, avec degré de gravité et fluctuation à confirmer médicalement."},
      {"mdph-projet-vie", "MDPH / Handicap", "Projet de vie MDPH", "Volet du dossier MDPH", "MDPH",
       "Selon formulaire MDPH utilisé", "à vérifier",
       "Texte personnel décrivant besoins, contraintes, autonomie, travail, logement et projet.",
       {"projet de vie", "mdph", "aah", "pch", "cmi", "recours"},
       std::nullopt,
       {"exemples concrets", "fatigue", "douleur", "vie quotidienne", "travail", "aidant"},
       "Ombrivel peut repérer les zones trop générales et proposer des points à préciser sans inventer la situation."},
      {"mdph-recours", "Recours", "Recours MDPH / CDAPH", "Pas de Cerfa national unique", "MDPH / CDAPH",
       "Procédure à vérifier sur notification", "à vérifier",
       "Préparation d'un recours gracieux ou contentieux selon la notification reçue.",
       {"recours", "refus", "mdph", "cdaph", "aah refus", "pch refus"},
       std::nullopt,
       {"motifs de refus", "délai", "pièces nouvelles", "cohérence CMI/RQTH/AAH/PCH"},
       "Ombrivel aide à relire les motifs et à préparer les pièces à renforcer, sans affirmer que la décision est "
       "erronée."},
      {"recours-cpam", "Recours", "Recours CPAM / commission de recours amiable", "Courrier ou procédure à vérifier",
       "CPAM / CRA", "À vérifier sur notification", "à vérifier",
       "Préparation prudente d'une contestation CPAM : invalidité, indemnités journalières, refus ou demande de "
       "pièces.",
       {"recours", "cpam", "cra", "invalidite", "invalidité", "ij", "refus", "medecin conseil"},
       std::nullopt,
       {"motif exact", "date notification", "pièces nouvelles", "courriers précédents", "preuve d'envoi"},
       "Ombrivel peut structurer les pièces et la chronologie, sans affirmer qu'un recours aboutira."},
      {"recours-caf", "Recours", "Recours CAF / ressources", "Courrier ou procédure à vérifier", "CAF",
       "À vérifier sur notification", "à vérifier",
       "Aide à relire une notification CAF, une demande de justificatifs ou une contestation liée aux ressources.",
       {"recours", "caf", "ressources", "aah", "aeeh", "notification", "justificatifs"},
       std::nullopt,
       {"ressources", "période concernée", "notification", "justificatifs", "preuve dépôt"},
       "Ombrivel peut différencier décision MDPH et traitement CAF pour éviter les confusions d'organisme."},
      {"mdph-cmi", "Logement / Mobilité", "Carte Mobilité Inclusion", "Via Cerfa 15692*01", "MDPH",
       "Selon demande MDPH", "à vérifier",
       "Priorité, invalidité ou stationnement selon critères et retentissement fonctionnel.",
       {"cmi", "stationnement", "priorite", "priorité", "invalidite", "invalidité", "mobilite"},
       std::nullopt,
       {"distance de marche", "station debout", "périmètre", "besoin d'accompagnement"},
       "Ombrivel peut rapprocher les éléments de mobilité du certificat, du projet de vie et des décisions reçues."},
      {"pch-logement", "Logement / Mobilité", "PCH logement / adaptation du domicile", "Via dossier MDPH et devis",
       "MDPH / Département", "À vérifier selon département", "à vérifier",
       "Préparation des pièces liées à l'adaptation du logement, aux devis et aux contraintes d'autonomie.",
       {"pch", "logement", "adaptation domicile", "douche", "rampe", "accessibilite", "accessibilité", "mdph"},
       std::nullopt,
       {"devis", "photos", "ergothérapeute", "retentissement quotidien", "sécurité domicile"},
       "Ombrivel peut relier limitations fonctionnelles, logement, devis et pièces justificatives sans promettre une "
       "prise en charge."},
      {"pch-vehicule", "Logement / Mobilité", "PCH véhicule / adaptation conduite", "Via dossier MDPH et devis",
       "MDPH / Département", "À vérifier selon département", "à vérifier",
       "Préparation des justificatifs pour véhicule adapté, conduite impossible ou aménagement de transport.",
       {"pch", "vehicule", "véhicule", "conduite", "adaptation", "mobilite", "mobilité", "mdph"},
       std::nullopt,
       {"conduite manuelle", "devis adaptation", "permis", "mobilité", "justification fonctionnelle"},
       "Ombrivel peut signaler qu'une conduite manuelle impossible doit être documentée précisément avant toute "
       "demande ou recours."},
      {"cpam-ald", "CPAM / Invalidité", "ALD / protocole de soins", "Formulaire CPAM à vérifier", "CPAM / médecin",
       "À vérifier sur Ameli / CPAM", "à vérifier",
       "Demande de prise en charge au titre d'une affection longue durée selon situation médicale.",
       {"ald", "maladie chronique", "cpam", "ameli", "protocole de soins"},
       std::nullopt,
       {"pathologie", "traitements", "durée prévisible", "spécialistes"},
       "Ombrivel peut aider à lister les pièces et courriers liés à une maladie chronique, sans décision médicale."},
      {"cpam-invalidite", "CPAM / Invalidité", "Demande / suivi invalidité CPAM", "Formulaire CPAM à vérifier",
       "CPAM", "À vérifier sur Ameli / CPAM", "à vérifier",
       "Passage arrêt long, fin IJ, médecin conseil, pension d'invalidité et pièces justificatives.",
       {"invalidite", "invalidité", "pension", "cpam", "fin ij", "medecin conseil", "médecin conseil"},
       std::nullopt,
       {"date fin IJ", "catégorie", "capacité de travail", "pièces employeur"},
       "Ombrivel peut distinguer invalidité CPAM, MDPH, AAH et inaptitude pour éviter les confusions."},
      {"cpam-arret", "CPAM / Invalidité", "Arrêt maladie / prolongation", "Avis d'arrêt de travail à vérifier",
       "CPAM / employeur", "À vérifier selon procédure en vigueur", "à vérifier",
       "Suivi administratif des arrêts, prolongations, justificatifs et délais.",
       {"arret maladie", "arrêt maladie", "ij", "cpam", "employeur"},
       std::nullopt,
       {"dates", "prolongation", "envoi employeur", "contrôle CPAM"},
       "Ombrivel peut repérer les dates et échéances, mais ne remplace pas les consignes CPAM."},
      {"cpam-atmp", "CPAM / Invalidité", "Accident du travail / maladie professionnelle", "Formulaires CPAM à vérifier",
       "CPAM / employeur", "À vérifier sur Ameli / CPAM", "à vérifier",
       "Déclarations, certificats, décisions, consolidation et contestations.",
       {"accident travail", "maladie professionnelle", "atmp", "cpam", "consolidation"},
       std::nullopt,
       {"date accident", "certificat initial", "consolidation", "séquelles"},
       "Ombrivel peut classer les pièces et différencier AT/MP, invalidité et MDPH."},
      {"caf-aah", "CAF / Ressources", "AAH / ressources", "Demande via MDPH puis traitement CAF", "MDPH / CAF",
       "À vérifier selon décision et ressources", "à vérifier",
       "Allocation adulte handicapé : décision MDPH puis paiement soumis aux règles CAF.",
       {"aah", "caf", "ressources", "mdph", "rsdae"},
       std::nullopt,
       {"taux", "RSDAE", "ressources", "situation familiale"},
       "Ombrivel explique pourquoi une CMI/RQTH accordée ne donne pas automatiquement l'AAH."},
      {"caf-aeeh", "CAF / Ressources", "AEEH / compléments", "Demande via Cerfa 15692*01", "MDPH / CAF",
       "À vérifier selon dossier enfant", "à vérifier",
       "Allocation d'éducation de l'enfant handicapé et compléments éventuels.",
       {"aeeh", "enfant", "caf", "mdph", "aesh", "pps"},
       std::nullopt,
       {"besoins enfant", "frais", "temps parental", "scolarité"},
       "Ombrivel peut structurer les besoins scolaires, médicaux et familiaux sans remplacer l'équipe éducative."},
      {"autonomie-apa", "Dépendance / âge", "APA / perte d'autonomie", "Formulaire départemental à vérifier",
       "Département", "Variable selon département", "à vérifier",
       "Allocation personnalisée d'autonomie, évaluation GIR et plan d'aide.",
       {"apa", "autonomie", "personne agee", "personne âgée", "gir", "departement"},
       std::nullopt,
       {"aide quotidienne", "toilette", "repas", "déplacements", "aidant"},
       "Ombrivel peut préparer une synthèse de besoins avant l'évaluation, sans fixer un GIR."},
      {"retraite-inaptitude", "Retraite / Inaptitude", "Retraite pour inaptitude / retraite anticipée",
       "Formulaire caisse retraite à vérifier", "Carsat / retraite", "À vérifier selon caisse", "à vérifier",
       "Dossiers de fin de carrière, inaptitude, handicap ou invalidité vers retraite.",
       {"retraite", "inaptitude", "carsat", "handicap", "invalidite"},
       std::nullopt,
       {"âge", "trimestres", "invalidité", "médecin conseil", "inaptitude"},
       "Ombrivel peut relier invalidité CPAM, arrêt long, médecine du travail et retraite sans conclure à la place de "
       "la caisse."},
      {"travail-inaptitude", "Travail / Emploi", "Médecine du travail / inaptitude",
       "Procédure sans Cerfa national unique", "Médecine du travail / employeur", "À vérifier selon procédure",
       "à vérifier",
       "Avis d'aptitude, restrictions, inaptitude, reclassement et licenciement éventuel.",
       {"medecine du travail", "médecine du travail", "inaptitude", "emploi", "reclassement", "licenciement"},
       std::nullopt,
       {"restrictions", "poste", "reclassement", "courriers employeur"},
       "Ombrivel peut préparer une chronologie travail/santé pour rendez-vous ou accompagnement."},
      {"travail-rqth-capemploi", "Travail / Emploi", "RQTH / Cap Emploi", "RQTH via Cerfa 15692*01",
       "MDPH / Cap Emploi", "À vérifier selon dossier", "à vérifier",
       "Reconnaissance de travailleur handicapé, maintien dans l'emploi, accompagnement et aménagement.",
       {"rqth", "cap emploi", "emploi", "amenagement poste", "maintien emploi"},
       std::nullopt,
       {"limitations au poste", "aménagements", "fatigue", "transport", "restrictions médicales"},
       "Ombrivel peut rapprocher limitations fonctionnelles, décisions RQTH et maintien dans l'emploi."},
  };
  // The list is built on the first call and the same object is returned from then on, so
  // references to its entries stay valid until static objects are destroyed at exit. The language
  // lets several threads make the first call at once: one builds the list while the others wait.
  return kForms;
}

// Catalogue entries refer to these families by text alone. Each of the eight is used by at least
// one entry, and the family of each entry appears here. A change of spelling, even of one accent
// or of the blanks around a slash, has to be made in both lists, or an exact comparison no longer
// brings them together.
const std::vector<std::string>& cerfaFamilies() {
  // The order is set here and not taken from the catalogue: Recours comes last, while its three
  // forms stand right after the MDPH ones in the catalogue. Moving a form there leaves the order
  // of the families unchanged.
  static const std::vector<std::string> kFamilies = {
      "MDPH / Handicap",  "CPAM / Invalidité",     "CAF / Ressources", "Logement / Mobilité",
      "Dépendance / âge", "Retraite / Inaptitude", "Travail / Emploi", "Recours",
  };
  // Nothing compares this list with the catalogue when it is built: a family added only to a form
  // does not appear here, and one added only here has no form.
  return kFamilies;
}

// Apart from upper and lower case, the first six chips are the six keys of cerfaKeyExpansions, in
// the same order. The other seven, from certificat médical to véhicule, have no key there, so a
// lookup by chip must allow for finding no expansion.
const std::vector<std::string>& cerfaSearchChips() {
  // Chips keep their capitals and accents, as in MDPH and véhicule, whereas the catalogue's tags
  // are in lower case, so matching one against the other has to set case aside. The word aidant is
  // in no tag: it stands among the difficult fields of mdph-projet-vie and autonomie-apa, and a
  // search limited to tags would miss both.
  static const std::vector<std::string> kChips = {
      "MDPH", "CAF", "CPAM", "retraite", "recours", "aidant", "certificat médical", "AAH", "PCH", "invalidité",
      "ALD", "logement", "véhicule",
  };
  // The caller gets the shared list itself; to sort or filter the chips it must make a copy first.
  return kChips;
}

// Each key is repeated as the first of its own words, so searching the listed words alone still
// looks for the key itself. A word may stand under two keys, such as aah under mdph and caf, or
// aeeh under caf and aidant, so the results of two keys can overlap.
const std::vector<CerfaKeyExpansion>& cerfaKeyExpansions() {
  // Keys and words are in lower case without accents, as in invalidite, arret and decision, so
  // they only meet text brought to the same form. Compared as it stands, arret is not found in the
  // tag "arrêt maladie", only in its twin "arret maladie".
  static const std::vector<CerfaKeyExpansion> kExpansions = {
      {"mdph", {"mdph", "handicap", "aah", "pch", "cmi", "rqth", "certificat"}},
      {"caf", {"caf", "aah", "aeeh", "ressources"}},
      {"cpam", {"cpam", "ald", "invalidite", "pension", "arret", "accident", "maladie"}},
      {"retraite", {"retraite", "inaptitude", "carsat", "autonomie"}},
      {"recours", {"recours", "refus", "decision", "cdaph"}},
      {"aidant", {"aidant", "aeeh", "apa", "aide humaine"}},
  };
  // Apart from the key itself, no listed word is the key of another row, so expanding the words a
  // second time adds nothing. A new word that is also a key would change that.
  return kExpansions;
}

}  // namespace ombrivel
