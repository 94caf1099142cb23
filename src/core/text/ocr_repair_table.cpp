/*
 * Holds the data behind OCR repair, accent restoration and excerpt choice: three tables of pattern
 * and replacement, then four plain word lists. Each function builds its vector on the first call
 * and hands out that same constant vector afterwards, so callers can keep references, views and
 * row numbers into it. The form of an entry depends on its reader: repair rows are regular
 * expressions, accent rows are literal words or lookup keys, and the lists are substrings to find.
 * Where rows run as passes over a text, each reads what the rows above it left, so their order
 * matters.
 */
#include "core/text/ocr_repair_table.h"

namespace ombrivel {

// Order carries meaning, because a row may need the output of an earlier one. "rnedecin" first
// becomes "medecin" by the prefix row for "rnedec", and only then "médecin"; with the two swapped
// it would stay "medecin". In the same way "piece à vérifier" is matched after "a verifier" has
// received its accents. repairOcrText also pairs compiled rows and required literals by row
// number, so both must be built from this one table in this order.
const std::vector<TextRepairRow>& ocrRepairRows() {
  // Patterns are compiled as written, global and caseless, while a replacement is inserted exactly
  // as spelled: "Delai" becomes "délai" and loses its capital. \s* also accepts no blank at all,
  // so "caf" becomes "CAF" just as "C A F" does, and \s covers line breaks and no-break spaces. \b
  // knows ASCII letters only, so an accented letter counts as a boundary: the row for "precis"
  // also turns "precisé" into "précisé".
  static const std::vector<TextRepairRow> kRows = {
      // Letter-spaced acronyms.
      {R"(\bM\s*D\s*P\s*H\b)", "MDPH"},
      {R"(\bC\s*D\s*A\s*P\s*H\b)", "CDAPH"},
      {R"(\bA\s*A\s*H\b)", "AAH"},
      {R"(\bP\s*C\s*H\b)", "PCH"},
      {R"(\bC\s*M\s*I\b)", "CMI"},
      {R"(\bR\s*Q\s*T\s*H\b)", "RQTH"},
      {R"(\bC\s*P\s*A\s*M\b)", "CPAM"},
      {R"(\bC\s*A\s*F\b)", "CAF"},
      // Administrative vocabulary.
      {R"(\bmaison\s+d[ée]partementale\b)", "maison départementale"},
      {R"(\bdepartementale\b)", "départementale"},
      {R"(\bpersonnes\s+handicapees\b)", "personnes handicapées"},
      {R"(\bhandicapees\b)", "handicapées"},
      {R"(\bcornrnission\b)", "commission"},
      {R"(\bautonornie\b)", "autonomie"},
      {R"(\bdro1ts\b)", "droits"},
      {R"(\bderriande\b)", "demande"},
      {R"(\bdernande\b)", "demande"},
      {R"(\bdemande\s+de\s+pieces\b)", "demande de pièces"},
      {R"(\ba\s+decide\b)", "a décidé"},
      {R"(\bdecide\b)", "décide"},
      {R"(\bdelai\b)", "délai"},
      {R"(\brnois\b)", "mois"},
      {R"(\brnotifs?\b)", "motifs"},
      {R"(\bnotiflcation\b)", "notification"},
      {R"(\bnotificati0n\b)", "notification"},
      {R"(\brnarch\s*e\b)", "marche"},
      // Prefixes: no boundary after them, they repair the start of longer words.
      {R"(\brnarch)", "march"},
      {R"(\brnedec)", "medec"},
      {R"(\brnot)", "mot"},
      {R"(\brnain)", "main"},
      {R"(\brnobil)", "mobil"},
      {R"(\bmotif\s*:\s*)", "motif : "},
      // Medical vocabulary.
      {R"(\bneur0pathie\b)", "neuropathie"},
      {R"(\bax0nale\b)", "axonale"},
      {R"(\bsensitivo[\s-]*motrice\b)", "sensitivo-motrice"},
      {R"(\bsevere\b)", "sévère"},
      {R"(\bneuropathie\s+axonale\s+sensitivo-motrice\s+sévère\b)", "neuropathie axonale sensitivo-motrice sévère"},
      {R"(\belectrornyograrnrne\b)", "électromyogramme"},
      {R"(\belectromyogramme\b)", "électromyogramme"},
      {R"(\belectroneuromyogramme\b)", "électroneuromyogramme"},
      {R"(\bneurogene\b)", "neurogène"},
      {R"(\bperipherique\b)", "périphérique"},
      {R"(\bareflexie\b)", "aréflexie"},
      {R"(\bappallesthesie\b)", "appallesthésie"},
      {R"(\bpallesthesie\b)", "pallesthésie"},
      {R"(\bhypoesthesie\b)", "hypoesthésie"},
      {R"(\bamplitudes?\s+effondrees?\b)", "amplitudes effondrées"},
      {R"(\bmedullaire\b)", "médullaire"},
      {R"(\bneur0ntin\b)", "Neurontin"},
      {R"(\blyr1ca\b)", "Lyrica"},
      {R"(\bbrulure\b)", "brûlure"},
      {R"(\bbrulures\b)", "brûlures"},
      {R"(\bdecharges\s+electriques\b)", "décharges électriques"},
      {R"(\bdemangeaisons\b)", "démangeaisons"},
      {R"(\begal\s+ou\s+superieur\b)", "égal ou supérieur"},
      // Decision and dossier vocabulary.
      {R"(\breiet\b)", "rejet"},
      {R"(\brej3t\b)", "rejet"},
      {R"(\brnedical\b)", "médical"},
      {R"(\bmedical\b)", "médical"},
      {R"(\bprecis\b)", "précis"},
      {R"(\brecent\b)", "récent"},
      {R"(\bcomplete\b)", "complet"},
      {R"(\baccompagnees\b)", "accompagnées"},
      {R"(\ba\s+verifier\b)", "à vérifier"},
      {R"(\ba\s+relire\b)", "à relire"},
      {R"(\bobjective\b)", "objectivé"},
      {R"(\bobjectlve\b)", "objectivé"},
      {R"(\bobjectlvee\b)", "objectivée"},
      {R"(\bobiective\b)", "objectivé"},
      {R"(\bobiectivee\b)", "objectivée"},
      {R"(\bcornplementaires\b)", "complémentaires"},
      {R"(\bcornplementaire\b)", "complémentaire"},
      {R"(\bcornplement)", "complément"},
      {R"(\bretent1ssernent\b)", "retentissement"},
      {R"(\bretent1ssement\b)", "retentissement"},
      {R"(\bretentissernent\b)", "retentissement"},
      {R"(\binsuffisarnrnent\b)", "insuffisamment"},
      {R"(\binsuffisarnment\b)", "insuffisamment"},
      {R"(\bjustificatils\b)", "justificatifs"},
      {R"(\bdernarche\b)", "démarche"},
      {R"(\bdernarches\b)", "démarches"},
      {R"(\brec0urs\b)", "recours"},
      {R"(\bmobilite\b)", "mobilité"},
      {R"(\bstationnernent\b)", "stationnement"},
      {R"(\bvehicule\b)", "véhicule"},
      {R"(\binvalidite\b)", "invalidité"},
      {R"(\bcategorie\b)", "catégorie"},
      {R"(\bmedecin\b)", "médecin"},
      {R"(\barret\b)", "arrêt"},
      {R"(\bsecurite sociale\b)", "sécurité sociale"},
      {R"(\ballocation adulte handicape\b)", "allocation adulte handicapé"},
      {R"(\ba\s+fournir\b)", "à fournir"},
      {R"(\bpiece\s+à\s+vérifier\b)", "pièce à vérifier"},
      {R"(\bpieces\b)", "pièces"},
      // Punctuation: no blank before, one blank after, single blanks.
      {R"(\s+([,.;:!?]))", "$1"},
      {R"(([,.;:!?])([^\s]))", "$1 $2"},
      // Runs of white space to one blank: a lone blank is left alone (matching each of a
      // letter's thousands of blanks to put it back cost more than all the other rows).
      {R"(\s{2,}|(?! )\s)", " "},
  };
  // The last three rows hold no required literal, so they run on every text, and a change they
  // make triggers no new literal search. Keep them last, and in this order: "delai  :30" has
  // become "délai  :30" by then, loses its blanks to give "délai:30", then gains one to give
  // "délai: 30". They also turn the "motif : " made higher up into "motif: ", which is why
  // repairOcrText puts that blank back after the loop. The final row turns a single tab or line
  // break into an ordinary blank.
  return kRows;
}

// These are literal texts, not expressions: compileRows escapes each one and puts \b on both
// sides. "medical" therefore leaves "medicale" alone, and each inflected form needs its own row.
// restoreAccents makes one caseless pass over the whole text per row, so the cost grows with the
// table, and "Decision" comes out as "décision" in lower case.
const std::vector<TextRepairRow>& accentRestorationRows() {
  // A phrase has to come before any row for one of its own words. If "verifier" were a row above
  // "a verifier", the text would already read "a vérifier" and the phrase would no longer match,
  // leaving the "a" without its accent. The row whose two sides are equal adds no accent; it still
  // lowers the capitals of what it matches.
  static const std::vector<TextRepairRow> kRows = {
      {"delais", "délais"},
      {"pieces", "pièces"},
      {"repondre", "répondre"},
      {"reponse", "réponse"},
      {"depot", "dépôt"},
      {"evaluation", "évaluation"},
      {"decision", "décision"},
      {"identifie", "identifié"},
      {"colere", "colère"},
      {"realite", "réalité"},
      {"quotidienne", "quotidienne"},
      {"precises", "précises"},
      {"renforce", "renforcé"},
      {"a verifier", "à vérifier"},
      {"a confirmer", "à confirmer"},
      {"a preciser", "à préciser"},
      {"accompagnees", "accompagnées"},
      {"accompagnee", "accompagnée"},
      {"difficulte", "difficulté"},
      {"menage", "ménage"},
      {"deplacement", "déplacement"},
      {"recuperation", "récupération"},
      {"apres", "après"},
      {"limitee", "limitée"},
      {"medical", "médical"},
      {"medecin", "médecin"},
      {"reel", "réel"},
      {"reduites", "réduites"},
  };
  return kRows;
}

// Single words only, so a lookup per word replaces a regex pass per row. Listed from
// the words of the pack texts shown to the person that a French word list writes with
// accents; a word that is also a French word unaccented ("aide", "notes", "ou") stays
// out unless the texts only ever mean the accented one ("concernes", "identifies").
const std::vector<TextRepairRow>& accentWordRows() {
  // Keys must be lower-case ASCII letters only. restoreAccentsKeepingCase lowers each word before
  // the lookup and skips the lookup for a word holding a digit, an underscore or an accented
  // letter, so a key with one of those, a blank or a hyphen would never be found. If a key is
  // listed twice, the first row wins, because the map is filled with emplace. The map's keys and
  // values are views into these strings, so the table must outlive it and stay unchanged.
  static const std::vector<TextRepairRow> kRows = {
      {"abandonnees", "abandonnées"}, {"acces", "accès"}, {"accessibilite", "accessibilité"},
      {"accompagnee", "accompagnée"}, {"accompagnees", "accompagnées"}, {"accordee", "accordée"},
      {"accordees", "accordées"}, {"activite", "activité"}, {"activites", "activités"}, {"adaptes", "adaptés"},
      {"age", "âge"}, {"agee", "âgée"}, {"agees", "âgées"}, {"aidee", "aidée"}, {"alleger", "alléger"},
      {"amenagement", "aménagement"}, {"amenagements", "aménagements"}, {"amenager", "aménager"},
      {"anciennete", "ancienneté"}, {"annee", "année"}, {"annoncee", "annoncée"}, {"anticipee", "anticipée"},
      {"apportee", "apportée"}, {"apportees", "apportées"}, {"apres", "après"}, {"arret", "arrêt"},
      {"arretent", "arrêtent"}, {"arrets", "arrêts"}, {"arrivee", "arrivée"}, {"assures", "assurés"},
      {"aupres", "auprès"}, {"carriere", "carrière"}, {"categorie", "catégorie"}, {"categories", "catégories"},
      {"chomage", "chômage"}, {"citees", "citées"}, {"cochees", "cochées"}, {"coherence", "cohérence"},
      {"coherent", "cohérent"}, {"coherentes", "cohérentes"}, {"coherents", "cohérents"}, {"colere", "colère"},
      {"comparees", "comparées"}, {"competent", "compétent"}, {"competents", "compétents"},
      {"complement", "complément"}, {"complementaire", "complémentaire"}, {"complementaires", "complémentaires"},
      {"complements", "compléments"}, {"completent", "complètent"}, {"completer", "compléter"},
      {"completude", "complétude"}, {"concernee", "concernée"}, {"concernes", "concernés"},
      {"concretes", "concrètes"}, {"confidentialite", "confidentialité"}, {"confirmes", "confirmés"},
      {"conge", "congé"}, {"connaitre", "connaître"}, {"conservee", "conservée"}, {"contactes", "contactés"},
      {"controles", "contrôles"}, {"coordonnees", "coordonnées"}, {"criteres", "critères"},
      {"culpabilite", "culpabilité"}, {"debut", "début"}, {"decision", "décision"},
      {"decisions", "décisions"}, {"declaration", "déclaration"}, {"declarations", "déclarations"},
      {"declarees", "déclarées"}, {"declarer", "déclarer"}, {"decouvrent", "découvrent"}, {"decrire", "décrire"},
      {"decrit", "décrit"}, {"decrite", "décrite"}, {"decrites", "décrites"}, {"decrits", "décrits"},
      {"decrivant", "décrivant"}, {"decrive", "décrive"}, {"dedie", "dédié"}, {"defavorable", "défavorable"},
      {"definitif", "définitif"}, {"definitive", "définitive"}, {"deformation", "déformation"}, {"deja", "déjà"},
      {"delai", "délai"}, {"delais", "délais"}, {"demandee", "demandée"}, {"demandees", "demandées"},
      {"demarche", "démarche"}, {"demarches", "démarches"}, {"depart", "départ"}, {"departement", "département"},
      {"depend", "dépend"}, {"dependent", "dépendent"}, {"deplacement", "déplacement"},
      {"deplacements", "déplacements"}, {"deposant", "déposant"}, {"deposer", "déposer"}, {"depot", "dépôt"},
      {"destinees", "destinées"}, {"detailler", "détailler"}, {"detailles", "détaillés"}, {"detenus", "détenus"},
      {"detresse", "détresse"}, {"difference", "différence"}, {"differences", "différences"},
      {"differentes", "différentes"}, {"difficulte", "difficulté"}, {"difficultes", "difficultés"},
      {"distinguees", "distinguées"}, {"distingues", "distingués"}, {"documente", "documenté"},
      {"donnees", "données"}, {"duree", "durée"}, {"echanges", "échanges"}, {"eclairer", "éclairer"},
      {"ecole", "école"}, {"ecrire", "écrire"}, {"ecrit", "écrit"}, {"ecriture", "écriture"},
      {"ecrivent", "écrivent"}, {"education", "éducation"}, {"element", "élément"}, {"elements", "éléments"},
      {"emotion", "émotion"}, {"entraine", "entraîne"}, {"entree", "entrée"}, {"envisagee", "envisagée"},
      {"envoye", "envoyé"}, {"envoyees", "envoyées"}, {"epuisement", "épuisement"}, {"erronee", "erronée"},
      {"essayes", "essayés"}, {"etablissement", "établissement"}, {"etape", "étape"}, {"etapes", "étapes"},
      {"etat", "état"}, {"etats", "états"}, {"ete", "été"}, {"etre", "être"}, {"etudier", "étudier"},
      {"evaluation", "évaluation"}, {"evaluations", "évaluations"}, {"evenements", "événements"},
      {"eventuel", "éventuel"}, {"evidence", "évidence"}, {"evitees", "évitées"}, {"evolution", "évolution"},
      {"exagerer", "exagérer"}, {"exprimes", "exprimés"}, {"exterieure", "extérieure"}, {"facon", "façon"},
      {"fiscalite", "fiscalité"}, {"formulee", "formulée"}, {"formulees", "formulées"}, {"formules", "formulés"},
      {"frequence", "fréquence"}, {"gardee", "gardée"}, {"gardees", "gardées"}, {"generale", "générale"},
      {"handicape", "handicapé"}, {"handicapee", "handicapée"}, {"handicapes", "handicapés"}, {"idee", "idée"},
      {"identifie", "identifié"}, {"identifiee", "identifiée"}, {"identifiees", "identifiées"},
      {"identifies", "identifiés"}, {"identite", "identité"}, {"illustrees", "illustrées"},
      {"illustres", "illustrés"}, {"immediat", "immédiat"}, {"impossibilite", "impossibilité"}, {"impot", "impôt"},
      {"impots", "impôts"}, {"inadapte", "inadapté"}, {"incoherence", "incohérence"}, {"indemnites", "indemnités"},
      {"independants", "indépendants"}, {"integrer", "intégrer"}, {"intensite", "intensité"},
      {"interpreter", "interpréter"}, {"invalidite", "invalidité"}, {"journalieres", "journalières"},
      {"journee", "journée"}, {"journees", "journées"}, {"liees", "liées"}, {"lies", "liés"}, {"limitee", "limitée"},
      {"limitees", "limitées"}, {"lisibilite", "lisibilité"}, {"listees", "listées"}, {"medecin", "médecin"},
      {"medecine", "médecine"}, {"medecins", "médecins"}, {"medical", "médical"}, {"medicale", "médicale"},
      {"medicales", "médicales"}, {"medicaux", "médicaux"}, {"melanger", "mélanger"}, {"meme", "même"},
      {"memes", "mêmes"}, {"menage", "ménage"}, {"menagere", "ménagère"}, {"mentionnee", "mentionnée"},
      {"mentionnes", "mentionnés"}, {"methode", "méthode"}, {"mobilite", "mobilité"}, {"necessaire", "nécessaire"},
      {"notee", "notée"}, {"notees", "notées"}, {"notifie", "notifié"}, {"numeriques", "numériques"},
      {"obeissent", "obéissent"}, {"percu", "perçu"}, {"perimetre", "périmètre"}, {"periodes", "périodes"},
      {"personnalise", "personnalisé"}, {"pese", "pèse"}, {"piece", "pièce"}, {"pieces", "pièces"},
      {"posee", "posée"}, {"precedente", "précédente"}, {"precedentes", "précédentes"}, {"precis", "précis"},
      {"precisant", "précisant"}, {"preciser", "préciser"}, {"precises", "précises"}, {"precision", "précision"},
      {"predire", "prédire"}, {"premiere", "première"}, {"premieres", "premières"}, {"preparant", "préparant"},
      {"preparation", "préparation"}, {"preparee", "préparée"}, {"preparees", "préparées"}, {"preparer", "préparer"},
      {"presentees", "présentées"}, {"presenter", "présenter"}, {"prevenir", "prévenir"},
      {"prevoyance", "prévoyance"}, {"prevu", "prévu"}, {"prevue", "prévue"}, {"prevues", "prévues"},
      {"priorite", "priorité"}, {"priorites", "priorités"}, {"problematiques", "problématiques"},
      {"probleme", "problème"}, {"proprietaire", "propriétaire"}, {"realite", "réalité"}, {"recent", "récent"},
      {"recentes", "récentes"}, {"recents", "récents"}, {"reception", "réception"}, {"recit", "récit"},
      {"recoivent", "reçoivent"}, {"reconnait", "reconnaît"}, {"reconnaitre", "reconnaître"},
      {"reconstitue", "reconstitué"}, {"recopies", "recopiés"}, {"recu", "reçu"}, {"recuperation", "récupération"},
      {"redige", "rédigé"}, {"rediger", "rédiger"}, {"reduction", "réduction"}, {"reduite", "réduite"},
      {"reduites", "réduites"}, {"reel", "réel"}, {"reellement", "réellement"}, {"reelles", "réelles"},
      {"reels", "réels"}, {"reference", "référence"}, {"references", "références"}, {"referent", "référent"},
      {"refleter", "refléter"}, {"refusee", "refusée"}, {"refusees", "refusées"}, {"regles", "règles"},
      {"regroupes", "regroupés"}, {"releve", "relevé"}, {"relies", "reliés"}, {"renforce", "renforcé"},
      {"rentree", "rentrée"}, {"reperees", "repérées"}, {"reperer", "repérer"}, {"reperes", "repères"},
      {"repit", "répit"}, {"repondre", "répondre"}, {"reponse", "réponse"}, {"resultat", "résultat"},
      {"resultats", "résultats"}, {"resumes", "résumés"}, {"reunir", "réunir"}, {"reunis", "réunis"},
      {"role", "rôle"}, {"salaries", "salariés"}, {"sante", "santé"}, {"scolarite", "scolarité"},
      {"securite", "sécurité"}, {"separees", "séparées"}, {"specialisee", "spécialisée"},
      {"specialiste", "spécialiste"}, {"specialistes", "spécialistes"}, {"specifiques", "spécifiques"},
      {"surcout", "surcoût"}, {"taches", "tâches"}, {"temoignage", "témoignage"}, {"tres", "très"},
      {"utilisees", "utilisées"}, {"utilite", "utilité"}, {"validite", "validité"}, {"vehicule", "véhicule"},
      {"verifiee", "vérifiée"}, {"verifiees", "vérifiées"}, {"verifier", "vérifier"}, {"verifies", "vérifiés"},
  };
  // Order does not matter here, since each word is looked up once and its replacement is not read
  // again. Apostrophes and hyphens end a word, so "l'etat" becomes "l'état". Only the first
  // letter's case survives: "Etat" and "ETAT" both give "État". A replacement starting with an
  // accented letter needs that letter in upperFirst's list, or its capital is lost.
  return kRows;
}

// looksOcrDamaged looks for these in the lower-cased text, so an entry with a capital could not
// match. They are found anywhere, even inside a word: "rnarch" also catches "rnarche" and
// "dernarche", and "cornplement" catches its longer forms. One hit settles the answer, so a new
// entry should be a letter sequence that correct French does not contain.
const std::vector<std::string>& ocrDamageMarkers() {
  static const std::vector<std::string> kWords = {
      "rnarch",        "rnedec",        "rnedical",         "rnain",        "rnot",
      "rnobil",        "retentissernent", "retent1ssernent", "insuffisarnment", "insuffisarnrnent",
      "cornplement",   "neur0pathie",   "ax0nale",          "electrornyograrnrne", "neur0ntin",
      "lyr1ca",        "cornrnission",  "autonornie",       "dernande",     "derriande",
      "dernarche",     "rnois",         "notiflcation",     "notificati0n", "dro1ts",
      "objectlve",     "obiective"};
  return kWords;
}

// Searched in the output of foldText, and only when neither the letter-spacing test nor the
// markers above have matched. An entry must already be spelled as foldText would leave it, or it
// can never be found. These too match inside longer words.
const std::vector<std::string>& ocrDamageFoldedMarkers() {
  static const std::vector<std::string> kWords = {"reiet", "rej3t", "rec0urs", "justificatils"};
  return kWords;
}

// Entry numbers matter to excerptWords, which numbers these 33 words from 0, the 4 fallback words
// from 33 and the headers from 37. It takes those offsets from the list sizes, so a list may grow,
// but selectOcrExcerpt must walk each list in the order used to build the groups.
const std::vector<std::string>& ocrExcerptAnchors() {
  // The earliest place in the text wins, whatever the order here. In "notification de reiet" the
  // phrase starts 16 characters before "reiet", so listing both anchors the excerpt at the start
  // of the phrase. Entries are lower case with single blanks, because the text is lower-cased and
  // its white space collapsed before the search; a phrase broken across two lines is thus still
  // found.
  static const std::vector<std::string> kWords = {
      "c p a m",        "c a f",           "cornrnission",          "autonornie",       "dernande",
      "derriande",      "delai",           "rnois",                 "retentissernent",  "insuffisarnment",
      "notification de reiet", "reiet",    "cornplement",           "rnedical",         "rnarch",
      "justificatils",  "invalidite",      "electrornyograrnrne",   "neur0pathie",      "ax0nale",
      "electroneuromyogramme", "electromyogramme", "areflexie",     "appallesthesie",   "hypoesthesie",
      "brulure",        "decharges electriques", "neuropathie",     "pension",          "medecin conseil",
      "allocation adulte", "ressources",   "suspension"};
  return kWords;
}

// Consulted only if none of the main anchors occurs, so an ordinary "refus" never displaces a
// mis-read word further on. Lower-casing keeps accents, hence both spellings of "pièces". As
// substrings they also match longer words such as "refusée".
const std::vector<std::string>& ocrExcerptFallbackAnchors() {
  static const std::vector<std::string> kWords = {"refus", "rejet", "pièces", "pieces"};
  return kWords;
}

// For each header, selectOcrExcerpt takes the last occurrence starting at or before the anchor,
// drops it if it lies more than 240 UTF-16 units back, and starts at the earliest one left. With
// the anchor at 500, "mdph" at 300 and "notification" at 480, the excerpt starts at 300; with
// "mdph" at 200 it starts at 480. With no header in reach it starts 160 units before the anchor,
// here 340, or at 0 when the anchor is nearer the beginning.
const std::vector<std::string>& ocrExcerptHeaders() {
  // Spaced and joined spellings are both listed because the excerpt is cut from the unrepaired
  // text. "c p a m" and "c a f" are anchors as well, and "notification" begins one: such an anchor
  // is its own header at distance 0, so the 160-unit lead is not applied.
  static const std::vector<std::string> kWords = {"m d p h", "mdph", "c p a m", "cpam", "c a f", "caf", "notification"};
  return kWords;
}

// Unlike the anchors, these are compared with the excerpt in its original case, so capitals and
// accents must match exactly, and each heading is listed with and without accents. They are tried
// in list order, and the first one whose first occurrence lies past unit 90 sets the cut. A
// heading at 90 or before is passed over, which keeps the excerpt from shrinking to a few words.
const std::vector<std::string>& ocrExcerptCutMarkers() {
  // White space is collapsed before the search, so each blank here must be a single one. The
  // leading blank keeps a heading from matching in the middle of a word; the cut falls before it,
  // and trimJs removes any blank left at the end.
  static const std::vector<std::string> kWords = {
      " - Transport / véhicule", " - Transport / vehicule",    " - Pièces / points",
      " - Pieces / points",      " - Aide humaine / entourage", " Résumé d'import mobile",
      " Resume d'import mobile", " Données reçues",             " Donnees recues"};
  return kWords;
}

}  // namespace ombrivel
