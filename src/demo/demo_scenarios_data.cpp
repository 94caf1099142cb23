// The fixed content of the five fictitious dossiers. Their texts are written so the
// analysis engines have something to find: decisions, refusals, limits, deadlines.
#include "demo/demo_scenarios.h"

namespace ombrivel {

namespace {

// Takes a finished record by value and replaces only its ocrText, so the id, notes, intents and
// figures set by makeDemoDocument stay. extractedChars, for instance, remains 920 whatever the
// length of the new text.
DossierDocument withText(DossierDocument d, const char* text) {
  d.ocrText = text;
  return d;
}

// Starts from makeDemoDocument's standard records, then overwrites fields on the first three. A
// field not assigned here keeps its standard value: the letter and the certificate keep
// OcrStatus::success, while the project text changes it.
std::vector<DossierDocument> motorDocuments() {
  DossierDocument letter = makeDemoDocument("Courrier MDPH - demande de pièces.pdf", "Courrier administratif", "MDPH",
                                            Urgency::attention, {"MDPH_CASE", "MISSING_DOCUMENTS", "PCH_MOBILITY"}, 240000);
  // makeDemoDocument does not set detectedDate, so this letter is the one motor document given a
  // date, written year first.
  letter.detectedDate = "2026-06-12";
  // Assignment replaces the two standard notes instead of adding to them, so the note "Document
  // fictif de démonstration" is no longer on this record.
  letter.notes = {"Pièces complémentaires probables", "Vérifier le certificat médical récent"};
  letter.suggestedActions = {"Lister précisément les pièces demandées par la MDPH"};
  letter.confidence = 0.88;
  // Replaces the sentence generated from the name and intents. The intents stay on the record, but
  // their labels are no longer written into the text, so a change to one has to be carried to the
  // other by hand.
  letter.ocrText =
      "La MDPH demande des pièces complémentaires pour étudier le dossier. Des éléments sur la mobilité, la marche et "
      "l'aide humaine sont attendus.";
  letter.readingQuality = ReadingQuality::complete;
  // A typed figure, not counted from ocrText: editing the text above leaves it at 1560.
  letter.extractedChars = 1560;

  // The name contains "MDPH" but not "Refus MDPH", so makeDemoDocument gives this record the
  // generated sentence rather than the decision text; the ocrText assignment below then replaces
  // it.
  DossierDocument certificate = makeDemoDocument("Certificat médical MDPH.pdf", "Certificat", "Médecin", Urgency::normal,
                                                 {"MEDICAL_CERTIFICATE", "MOBILITY_LIMITATION"}, 340000);
  certificate.notes = {"Document utile", "Vérifier la date et la lisibilité"};
  certificate.suggestedActions = {"Contrôler que les limitations fonctionnelles sont décrites clairement"};
  // The highest confidence of the four motor documents: the letter has 0.88, the project text and
  // the quote 0.86.
  certificate.confidence = 0.9;
  certificate.ocrText =
      "Certificat médical fictif : marche limitée à environ 80 mètres, fatigabilité, douleurs et besoin d'aide pour "
      "certaines démarches.";
  certificate.readingQuality = ReadingQuality::complete;
  certificate.extractedChars = 1320;

  DossierDocument story =
      makeDemoDocument("Projet de vie brouillon.txt", "Projet de vie", "Utilisateur", Urgency::normal, {"LIFE_PROJECT"}, 12000);
  story.notes = {"À renforcer avec le retentissement quotidien"};
  story.suggestedActions = {"Ajouter des exemples concrets de vie quotidienne"};
  story.confidence = 0.86;
  // ocrStatus, readingQuality, extractedChars and needsReview together describe an incomplete
  // reading. Nothing here derives one from another, so change them as a group.
  story.ocrStatus = OcrStatus::partial;
  story.ocrText = "Je marche peu, je fatigue vite et j'ai besoin d'aide pour les courriers.";
  story.readingQuality = ReadingQuality::partial;
  story.extractedChars = 84;
  // Set by hand, since the partial status above does not raise it in this function. No other
  // document of the five dossiers assigns this flag; the others keep the record's default.
  story.needsReview = true;

  // The braces copy the three edited records into the vector, ids included. The quote is added
  // just as makeDemoDocument returns it, so its text is the generated one: "Sujet : Devis
  // aménagement véhicule - PCH.pdf", then the labels of its two intents.
  return {letter, certificate, story,
          makeDemoDocument("Devis aménagement véhicule - PCH.pdf", "Devis / justificatif", "À vérifier", Urgency::attention,
                           {"PCH_VEHICLE", "MOBILITY_LIMITATION"}, 188000)};
}

// Gives all five documents a text of their own through withText, while their notes, suggested
// action, confidence of 0.86 and successful reading stay standard. Changing an intent here alters
// the stored list but not the text, unlike in the dossiers that keep the generated sentence.
std::vector<DossierDocument> terrainDocuments() {
  // makeDemoDocument runs first, as withText's argument, so its generated sentence is built and
  // then overwritten. A document added without the withText wrapper would keep that sentence.
  return {
      withText(makeDemoDocument("Courrier OCR MDPH fictif - retentissement insuffisamment objectivé.txt",
                                "Courrier OCR", "MDPH", Urgency::urgent,
                                {"OCR_COURRIER_READ_AND_CLARIFY", "OCR_COURRIER_RETENTISSEMENT_WORDING",
                                 "REFUSAL_DECISION", "LETTER_DEADLINE_RISK"},
                                18400),
               "Courrier MDPH fictif importé depuis le mobile par QR local. Motif à expliquer : retentissement "
               "insuffisamment objectivé. Délai de recours fictif à vérifier. Le texte OCR peut contenir des erreurs : "
               "relire l'original, identifier l'organisme exact, la date, les pièces citées et les éléments du "
               "quotidien à objectiver."),
      withText(makeDemoDocument("Note mobile QR local fictive - réalité quotidienne.txt", "Dictée mobile structurée",
                                "Utilisateur", Urgency::normal,
                                {"MOBILE_DICTATION_TO_DESKTOP", "DOSSIER_EXPRESS_30_MINUTES",
                                 "DOCUMENT_SAFE_ORGANIZE_PROOFS"},
                                9600),
               "Dictée mobile fictive : je marche peu, je dois être accompagné pour les courses, je sors moins seul, je "
               "fatigue vite après les démarches et je ne sais pas quels papiers joindre. Cette note doit rester un "
               "récit utilisateur à relire avant toute conclusion."),
      withText(makeDemoDocument("Synthèse médecin fictive - limitations à confirmer.pdf", "Synthèse médecin", "Médecin",
                                Urgency::attention,
                                {"MEDICAL_SUMMARY_PREPARE_WITHOUT_REPLACING_DOCTOR", "MEDICAL_CERTIFICATE"}, 246000),
               "Synthèse médicale fictive pour préparation de rendez-vous. Limitation de marche, fatigue, douleur et "
               "aide humaine à discuter avec le médecin. Ombrivel ne diagnostique pas, ne rédige pas de certificat et "
               "distingue vécu déclaré, documents et validation médicale."),
      withText(makeDemoDocument("Checklist avant dépôt fictive - solidité et prêt au dépôt.pdf", "Checklist dossier",
                                "Ombrivel", Urgency::attention,
                                {"CHECKLIST_UNIVERSELLE_AVANT_ENVOI_DE_DOSSIER", "ADMIN_URGENCY_SCORE_EXPLAIN"},
                                148000),
               "Checklist fictive avant dépôt : pièces présentes, pièces à vérifier, preuve d'envoi, date limite, "
               "cohérence du récit et documents à relire. Les scores solidité du dossier et prêt au dépôt sont "
               "indicatifs : ils expliquent des priorités et ne prédisent aucune décision."),
      withText(makeDemoDocument("Coffre documents fictif - preuves et historique.pdf", "Coffre documentaire",
                                "Ombrivel", Urgency::normal,
                                {"DOCUMENT_SAFE_ORGANIZE_PROOFS", "PROOF_OF_SUBMISSION", "DOCUMENT_CLASSIFICATION"},
                                132000),
               "Coffre documentaire fictif : notification, note mobile, synthèse médecin, preuve d'envoi et historique "
               "de démarche. Le classement aide à retrouver les preuves sans supprimer les originaux et sans partager "
               "de données sensibles sans consentement."),
  };
}

// Keeps the four records as makeDemoDocument returns them. Their names and intents therefore do
// double duty: they fill their own fields and also supply the words of ocrText, so renaming a
// document changes the text read from it.
std::vector<DossierDocument> chronicDocuments() {
  // The last argument is a typed size, with no file behind it: 410000 is stored as given, while
  // extractedChars is 920 for all four documents.
  return {
      makeDemoDocument("Synthèse médecin - fatigue douleurs.pdf", "Certificat médical", "Médecin", Urgency::normal,
                       {"PATIENT_MEDICAL_SUMMARY", "MEDICAL_CERTIFICATE"}, 410000),
      makeDemoDocument("Projet de vie - quotidien et limitations.txt", "Projet de vie", "Utilisateur", Urgency::attention,
                       {"LIFE_PROJECT_MDPH_GUIDED_DRAFT", "LIFE_PROJECT"}, 18000),
      makeDemoDocument("Courrier CPAM - arrêt longue durée.pdf", "Courrier administratif", "CPAM", Urgency::attention,
                       {"ADMIN_LETTER_UNDERSTANDING", "END_OF_SICK_LEAVE"}, 260000),
      makeDemoDocument("Notification fin IJ - invalidité à étudier.pdf", "Courrier CPAM", "CPAM", Urgency::urgent,
                       {"INVALIDITY_CPAM", "PENSION_CALCULATION", "WORK_CAPACITY"}, 290000),
  };
}

// Relies on the generated text too, since none of these names contains "Refus MDPH". The urgencies
// alternate between attention and normal; no document of this dossier is marked urgent.
std::vector<DossierDocument> caregiverDocuments() {
  // "À vérifier" in the second record is stored as ordinary organization text, not as a special
  // value.
  return {
      makeDemoDocument("Courrier CAF - justificatif demandé.pdf", "Courrier CAF", "CAF", Urgency::attention,
                       {"REQUESTED_DOCUMENT_CLARIFICATION", "CAF_BENEFITS"}, 230000),
      makeDemoDocument("Preuve dépôt document aidant.pdf", "Preuve d'envoi", "À vérifier", Urgency::normal,
                       {"PROOF_OF_SUBMISSION", "DOCUMENT_CLASSIFICATION"}, 120000),
      makeDemoDocument("Demande logement adapté - pièces manquantes.pdf", "Courrier logement", "Département",
                       Urgency::attention, {"HOUSING_ADAPTATION", "MISSING_DOCUMENTS"}, 210000),
      makeDemoDocument("Rendez-vous assistant social.txt", "Note dossier", "Utilisateur", Urgency::normal,
                       {"ADMIN_METHOD_GLOBAL"}, 9000),
  };
}

// The first name must keep the exact words "Refus MDPH". Without them makeDemoDocument would fall
// back to the generated sentence, and the two-month appeal delay stated in the decision text would
// vanish from this dossier. The certificate's name has "MDPH" alone, so it gets the generated
// sentence, as does the project text.
std::vector<DossierDocument> appealDocuments() {
  // The refusal's text is the fixed decision text (the name carries "Refus MDPH").
  return {
      makeDemoDocument("Refus MDPH - date limite recours.pdf", "Décision / recours", "MDPH", Urgency::urgent,
                       {"APPEAL_DEADLINE", "REFUSAL_DECISION", "LETTER_DEADLINE_RISK"}, 310000),
      makeDemoDocument("Certificat médical MDPH trop court.pdf", "Certificat médical", "Médecin", Urgency::attention,
                       {"MDPH_CERTIFICATE_TOO_EMPTY", "MEDICAL_CERTIFICATE"}, 260000),
      makeDemoDocument("Projet de vie vide - une phrase.txt", "Projet de vie", "Utilisateur", Urgency::attention,
                       {"LIFE_PROJECT_EMPTY_OR_TOO_SHORT", "LIFE_PROJECT"}, 6000),
  };
}

}  // namespace

// Stays outside the unnamed namespace because demo_scenarios.cpp declares it and calls it from
// there. "motor" has to remain first: findDemoScenario returns the front of this list for an id it
// does not find. Ids are compared exactly, and if two were equal only the earlier scenario could
// be reached.
std::vector<DemoScenario> buildDemoScenarios() {
  // Values fill DemoScenario by position: id, title, profile, summary, documents, timeline. The
  // first four are all strings, so swapping two of them still compiles. Timeline entries are
  // listed in the order they are added: for "appeal" the warning goes in first and the danger
  // entry second, which leaves the danger entry on top.
  return {
      {"motor", "Mobilité / MDPH / PCH",
       "Personne avec mobilité fortement réduite, marche limitée et besoin d'aménagement",
       "Dossier MDPH fictif avec PCH à vérifier, courrier de pièces, certificat médical, devis et projet de vie à "
       "relire.",
       motorDocuments(),
       {{"Faux dossier handicap moteur chargé", AlertLevel::info}, {"Courrier MDPH fictif analysé", AlertLevel::warning}}},
      {"terrain", "QR local / OCR / score explicable",
       "Parcours complet fictif : téléphone, QR local, courrier OCR, note mobile, dossier intelligent et PDF",
       "Scénario alpha pour démontrer le passage Mobile → Logiciel → IA métier → PDF, avec scores explicables et "
       "garde-fous visibles.",
       terrainDocuments(),
       {{"QR local fictif : paquet mobile reçu et validé côté logiciel", AlertLevel::info},
        {"Courrier OCR fictif expliqué avec garde-fous", AlertLevel::warning},
        {"Scores indicatifs à expliquer avant export PDF", AlertLevel::warning}}},
      {"chronic", "Maladie chronique / handicap invisible",
       "Fatigue sévère, douleurs chroniques, arrêt long et interrogation CPAM / invalidité",
       "Dossier fictif centré sur le retentissement quotidien, la CPAM, la fin possible des IJ et l'invalidité à "
       "vérifier.",
       chronicDocuments(),
       {{"Faux dossier maladie chronique chargé", AlertLevel::info}, {"Projet de vie fictif identifié comme à enrichir", AlertLevel::warning}}},
      {"caregiver", "Aidant familial / logement / pièces manquantes",
       "Aidant qui gère des courriers, un logement à adapter et des justificatifs pour un proche",
       "Dossier fictif avec classement, preuves d'envoi, logement adapté, pièces manquantes et surcharge "
       "administrative à organiser.",
       caregiverDocuments(),
       {{"Faux dossier aidant familial chargé", AlertLevel::info}, {"Preuve d'envoi fictive à classer", AlertLevel::warning}}},
      {"appeal", "Recours / dossier incomplet", "Dossier fictif avec refus, date limite et certificat trop vague",
       "Scénario plus sensible pour montrer les garde-fous : aucune promesse, seulement des points à vérifier.",
       appealDocuments(),
       {{"Faux dossier recours / incomplet chargé", AlertLevel::warning},
        {"Date limite fictive à vérifier avant toute action", AlertLevel::danger}}},
  };
}

}  // namespace ombrivel
