/*
 * Supplies the fixed search words and French sentences of the dossier assessment as two constant
 * tables. Each accessor builds its table on first use and then hands out the same object, so
 * callers may keep the reference. Both tables are filled by position, which ties the order of
 * entries here to the order of members in the header.
 */
#include "analysis/assessment_table.h"

namespace ombrivel {

const AssessmentKeywords& assessmentKeywords() {
  // Three phrase lists come first, then four lists of intent codes. The members share one type, so
  // swapping two lists would still compile and silently change what is recognised. The phrases
  // carry no accents and no capitals.
  static const AssessmentKeywords k{
      {"certificat medical", "medical certificate", "cerfa", "medecin"},
      {"mdph", "maison departementale", "aah", "pch", "cmi", "rqth"},
      {"projet de vie", "recit", "realite fonctionnelle", "quotidien", "courses", "toilette", "habillage",
       "sorties rares"},
      {"MEDICAL_CERTIFICATE"},
      {"MDPH_CASE"},
      {"LIFE_PROJECT", "MOBILE_FUNCTIONAL_REALITY", "MOBILE_DICTATION_TO_DESKTOP"},
      {"INVALIDITY_CPAM", "PENSION_INVALIDITY", "INSURANCE_CLAIM", "BORROWER_INSURANCE"},
  };
  return k;
}

const AssessmentWording& assessmentWording() {
  // Nineteen sentences in member order, strength before missing for the first three pairs, then
  // the three explanation lines in their own braces. Adjacent literals without a comma join into
  // one string, so a lost comma would shift every later sentence by one member.
  static const AssessmentWording w{
      "Élément médical ou certificat présent",
      "Certificat médical récent ou document médical utile à vérifier",
      "Document MDPH détecté",
      "Document MDPH ou formulaire principal non détecté",
      "Projet de vie ou brouillon détecté",
      "Projet de vie ou récit de situation à préparer",
      "Parcours invalidité / assurance repéré",
      "Certains documents n'ont pas d'organisme clairement détecté",
      "Un ou plusieurs PDF ne sont pas encore lus en profondeur : ne pas conclure uniquement sur le nom du fichier",
      "Lecture documentaire partielle ou incertaine : relire le texte reconnu avant export",
      "Incohérence possible entre documents : relire les éléments avant export ou envoi",
      "Un document urgent ou un refus nécessite une vérification rapide",
      "Le dossier semble suffisamment structuré pour être relu avant envoi. Aucune acceptation n'est garantie.",
      "Le dossier contient des éléments utiles, mais certains points restent à renforcer avant transmission.",
      "Le dossier paraît fragile ou incomplet. Il faut compléter les pièces et clarifier la situation avant envoi.",
      "Lecture insuffisante",
      "Relire le texte reconnu",
      "Relecture conseillée",
      "Même si le dossier semble solide, vérifier les dates, la lisibilité et les pièces demandées avant envoi.",
      {"Dossier complet : nombre et nature des pièces, présence MDPH, certificat médical, récit de situation, "
       "éléments mobiles et documents lisibles.",
       "Solidité du dossier : preuves concrètes, cohérence entre documents, retentissement quotidien, qualité OCR "
       "et éléments à relire.",
       "Ces scores sont indicatifs : ils aident à préparer la relecture, sans prédire une décision administrative."},
  };
  return w;
}

}  // namespace ombrivel
