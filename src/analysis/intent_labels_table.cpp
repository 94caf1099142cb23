// Short French labels of the intent codes the classifier, the assessment, the phone
// packets and the demonstration attach. Guidance rules are labelled by their own table.
#include "analysis/intent_labels.h"

namespace ombrivel {

// intentLabel scans this table from the top before it asks the guidance rules or looks at a
// prefix, so a code listed here keeps this label whatever the other sources say. Codes are
// compared whole and with their case: `CAF_BENEFITS` gives "Prestations CAF", while `caf_benefits`
// finds nothing here. If a code were listed twice, the first row would win.
const std::vector<IntentLabel>& intentLabelTable() {
  // Built on the first call and kept for the whole program, so callers may hold the reference.
  // Both columns must be non-null, since the lookup turns them into or compares them with a
  // std::string. Two codes given the same wording would show as one line, because intentLabels
  // drops repeated labels.
  static const std::vector<IntentLabel> kTable = {
      {"MDPH_CASE", "Dossier MDPH"},
      {"MISSING_DOCUMENTS", "Pièces manquantes ou demandées"},
      {"MEDICAL_CERTIFICATE", "Certificat médical"},
      {"MEDICAL_REPORT", "Compte rendu médical"},
      {"LIFE_PROJECT", "Projet de vie"},
      {"REFUSAL_DECISION", "Décision de refus"},
      {"APPEAL_DEADLINE", "Délai de recours"},
      {"DOCUMENT_TO_CLASSIFY", "Document à classer"},
      {"PCH_MOBILITY", "Aide à la mobilité (PCH)"},
      {"PCH_VEHICLE", "Aménagement du véhicule (PCH)"},
      {"MOBILITY_LIMITATION", "Limitation de la mobilité"},
      {"HOUSING_ADAPTATION", "Adaptation du logement"},
      {"INVALIDITY_CPAM", "Invalidité CPAM"},
      {"PENSION_INVALIDITY", "Pension d'invalidité"},
      {"PENSION_CALCULATION", "Calcul de la pension"},
      {"WORK_CAPACITY", "Capacité de travail"},
      {"END_OF_SICK_LEAVE", "Fin d'arrêt de travail"},
      {"CAF_BENEFITS", "Prestations CAF"},
      {"TAX_RETIREMENT", "Impôts ou retraite"},
      {"INSURANCE_CLAIM", "Déclaration à l'assurance"},
      {"BORROWER_INSURANCE", "Assurance emprunteur"},
      {"MOBILE_DOCUMENT_TRANSFER", "Document venu du téléphone"},
      {"MOBILE_DICTATION_TO_DESKTOP", "Dictée venue du téléphone"},
      {"MOBILE_FUNCTIONAL_REALITY", "Vie quotidienne racontée sur le téléphone"},
      {"MOBILE_VOICE_DOSSIER_FIELDS", "Champs du dossier dictés"},
      {"MOBILE_COHERENCE_ALERTS", "Points de cohérence signalés par le téléphone"},
      {"ADMIN_URGENCY_SCORE_EXPLAIN", "Urgence administrative expliquée"},
      {"CHECKLIST_UNIVERSELLE_AVANT_ENVOI_DE_DOSSIER", "Vérifications avant l'envoi du dossier"},
      {"DOCUMENT_SAFE_ORGANIZE_PROOFS", "Preuves à ranger en lieu sûr"},
      {"DOSSIER_EXPRESS_30_MINUTES", "Dossier express en 30 minutes"},
      {"MEDICAL_SUMMARY_PREPARE_WITHOUT_REPLACING_DOCTOR", "Synthèse médicale à préparer avec le médecin"},
      {"OCR_COURRIER_READ_AND_CLARIFY", "Courrier à lire et clarifier"},
      {"OCR_COURRIER_RETENTISSEMENT_WORDING", "Retentissement à formuler dans le courrier"},
  };
  return kTable;
}

}  // namespace ombrivel
