/*
 * Builds fictitious dossiers in memory for tests, without opening a file. Five themed builders
 * fill their documents through standard, which sets shared defaults and generates a text; motor
 * then overrides fields on some of them, and terrain replaces each text through withText.
 * demoDossiers gathers the five lists under short keys. Apart from these, doc and vaultOf let a
 * test assemble a small vault of its own. Dates, sizes and confidences are constants, so results
 * do not depend on the clock or the disk.
 */
#include "assessment/demo_dossiers.h"

namespace ombrivel::testing {

namespace {

// One decision text with mixed outcomes: four requests are granted, while PCH and the adult
// disability allowance are refused. It also states a 100 m walking distance and 5 minutes
// standing, so a reader of the text finds figures as well as decisions. The adjacent literals join
// into one string, hence the space or hyphen kept at the end of each piece.
const char* kDecisionText =
    "Etat d'avancement des demandes MDPH fictives au 15/06/2026. Réception 22/04/2026. CMI Priorité/Invalidité - "
    "Première demande : Décision d'accord. CMI Stationnement - Première demande : Décision d'accord. RQTH - "
    "Révision : Décision d'accord. PCH - Prestation de Compensation du Handicap - Première demande : Décision de "
    "rejet. Allocation adulte handicapé - Première demande : Décision de rejet. Ancienne RQTH - Première demande : "
    "Décision d'accord. Contexte fonctionnel fictif : neuropathie axonale sensitivo-motrice périphérique sévère, EMG "
    "sévère, marche 100 m, station debout 5 minutes, conduite manuelle impossible, emploi habituel impossible, "
    "douleurs neuropathiques. Motifs officiels détaillés à vérifier dans la notification complète.";

// Fills a document as if it had been read completely and successfully. The id derives from the
// name alone, so two documents of one dossier need different names to have different ids. The size
// is only declared by the caller; no content of that length exists.
DossierDocument standard(const std::string& name, const std::string& type, const std::string& organization,
                         const std::string& urgency, const std::vector<std::string>& intents, std::int64_t size) {
  DossierDocument d;
  d.id = "demo-" + name;
  d.name = name;
  d.type = type;
  d.size = size;
  d.addedAt = "2026-06-15T09:00:00.000Z";
  d.organization = organization;
  d.urgency = urgency;
  // Generic notes and actions that a builder may replace afterwards, as motor does for three of
  // its documents.
  d.notes = {"Document fictif de démonstration", "À relire avant toute utilisation réelle"};
  d.suggestedActions = {"Utiliser uniquement pour démonstration, test ou présentation sans données sensibles"};
  d.intents = intents;
  d.confidence = 0.86;
  d.ocrStatus = "success";
  d.readingQuality = "complete";
  // A fixed figure, not measured on the text set below. A builder that needs another count sets it
  // itself after this call.
  d.extractedChars = 920;
  // The name picks the text: the match is case-sensitive and works anywhere in the name. Among the
  // dossiers here only "Refus MDPH - date limite recours.pdf" in appeal matches, so renaming that
  // document would swap its decision for the generated sentence.
  if (name.find("Refus MDPH") != std::string::npos) {
    d.ocrText = kDecisionText;
  } else {
    std::string listed;
    // The separator goes before each intent except the first, so PCH_VEHICLE and
    // MOBILITY_LIMITATION become "PCH_VEHICLE, MOBILITY_LIMITATION". The intent codes thus appear
    // word for word in the document's text, where a text search can find them.
    for (const std::string& i : intents) listed += (listed.empty() ? "" : ", ") + i;
    d.ocrText = "Document fictif pour démonstration Ombrivel. Sujet : " + name + ". Points à vérifier : " + listed + ".";
  }
  return d;
}

// Three documents start from standard and are then adjusted field by field; the vehicle quote
// keeps the defaults and its generated text. The certificate gives a figure, about 80 metres,
// while the life project only says that the person walks little, so just one side of this dossier
// states a distance.
std::vector<DossierDocument> motor() {
  DossierDocument letter = standard("Courrier MDPH - demande de pièces.pdf", "Courrier administratif", "MDPH",
                                    "attention", {"MDPH_CASE", "MISSING_DOCUMENTS", "PCH_MOBILITY"}, 240000);
  // Three days before the addedAt date that standard gives, so the letter is dated earlier than
  // its arrival in the dossier.
  letter.detectedDate = "2026-06-12";
  letter.notes = {"Pièces complémentaires probables", "Vérifier le certificat médical récent"};
  letter.suggestedActions = {"Lister précisément les pièces demandées par la MDPH"};
  letter.confidence = 0.88;
  letter.ocrText =
      "La MDPH demande des pièces complémentaires pour étudier le dossier. Des éléments sur la mobilité, la marche et "
      "l'aide humaine sont attendus.";
  letter.extractedChars = 1560;

  DossierDocument certificate = standard("Certificat médical MDPH.pdf", "Certificat", "Médecin", "normal",
                                         {"MEDICAL_CERTIFICATE", "MOBILITY_LIMITATION"}, 340000);
  certificate.notes = {"Document utile", "Vérifier la date et la lisibilité"};
  certificate.suggestedActions = {"Contrôler que les limitations fonctionnelles sont décrites clairement"};
  certificate.confidence = 0.9;
  certificate.ocrText =
      "Certificat médical fictif : marche limitée à environ 80 mètres, fatigabilité, douleurs et besoin d'aide pour "
      "certaines démarches.";
  certificate.extractedChars = 1320;

  DossierDocument story =
      standard("Projet de vie brouillon.txt", "Projet de vie", "Utilisateur", "normal", {"LIFE_PROJECT"}, 12000);
  story.notes = {"À renforcer avec le retentissement quotidien"};
  story.suggestedActions = {"Ajouter des exemples concrets de vie quotidienne"};
  // The status, the reading quality and the review flag change together, so that this document is
  // consistently a partial reading; the other documents of this dossier keep "success" and
  // "complete".
  story.ocrStatus = "partial";
  story.ocrText = "Je marche peu, je fatigue vite et j'ai besoin d'aide pour les courriers.";
  story.readingQuality = "partial";
  story.extractedChars = 84;
  story.needsReview = true;

  return {letter, certificate, story,
          standard("Devis aménagement véhicule - PCH.pdf", "Devis / justificatif", "À vérifier", "attention",
                   {"PCH_VEHICLE", "MOBILITY_LIMITATION"}, 188000)};
}

// Takes the document by value, so a temporary from standard can be changed and handed back in one
// expression. Only the text is replaced: the extracted character count and the reading status stay
// as standard set them.
DossierDocument withText(DossierDocument d, const std::string& text) {
  d.ocrText = text;
  return d;
}

// Each text here is written out through withText, so the sentence generated by standard is
// discarded and the intent codes do not appear in the text. They remain in the intents field only.
std::vector<DossierDocument> terrain() {
  return {
      withText(standard("Courrier OCR MDPH fictif - retentissement insuffisamment objectivé.txt", "Courrier OCR", "MDPH",
                        "urgent",
                        {"OCR_COURRIER_READ_AND_CLARIFY", "OCR_COURRIER_RETENTISSEMENT_WORDING", "REFUSAL_DECISION",
                         "LETTER_DEADLINE_RISK"},
                        18400),
               "Courrier MDPH fictif importé depuis le mobile par QR local. Motif à expliquer : retentissement "
               "insuffisamment objectivé. Délai de recours fictif à vérifier. Le texte OCR peut contenir des erreurs : "
               "relire l'original, identifier l'organisme exact, la date, les pièces citées et les éléments du "
               "quotidien à objectiver."),
      withText(standard("Note mobile QR local fictive - réalité quotidienne.txt", "Dictée mobile structurée",
                        "Utilisateur", "normal",
                        {"MOBILE_DICTATION_TO_DESKTOP", "DOSSIER_EXPRESS_30_MINUTES", "DOCUMENT_SAFE_ORGANIZE_PROOFS"},
                        9600),
               "Dictée mobile fictive : je marche peu, je dois être accompagné pour les courses, je sors moins seul, je "
               "fatigue vite après les démarches et je ne sais pas quels papiers joindre. Cette note doit rester un "
               "récit utilisateur à relire avant toute conclusion."),
      withText(standard("Synthèse médecin fictive - limitations à confirmer.pdf", "Synthèse médecin", "Médecin",
                        "attention", {"MEDICAL_SUMMARY_PREPARE_WITHOUT_REPLACING_DOCTOR", "MEDICAL_CERTIFICATE"},
                        246000),
               "Synthèse médicale fictive pour préparation de rendez-vous. Limitation de marche, fatigue, douleur et "
               "aide humaine à discuter avec le médecin. Ombrivel ne diagnostique pas, ne rédige pas de certificat et "
               "distingue vécu déclaré, documents et validation médicale."),
      withText(standard("Checklist avant dépôt fictive - solidité et prêt au dépôt.pdf", "Checklist dossier",
                        "Ombrivel", "attention",
                        {"CHECKLIST_UNIVERSELLE_AVANT_ENVOI_DE_DOSSIER", "ADMIN_URGENCY_SCORE_EXPLAIN"}, 148000),
               "Checklist fictive avant dépôt : pièces présentes, pièces à vérifier, preuve d'envoi, date limite, "
               "cohérence du récit et documents à relire. Les scores solidité du dossier et prêt au dépôt sont "
               "indicatifs : ils expliquent des priorités et ne prédisent aucune décision."),
      withText(standard("Coffre documents fictif - preuves et historique.pdf", "Coffre documentaire", "Ombrivel",
                        "normal", {"DOCUMENT_SAFE_ORGANIZE_PROOFS", "PROOF_OF_SUBMISSION", "DOCUMENT_CLASSIFICATION"},
                        132000),
               "Coffre documentaire fictif : notification, note mobile, synthèse médecin, preuve d'envoi et historique "
               "de démarche. Le classement aide à retrouver les preuves sans supprimer les originaux et sans partager "
               "de données sensibles sans consentement."),
  };
}

// No text is overridden, so each document reads as its name followed by its intent codes. The
// urgencies range from normal to urgent, with the CPAM notification as the only urgent one.
std::vector<DossierDocument> chronic() {
  return {
      standard("Synthèse médecin - fatigue douleurs.pdf", "Certificat médical", "Médecin", "normal",
               {"PATIENT_MEDICAL_SUMMARY", "MEDICAL_CERTIFICATE"}, 410000),
      standard("Projet de vie - quotidien et limitations.txt", "Projet de vie", "Utilisateur", "attention",
               {"LIFE_PROJECT_MDPH_GUIDED_DRAFT", "LIFE_PROJECT"}, 18000),
      standard("Courrier CPAM - arrêt longue durée.pdf", "Courrier administratif", "CPAM", "attention",
               {"ADMIN_LETTER_UNDERSTANDING", "END_OF_SICK_LEAVE"}, 260000),
      standard("Notification fin IJ - invalidité à étudier.pdf", "Courrier CPAM", "CPAM", "urgent",
               {"INVALIDITY_CPAM", "PENSION_CALCULATION", "WORK_CAPACITY"}, 290000),
  };
}

// Also built from generated texts alone. No document here is urgent: two are marked attention and
// two normal, unlike in terrain, chronic and appeal, which each hold one urgent document.
std::vector<DossierDocument> caregiver() {
  return {
      standard("Courrier CAF - justificatif demandé.pdf", "Courrier CAF", "CAF", "attention",
               {"REQUESTED_DOCUMENT_CLARIFICATION", "CAF_BENEFITS"}, 230000),
      standard("Preuve dépôt document aidant.pdf", "Preuve d'envoi", "À vérifier", "normal",
               {"PROOF_OF_SUBMISSION", "DOCUMENT_CLASSIFICATION"}, 120000),
      standard("Demande logement adapté - pièces manquantes.pdf", "Courrier logement", "Département", "attention",
               {"HOUSING_ADAPTATION", "MISSING_DOCUMENTS"}, 210000),
      standard("Rendez-vous assistant social.txt", "Note dossier", "Utilisateur", "normal", {"ADMIN_METHOD_GLOBAL"},
               9000),
  };
}

// The refusal comes first and takes its text from kDecisionText because of its name; the other two
// get the generated sentence.
std::vector<DossierDocument> appeal() {
  return {
      standard("Refus MDPH - date limite recours.pdf", "Décision / recours", "MDPH", "urgent",
               {"APPEAL_DEADLINE", "REFUSAL_DECISION", "LETTER_DEADLINE_RISK"}, 310000),
      standard("Certificat médical MDPH trop court.pdf", "Certificat médical", "Médecin", "attention",
               {"MDPH_CERTIFICATE_TOO_EMPTY", "MEDICAL_CERTIFICATE"}, 260000),
      standard("Projet de vie vide - une phrase.txt", "Projet de vie", "Utilisateur", "attention",
               {"LIFE_PROJECT_EMPTY_OR_TOO_SHORT", "LIFE_PROJECT"}, 6000),
  };
}

}  // namespace

// The dossiers are built anew on each call and returned by value, so a test may modify its copy
// without affecting another. The strings are the keys by which a test can tell the dossiers apart,
// and the documents keep the order of their builder.
std::vector<DemoDossier> demoDossiers() {
  return {{"motor", motor()}, {"terrain", terrain()}, {"chronic", chronic()}, {"caregiver", caregiver()},
          {"appeal", appeal()}};
}

// A barer document than standard gives: size, urgency, confidence, notes and suggested actions
// keep their default values, and a test sets them itself if it needs them. The "id-" prefix keeps
// these ids distinct from the "demo-" ones, even for the same name.
DossierDocument doc(const std::string& name, const std::string& type, const std::string& organization,
                    const std::vector<std::string>& intents, const std::string& text) {
  DossierDocument d;
  d.id = "id-" + name;
  d.name = name;
  d.type = type;
  d.organization = organization;
  d.intents = intents;
  d.addedAt = "2026-01-01T00:00:00.000Z";
  d.ocrStatus = "success";
  d.readingQuality = "complete";
  // An empty argument leaves the text unset instead of storing an empty string, which gives a test
  // a document without text. Its status still says "success" and its quality "complete".
  if (!text.empty()) d.ocrText = text;
  return d;
}

// The list is taken by value and moved into the vault, so a caller passing a temporary avoids a
// copy. The other fields of the vault keep their defaults.
Vault vaultOf(std::vector<DossierDocument> documents) {
  Vault v;
  v.documents = std::move(documents);
  return v;
}

}  // namespace ombrivel::testing
