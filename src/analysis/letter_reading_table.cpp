/*
 * Supplies the read-only words and French sentences from which an explanation is put together. A
 * document's words are matched against the flag lists to settle its kind, kindText then gives that
 * kind's sentences, and refusalMotive holds changes laid over the refusal's. The key-signal and
 * domain tables work on found words in the same way, and a domain name then links domainTable,
 * domainPickOrder and synthesisFor. Except for synthesisFor, which returns a new string, the
 * accessors build their table on the first call, keep it for the whole run and hand out a const
 * reference to it.
 */
#include "analysis/letter_reading_table.h"

namespace ombrivel::letter_reading {

// The lists overlap: "aah" is in both mdphContext and cafText, and "refus" in both refusal and
// decisionName. One word can therefore raise several flags, and the order of the kind rules
// settles which one counts. Entries match as substrings, so a stem such as "ressource" also finds
// "ressources", and a very short new entry would be found inside longer words.
const FlagWords& flagWords() {
  // Designated initialisers must follow the member order of FlagWords, so a new list goes at the
  // same place in both. A member left out here still compiles and is simply an empty list.
  static const FlagWords kWords{
      .mdphContext = {"mdph", "cdaph", "aah", "pch", "cmi", "rqth"},
      .refusal = {"refus", "rejete", "rejet", "defavorable", "non accorde"},
      .pieces = {"piece", "justificatif", "complement", "relance", "document demande"},
      .certificateName = {"certificat", "cerfa", "medecin", "medical"},
      .medicalReport = {"compte rendu", "bilan", "examen", "emg", "electromyogramme", "electroneuromyogramme",
                        "irm", "scanner", "imagerie", "neurologie", "rhumatologie", "medecine interne",
                        "laboratoire", "analyse"},
      .painQuestionnaire = {"dn4", "questionnaire douleur", "douleur neuropathique", "douleurs neuropathiques",
                            "brulure", "decharges electriques", "fourmillements", "picotements",
                            "engourdissements"},
      .recourse = {"recours", "rapo", "commission de recours amiable", "cra", "tribunal", "contentieux", "delai",
                   "deux mois", "2 mois", "contestation"},
      .decisionName = {"notification", "decision", "refus", "rejet", "recours", "cdaph"},
      .dictationName = {"dictee", "message utilisateur", "note utilisateur"},
      .cpamName = {"cpam", "ameli", "assurance maladie", "medecin conseil"},
      .cafName = {"caf"},
      .cpamText = {"cpam", "ameli", "assurance maladie", "invalidite", "pension invalidite",
                   "pension d'invalidite", "medecin conseil", "ald", "arret"},
      .cafText = {"caf", "aah", "allocation adulte handicape", "ressource", "allocation", "apl", "rsa",
                  "prime d'activite"},
  };
  return kWords;
}

namespace {

// Builds one entry for each LetterKind. An entry is found by its kind, so the order is free except
// for the last one, on which kindText falls back. Fields left out (warningWords, why, additions)
// are empty. The sentences are more than display text: explanationDomain reads an explanation's
// own texts, so naming or no longer naming an organisation or a keyword of domainTable in them can
// move the explanation to another domain, and with it change the synthesis and the selection.
std::vector<KindText> buildKindTexts() {
  std::vector<KindText> k;
  // The level is urgent from the start and warningWords stays empty, because a match there means
  // "warning", which ranks below urgent. When refusalMotive applies, its two lines follow the two
  // of `why` here, and its action goes in before the last of the four, making it the fourth of
  // five. The advice about an appeal must therefore stay last in this list. The additions are
  // independent of each other: a text with "toilette" and "transport" gets both sentences.
  k.push_back({
      .kind = LetterKind::kRefusal,
      .title = "Explique-moi ce courrier",
      .level = LetterLevel::urgent,
      .why = {"Mot-clé détecté : refus, rejet ou décision défavorable.",
              "Contexte détecté : MDPH, CDAPH, AAH, PCH, CMI ou RQTH."},
      .additions = {{{"aide humaine", "actes essentiels", "toilette", "habillage", "repas"},
                     "Le document évoque possiblement des actes du quotidien ou l'aide humaine."},
                    {{"marche", "deplacement", "transport", "vehicule"},
                     "Le document contient des éléments liés aux déplacements ou à la mobilité."}},
      .simpleMeaning = "Ce document semble être une décision ou un courrier de refus à relire. Il faut retrouver le "
                       "motif exact, la date de notification et les pièces qui ont servi à la décision.",
      .actions = {"Vérifier le motif écrit dans la notification officielle.",
                  "Comparer ce motif avec le certificat médical, le projet de vie et les preuves du quotidien.",
                  "Ajouter des exemples concrets si la mobilité, l'aide humaine, la douleur, la fatigue ou les "
                  "sorties sont mal documentées.",
                  "Étudier un recours seulement après relecture des délais et du motif officiel."},
      .guardrail = "Ombrivel explique le courrier en langage simple. Il ne conclut pas à une erreur administrative "
                   "et ne promet aucun droit.",
  });
  // With neither warning words nor additions, this entry gives the same level and the same two
  // reasons whatever the letter says. That is why the second reason is worded as a possibility: no
  // date or consequence has been looked for at this point.
  k.push_back({
      .kind = LetterKind::kPiecesRequest,
      .title = "Demande de pièces à comprendre",
      .level = LetterLevel::warning,
      .why = {"Mot-clé détecté : pièce, justificatif, relance, complément ou document demandé.",
              "Le courrier peut contenir une date ou une conséquence à vérifier."},
      .simpleMeaning = "Ce courrier semble demander un document, un justificatif ou une réponse. Il faut identifier "
                       "précisément la pièce attendue avant d'envoyer des données sensibles.",
      .actions = {"Lister exactement les pièces demandées.", "Vérifier si certaines pièces ont déjà été envoyées.",
                  "Garder une preuve d'envoi si une réponse est transmise.",
                  "Ne pas envoyer plus de documents médicaux que nécessaire."},
      .guardrail = "Ombrivel aide à préparer la réponse, mais l'organisme reste seul compétent pour dire si la pièce "
                   "convient.",
  });
  // Each addition contributes its sentence once, however many of its words are found. A text with
  // "délai de deux mois" meets two words of the first group and gets one sentence; if it also
  // names the CDAPH, the second group adds another, which makes three reasons with the base line.
  k.push_back({
      .kind = LetterKind::kAppealDeadline,
      .title = "Recours ou délai à vérifier",
      .level = LetterLevel::urgent,
      .why = {"Mot-clé détecté : recours, contestation, délai, RAPO, CRA ou tribunal."},
      .additions = {{{"date", "delai", "deux mois", "2 mois"},
                     "Le courrier peut contenir une date ou un délai à ne pas laisser passer."},
                    {{"mdph", "cdaph", "aah", "pch", "cmi"},
                     "Le contexte semble lié à une décision MDPH/CDAPH ou à une aide handicap."},
                    {{"cpam", "assurance maladie", "cra", "commission de recours amiable"},
                     "Le contexte peut concerner un recours CPAM ou une commission de recours amiable."}},
      .simpleMeaning = "Ce document semble mentionner une possibilité de recours, une contestation ou un délai. Il "
                       "faut retrouver la date de notification, l'organisme concerné et les pièces utiles avant "
                       "d'agir.",
      .actions = {"Repérer la date de notification et la date limite éventuelle.",
                  "Identifier l'organisme : MDPH/CDAPH, CPAM, CAF, retraite ou autre.",
                  "Lister les motifs exacts de la décision et les pièces nouvelles possibles.",
                  "Demander confirmation à un professionnel si le délai ou la procédure n'est pas clair."},
      .guardrail = "Ombrivel aide à préparer la lecture d'un recours, mais ne garantit ni recevabilité ni résultat.",
  });
  // The level starts at info and becomes warning when one of warningWords is in the full text. A
  // letter asking for a "justificatif" about an "invalidité" stays at info and gets three reasons:
  // the base line, the first addition and the third. The same letter with "date limite" keeps
  // those reasons and moves up to warning.
  k.push_back({
      .kind = LetterKind::kCpamLetter,
      .title = "Courrier CPAM à relire",
      .level = LetterLevel::info,
      .warningWords = {"refus", "rejet", "suspension", "date limite", "recours"},
      .why = {"Contexte détecté : CPAM, Assurance maladie, invalidité, ALD, arrêt ou médecin conseil."},
      .additions = {{{"invalidite", "pension", "categorie"},
                     "Le courrier semble évoquer une pension d'invalidité, une catégorie ou une décision liée à la "
                     "capacité de travail."},
                    {{"medecin conseil", "convocation", "avis medical"},
                     "Un médecin conseil, une convocation ou un avis médical peut être concerné."},
                    {{"piece", "justificatif", "complement"},
                     "Le courrier peut demander des pièces ou justificatifs à vérifier."}},
      .simpleMeaning = "Ce document semble concerner l'Assurance maladie ou un parcours d'invalidité. Il faut "
                       "identifier la décision exacte, la date d'effet, les pièces demandées et les conséquences "
                       "possibles sur travail, indemnités ou pension.",
      .actions = {"Repérer la date du courrier, la date d'effet et l'organisme exact.",
                  "Vérifier si le courrier parle d'invalidité, d'arrêt, d'ALD, de médecin conseil ou de pièces "
                  "manquantes.",
                  "Comparer avec les certificats, comptes rendus et éléments professionnels du dossier.",
                  "Demander confirmation à la CPAM, au médecin ou à un professionnel si une conséquence financière "
                  "ou médicale est en jeu."},
      .guardrail = "Ombrivel aide à comprendre le courrier CPAM, mais ne remplace pas l'Assurance maladie, le "
                   "médecin conseil ou un avis professionnel.",
  });
  // The overpayment is listed once with a space and once with a hyphen, since these two spellings
  // differ by more than accents or capitals. Stems cover the inflected forms: "déclaration
  // trimestrielle de ressources" meets all three words of the second addition, yet brings its
  // sentence only once. If the letter names the AAH as well, `why` holds three lines.
  k.push_back({
      .kind = LetterKind::kCafLetter,
      .title = "Courrier CAF à relire",
      .level = LetterLevel::info,
      .warningWords = {"refus", "suspension", "trop percu", "trop-perçu", "date limite", "recours"},
      .why = {"Contexte détecté : CAF, AAH, ressources, allocation ou justificatif."},
      .additions = {{{"aah", "allocation adulte handicape"},
                     "Le courrier peut concerner l'AAH ou une prestation liée aux ressources."},
                    {{"ressource", "trimestriel", "declaration"},
                     "Les ressources ou déclarations périodiques semblent à vérifier."},
                    {{"piece", "justificatif", "manquant", "complement"}, "Des pièces ou justificatifs peuvent manquer."}},
      .simpleMeaning = "Ce document semble concerner la CAF, une prestation ou des ressources. Il faut vérifier la "
                       "prestation visée, la période concernée, les justificatifs demandés et les délais éventuels.",
      .actions = {"Identifier la prestation concernée : AAH, APL, RSA, prime d'activité ou autre aide.",
                  "Vérifier la période de ressources demandée et les justificatifs attendus.",
                  "Garder une copie de toute réponse ou transmission.",
                  "Faire confirmer la lecture si le courrier annonce une suspension, un trop-perçu ou une décision "
                  "défavorable."},
      .guardrail = "Ombrivel aide à organiser la réponse, mais la CAF reste compétente pour calculer, suspendre ou "
                   "valider une prestation.",
  });
  // The third value of the addition, true, is whenAbsent, which turns the test round: the sentence
  // appears only when none of the seven words is in the text. A certificate that mentions
  // "fatigue" and nothing else from the list keeps the base reason alone, while one that gives
  // just a diagnosis gets the extra sentence. Adding a word to this list therefore makes the
  // sentence rarer, whereas in the other entries it makes one more frequent.
  k.push_back({
      .kind = LetterKind::kCertificate,
      .title = "Certificat à relire humainement",
      .level = LetterLevel::info,
      .why = {"Type détecté : certificat médical, CERFA ou document médecin."},
      .additions = {{{"marche", "station debout", "aide humaine", "toilette", "habillage", "douleur", "fatigue"},
                     "Les limitations fonctionnelles concrètes ne semblent pas toutes visibles dans le texte lu.",
                     true}},
      .simpleMeaning = "Ce document semble être un élément médical utile. Pour un dossier MDPH, il doit surtout "
                       "décrire le retentissement concret : mobilité, autonomie, fatigue, douleur, aide humaine et "
                       "vie quotidienne.",
      .actions = {"Vérifier que la marche, la station debout, les transferts, la douleur et la fatigue sont décrits "
                  "concrètement.",
                  "Ajouter le projet de vie ou un récit quotidien si le certificat reste trop général.",
                  "Faire confirmer toute formulation médicale par le médecin."},
      .guardrail = "Ombrivel ne rédige pas le certificat à la place du médecin et ne pose aucun diagnostic.",
  });
  // The keywords are compared folded, so "severe" finds "sévère". A report that reads "neuropathie
  // axonale sévère" meets both additions, and its `why` holds three lines. The wording stays with
  // what the report may help to document, in keeping with the guardrail, which leaves the medical
  // reading to the doctor.
  k.push_back({
      .kind = LetterKind::kMedicalReport,
      .title = "Compte rendu médical à exploiter",
      .level = LetterLevel::info,
      .why = {"Type détecté : compte rendu médical, bilan ou examen."},
      .additions = {{{"emg", "electromyogramme", "electroneuromyogramme", "neuropathie", "axonale"},
                     "Le document peut contenir un élément d'examen neurologique ou fonctionnel utile à la "
                     "chronologie médicale."},
                    {{"aggravation", "evolution", "anciennete", "severe"},
                     "Le texte peut aider à documenter l'ancienneté, la sévérité ou l'évolution."}},
      .simpleMeaning = "Ce document semble être un compte rendu ou un examen médical. Il peut servir à construire la "
                       "chronologie médicale, mais il ne décrit pas toujours le quotidien réel ni les besoins d'aide.",
      .actions = {"Repérer la date de l'examen, le spécialiste et la conclusion utile.",
                  "Relier le compte rendu aux limitations concrètes : marche, fatigue, douleur, mains, conduite, "
                  "sorties.",
                  "Vérifier si un certificat médical récent reprend clairement ces conséquences fonctionnelles.",
                  "Ne pas confondre résultat d'examen et preuve complète du retentissement quotidien."},
      .guardrail = "Ombrivel n'interprète pas médicalement l'examen à la place du médecin. Il aide seulement à "
                   "l'organiser dans le dossier.",
  });
  // Scores are looked up as written text and no number is computed or compared, so the first
  // sentence speaks of a score or threshold to have reread and gives no result. For "DN4 : 7/10,
  // brûlures et picotements", the first group matches on "7/10" and the second on two of its
  // words, which gives three reasons in all.
  k.push_back({
      .kind = LetterKind::kPainQuestionnaire,
      .title = "Questionnaire douleur à exploiter",
      .level = LetterLevel::info,
      .why = {"Type détecté : questionnaire douleur ou échelle DN4."},
      .additions = {{{"7/10", "score 7", "4/10", "positif"},
                     "Le document semble contenir un score ou un seuil utile à faire relire par un professionnel."},
                    {{"brulure", "decharges", "fourmillements", "picotements", "engourdissements"},
                     "Le questionnaire décrit plusieurs signes compatibles avec une douleur neuropathique à "
                     "documenter."}},
      .simpleMeaning = "Ce document semble structurer des symptômes douloureux, par exemple via un questionnaire DN4. "
                       "Il peut aider à expliquer la douleur dans le dossier, mais il doit être relié au quotidien "
                       "réel et aux comptes rendus médicaux.",
      .actions = {"Conserver le score et les items positifs comme éléments de contexte à relire.",
                  "Relier ces douleurs au quotidien réel : marche, sommeil, fatigue, conduite, sorties, gestes des "
                  "mains.",
                  "Vérifier qu'un certificat ou compte rendu médical reprend clairement le retentissement "
                  "fonctionnel.",
                  "Ne pas présenter le questionnaire seul comme preuve suffisante d'un droit ou d'une aide."},
      .guardrail = "Ombrivel aide à organiser le questionnaire douleur. Le diagnostic, l'interprétation médicale et "
                   "la validation restent du ressort du professionnel de santé.",
  });
  // The words are those of everyday speech, as a dictated text would use them. "Je ne peux plus
  // sortir faire les courses" meets "sortir" and, through its stem, "course", and gets the single
  // added sentence.
  k.push_back({
      .kind = LetterKind::kStory,
      .title = "Récit mobile à confirmer",
      .level = LetterLevel::info,
      .why = {"Source détectée : dictée mobile, note utilisateur ou récit personnel."},
      .additions = {{{"marche", "sortir", "course", "voiture", "transport", "aide", "douleur", "fatigue"},
                     "Le récit contient des éléments de vie quotidienne utiles à relire avec les pièces médicales."}},
      .simpleMeaning = "Cette dictée semble décrire le quotidien de la personne. Elle peut aider à expliquer la "
                       "mobilité, l'autonomie, les douleurs, la fatigue, les sorties ou l'aide reçue.",
      .actions = {"Relire le récit avec la personne pour corriger les mots mal reconnus.",
                  "Comparer les éléments importants avec le certificat médical et les justificatifs.",
                  "Transformer les phrases utiles en exemples concrets pour le projet de vie ou la synthèse."},
      .guardrail = "Une dictée mobile reste un récit utilisateur. Elle doit être vérifiée et ne remplace pas un "
                   "certificat ou une décision officielle.",
  });
  // The administrative letter's `why` and level depend on the document; see the logic.
  k.push_back({
      .kind = LetterKind::kAdministrative,
      .title = "Courrier administratif à classer",
      .level = LetterLevel::info,
      .simpleMeaning = "Ce document contient des informations administratives à relire : organisme, date, demande "
                       "éventuelle, conséquence et prochaine action.",
      .actions = {"Vérifier l'organisme en haut du courrier.",
                  "Repérer la date, l'objet du courrier et toute demande de réponse.",
                  "Classer le document avec les autres pièces du même dossier."},
      .guardrail = "Cette explication est une aide de lecture. Elle doit être vérifiée avant toute réponse ou "
                   "partage.",
  });
  // The administrative entry must still be the last one here, because kindText returns the last
  // entry for a kind it does not find. New kinds go before it.
  return k;
}

}  // namespace

// Looks the kind up from the first entry on, so if a kind were entered twice the earlier entry
// would win. The reference returned stays valid because the vector is never changed once built.
const KindText& kindText(LetterKind kind) {
  static const std::vector<KindText> kTexts = buildKindTexts();
  for (const KindText& t : kTexts)
    if (t.kind == kind) return t;
  // Reached only for a kind without an entry: an enumerator added to LetterKind alone gets the
  // administrative texts and raises no error.
  return kTexts.back();
}

// The simpleMeaning here takes the place of the refusal's plain one, so it has to stand by itself:
// it repeats the advice to find the exact motive, the notification date and the documents used. A
// change to that advice in the refusal entry has to be made here too.
const RefusalMotive& refusalMotive() {
  static const RefusalMotive kMotive{
      .words = {"retentissement", "insuffisamment", "objectivé", "objective"},
      .why = {"Motif possible : retentissement du quotidien insuffisamment décrit ou prouvé.",
              "Lecture humaine : le courrier semble surtout demander des preuves plus concrètes de la vie "
              "quotidienne."},
      .simpleMeaning = "Ce document semble être une décision ou un courrier de refus. Si le motif parle d'un "
                       "retentissement insuffisamment objectivé, cela veut souvent dire que les difficultés du "
                       "quotidien ne sont pas assez prouvées dans le dossier. Il faut relire le motif exact, la date "
                       "de notification et les pièces utilisées.",
      .action = "Préparer une liste courte de situations réelles : marche, courses, toilette, habillage, transport, "
                "conduite, sorties et aide reçue.",
  };
  return kMotive;
}

// Row order is a priority, since only the first five signals found are kept. A text with "refus",
// "motif", "recours", "certificat", "justificatif" and "transport" fills the five places with the
// first five rows, and "Mobilité / transport" is dropped. Rows share words on purpose of neither
// being exclusive: "dn4" alone gives both "Douleur / fatigue" and "Score douleur DN4", which is
// already enough for a short synthesis. The entry "reiet", with an i for the j, finds a mis-read
// "rejet".
const std::vector<NamedWords>& keySignalTable() {
  static const std::vector<NamedWords> kSignals{
      {"Refus / rejet", {"refus", "rejet", "rejete", "defavorable", "non accorde", "reiet"}},
      {"Motif à relire", {"motif", "retentissement", "insuffisamment", "objective"}},
      {"Délai / recours", {"delai", "deux mois", "2 mois", "recours", "rapo", "cra", "tribunal"}},
      {"Certificat médical", {"certificat", "cerfa", "medical", "medecin"}},
      {"Pièces à fournir", {"piece", "pieces", "justificatif", "complement", "manquant"}},
      {"Mobilité / transport", {"marche", "deplacement", "transport", "vehicule", "stationnement"}},
      {"Aide humaine / autonomie",
       {"aide humaine", "toilette", "habillage", "repas", "transfert", "autonomie", "aidant"}},
      {"Douleur / fatigue", {"douleur", "fatigue", "fatigabilite", "dn4", "brulure", "fourmillement"}},
      {"Score douleur DN4",
       {"dn4", "score 7/10", "7/10", "test positif", "douleur neuropathique", "douleurs neuropathiques"}},
      {"Examen neurologique",
       {"emg", "electromyogramme", "electroneuromyogramme", "neuropathie", "axonale", "areflexie",
        "appallesthesie"}},
      {"Invalidité CPAM", {"cpam", "assurance maladie", "invalidite", "pension", "medecin conseil"}},
      {"Ressources CAF", {"caf", "ressource", "allocation adulte", "aah", "apl", "rsa"}},
      {"Compte rendu / examen",
       {"compte rendu", "bilan", "examen", "emg", "electromyogramme", "electroneuromyogramme", "irm", "scanner"}},
      {"Récit utilisateur", {"dictee", "recit", "note utilisateur", "message utilisateur"}},
  };
  return kSignals;
}

// The names are keys, spelled the same way in domainPickOrder and synthesisFor, and nothing checks
// that they agree: a new domain has to be added in all three places. One text can meet several
// rows, for example with "cdaph" and "recours", while explanationDomain gives a single name, so
// treat a change of row order as a change of behaviour. This order is not the one used for
// picking.
const std::vector<NamedWords>& domainTable() {
  static const std::vector<NamedWords> kDomains{
      {"cpam", {"cpam", "assurance maladie", "invalidite", "pension", "medecin conseil"}},
      {"mdph", {"mdph", "cdaph", "pch", "cmi", "rqth", "refus", "rejet"}},
      {"caf", {"caf", "allocation", "ressource", "aah", "apl", "rsa"}},
      {"recours", {"recours", "rapo", "contentieux", "tribunal", "delai", "contestation"}},
      {"certificat", {"certificat", "cerfa", "medecin", "medical"}},
      {"douleur", {"dn4", "douleur neuropathique", "questionnaire douleur"}},
      {"examen", {"compte rendu", "bilan", "examen", "emg", "irm", "scanner", "imagerie"}},
      {"recit-mobile", {"dictee", "recit", "quotidien"}},
      {"pieces", {"piece", "justificatif", "relance", "complement"}},
  };
  return kDomains;
}

// Ranks the domains once the urgent explanations are placed. With a count of 4 and one non-urgent
// explanation in each of caf, examen, mdph, pieces and cpam, the choice is mdph, cpam, caf,
// examen, and pieces is left out. "administratif" is listed although domainTable has no row for
// it, because it is the fallback name.
const std::vector<std::string>& domainPickOrder() {
  static const std::vector<std::string> kOrder{"mdph",    "recours", "cpam",   "caf",          "certificat",
                                               "douleur", "examen",  "pieces", "recit-mobile", "administratif"};
  return kOrder;
}

// The name is compared exactly, unlike the folded keywords, so it must be passed as domainTable
// spells it. The tests exclude one another and their order has no effect.
std::string synthesisFor(const std::string& domain) {
  // These two domains share one text, so its wording has to suit both a decision and an appeal.
  if (domain == "mdph" || domain == "recours")
    return "Courrier à relire comme une décision ou une étape MDPH : priorité au motif écrit, au délai et aux "
           "preuves concrètes du quotidien.";
  if (domain == "cpam")
    return "Courrier CPAM à relier au parcours médical, arrêt, ALD, invalidité ou médecin conseil : vérifier date, "
           "effet et pièces demandées.";
  if (domain == "caf")
    return "Courrier CAF à relier aux prestations et ressources : vérifier période concernée, justificatifs "
           "attendus et risque de suspension.";
  if (domain == "certificat")
    return "Document médical utile si le retentissement concret est lisible : marche, douleur, fatigue, aide "
           "humaine, transport et autonomie.";
  if (domain == "examen")
    return "Compte rendu utile pour la chronologie médicale : relier la conclusion aux limitations fonctionnelles "
           "réellement vécues.";
  if (domain == "douleur")
    return "Questionnaire douleur utile pour décrire les symptômes : à relier au quotidien réel et à faire confirmer "
           "médicalement.";
  if (domain == "recit-mobile")
    return "Récit utilisateur utile pour expliquer la vie réelle : à relire, corriger et confirmer avec les pièces "
           "du dossier.";
  if (domain == "pieces")
    return "Demande de pièces probable : identifier exactement ce qui est demandé, la date limite et la preuve "
           "d'envoi.";
  // Serves "administratif" and also a name that matches no test above, so a new domain without its
  // own branch gets this general text.
  return "Document à classer puis à relire : organisme, date, demande éventuelle et prochaine action à vérifier.";
}

}  // namespace ombrivel::letter_reading
