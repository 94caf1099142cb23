// Data only: the words and sentences of the rights pre-evaluation.
#include "rights/pre_evaluation_table.h"

namespace ombrivel {

// Each row is one signal, raised when at least one of its words occurs in the folded dossier text.
// Since matching is by substring, a stem covers its longer forms ("refus" also matches "refuse"),
// and one phrase can raise two signals: "inaptitude retraite" contains Work's "inaptitude" as well
// as Retirement's words, so on its own it makes the work and retirement family strong. Keep one
// row per signal: dossierSignals stores each result under the row's signal, so a second row for
// the same signal would overwrite the first.
const std::vector<RightsSignalWords>& rightsSignalTable() {
  // Built on the first call, then shared by reference. signalWords and longestSignalWord each
  // derive a static of their own from these rows once, so the rows must stay constant for the
  // whole run. The flags kept per document are matched to the rows by position: rows[i] belongs to
  // kTable[i].
  static const std::vector<RightsSignalWords> kTable = {
      {RightsSignal::Mdph, {"mdph", "aah", "pch", "cmi", "rqth", "handicap", "cdaph"}},
      {RightsSignal::Mobility,
       {"marche", "station debout", "canne", "fauteuil", "stationnement", "chute", "perimetre", "vehicule"}},
      {RightsSignal::Autonomy,
       {"toilette", "habillage", "repas", "courses", "transfert", "aide humaine", "aidant", "autonomie"}},
      {RightsSignal::Work,
       {"inaptitude", "medecine du travail", "medecin du travail", "poste de travail", "arret de travail",
        "travail impossible", "restriction travail", "restrictions travail", "reclassement", "licenciement",
        "employeur", "cap emploi"}},
      {RightsSignal::Cpam, {"cpam", "invalidite", "pension", "ij", "indemnites journalieres", "medecin conseil"}},
      {RightsSignal::Health,
       {"ald", "maladie chronique", "traitement", "hospitalisation", "douleur", "fatigue", "neuropathie"}},
      {RightsSignal::Decision, {"refus", "rejet", "recours", "rapo", "contentieux", "notification"}},
      {RightsSignal::Housing, {"logement", "douche", "rampe", "amenagement", "adaptation domicile"}},
      {RightsSignal::Retirement, {"retraite", "carsat", "cnav", "inaptitude retraite", "fin ij"}},
  };
  return kTable;
}

// Row i is paired by position with conditions[i] in preEvaluateRights, so a row added, removed or
// moved here needs the same change there. The order also decides ties, because the items are
// sorted by level with a stable sort. With only the Mdph and Mobility signals, rows 0 and 2 are
// strong and row 1 is medium, so the items come out as AAH, CMI, PCH.
const std::vector<RightsFamilyTexts>& rightsFamilyTable() {
  // Values follow the member order of RightsFamilyTexts: label, family, why, visibleRule,
  // documents, nextAction. The first four are all strings, so two swapped sentences would still
  // compile. Adjacent literals without a comma join into one string, which is how the long
  // sentences are split; a comma lost inside a documents list would merge two pieces into one.
  static const std::vector<RightsFamilyTexts> kTable = {
      {"AAH / droits MDPH", "MDPH / handicap",
       "Le dossier contient des signaux handicap, mobilité ou autonomie qui peuvent justifier une relecture des "
       "demandes MDPH.",
       "Signal MDPH + limitations fonctionnelles repérées = droits MDPH à vérifier, sans garantie d'accord.",
       {"certificat médical MDPH récent", "projet de vie", "justificatifs fonctionnels",
        "notification précédente si disponible"},
       "Relire le taux, la RSDAE et les motifs exacts si une décision existe."},
      {"PCH aide humaine / logement / véhicule", "Compensation",
       "Des besoins d'aide, de mobilité, de logement ou de véhicule semblent à préciser pour comprendre une "
       "éventuelle compensation.",
       "Besoin concret + retentissement quotidien documenté = PCH à étudier avec prudence.",
       {"description actes essentiels", "devis ou avis adaptation", "preuves de marche limitée",
        "éléments sur aide humaine ou aidant"},
       "Préparer les actes du quotidien concernés : toilette, habillage, repas, transferts, sorties, conduite."},
      {"CMI priorité / invalidité / stationnement", "Mobilité",
       "Les limitations de déplacement ou de station debout peuvent rendre utile une vérification CMI.",
       "Difficulté de déplacement repérée = CMI à vérifier, distincte de l'AAH ou de la PCH.",
       {"certificat avec périmètre de marche", "risque de chute", "station debout", "aides techniques utilisées"},
       "Quantifier la marche, la station debout, les pauses et les aides utilisées."},
      {"Invalidité CPAM / ALD / arrêt long", "CPAM / santé",
       "Des signaux CPAM, arrêt long, maladie chronique ou invalidité doivent être distingués du parcours MDPH.",
       "Parcours santé + retentissement travail = CPAM/ALD/invalidité à vérifier auprès des organismes compétents.",
       {"arrêts de travail", "courriers CPAM", "avis médecin conseil", "comptes rendus récents"},
       "Séparer clairement CPAM, MDPH, employeur et prévoyance dans la synthèse."},
      {"Inaptitude travail / retraite pour inaptitude", "Travail / fin de carrière",
       "Le dossier évoque le travail, l'inaptitude ou la retraite : utile pour préparer une lecture médecin du "
       "travail / retraite.",
       "Limitation fonctionnelle + impact emploi = parcours travail/retraite à préparer, sans décision automatique.",
       {"avis médecine du travail", "poste occupé", "restrictions", "courriers employeur", "éléments CPAM ou retraite"},
       "Préparer une synthèse poste de travail, restrictions, reclassement possible et dates clés."},
      {"Recours administratif à étudier", "Décisions & recours",
       "Un refus, rejet, recours ou une notification semble présent : il faut lire les motifs exacts avant toute "
       "conclusion.",
       "Décision défavorable + motifs lisibles = recours possible à étudier, jamais automatique.",
       {"notification complète", "motifs de refus", "preuve de réception", "pièces nouvelles", "calendrier des délais"},
       "Retrouver la date de notification, les motifs officiels et les pièces nouvelles possibles."},
  };
  return kTable;
}

// Used only when none of the six family conditions holds, and given the weak level by the caller,
// not here. It may still share the result with the incomplete-dossier item, which is medium and
// therefore sorts ahead of it.
const RightsFamilyTexts& rightsFallbackTexts() {
  static const RightsFamilyTexts kTexts = {
      "Orientation générale handicap / autonomie", "Premier tri",
      "Le dossier ne contient pas encore assez d'indices pour orienter précisément les droits ou aides à vérifier.",
      "Peu de signaux lus = importer ou dicter les éléments essentiels avant pré-évaluation.",
      {"courrier principal", "certificat médical", "résumé de situation", "organisme concerné"},
      "Commencer par un courrier, un certificat ou une note vocale structurée depuis le mobile."};
  return kTexts;
}

// Added by preEvaluateRights when there are at least three points to treat and fewer than five
// items so far.
const RightsFamilyTexts& incompleteDossierTexts() {
  // The documents list stays empty because the caller replaces it with the first points to treat,
  // four at most: seven points give the first four, three give all three.
  static const RightsFamilyTexts kTexts = {
      "Dossier incomplet à consolider", "Qualité dossier",
      "Plusieurs points à compléter sont déjà détectés : la pré-évaluation doit rester prudente.",
      "Pièces manquantes nombreuses = synthèse possible, mais résultat à relire avant rendez-vous.",
      {},
      "Compléter les pièces prioritaires avant export médecin ou assistant social."};
  return kTexts;
}

}  // namespace ombrivel
