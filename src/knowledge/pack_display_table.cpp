/*
 * Holds the French wording applied to stored pack texts. packDisplayText runs the phrase rows
 * first, then the word accents, then the two lists around a lone "a", and last the elided words,
 * so each list is written in the form the text has at its own step. The relation labels stand
 * apart: they are looked up by code and shown as written. Each table is built on its first call
 * and then returned by reference.
 */
#include "knowledge/pack_display_table.h"

namespace ombrivel {

// packRelationLabel looks a code up by exact match, case included, and returns the label without
// passing it through packDisplayText, so a label must already carry its accents and apostrophes.
// If a code were listed twice, the first row would win.
const std::vector<PackTextRow>& packRelationLabels() {
  static const std::vector<PackTextRow> kRows = {
      {"method", "méthode"},
      {"document_reading", "lecture de courrier"},
      {"mdph_path", "parcours MDPH"},
      {"cpam_path", "parcours CPAM"},
      {"caf_path", "parcours CAF"},
      {"core_dossier", "dossier central"},
      {"required_document", "pièce demandée"},
      {"functional_story", "récit du quotidien"},
      {"possible_request", "demande possible"},
      {"appeal_path", "voie de recours"},
      {"reference_pack", "pack de référence"},
      {"parent_dossier", "dossier principal"},
      {"medical_alignment", "cohérence médicale"},
      {"evidence", "preuves"},
      {"letter_understanding", "compréhension du courrier"},
      {"source_dossier", "dossier d'origine"},
      {"medical_gap", "manque médical"},
      {"medical_certificate", "certificat médical"},
      {"daily_reality", "réalité du quotidien"},
      {"aah_context", "contexte AAH"},
      {"pch_context", "contexte PCH"},
      {"decision_crosscheck", "décision à recouper"},
      {"organism_context", "contexte de l'organisme"},
      {"medical_context", "contexte médical"},
      {"future_step", "étape suivante"},
      {"work_context", "contexte du travail"},
      {"support_need", "besoin d'accompagnement"},
      {"senior_context", "contexte de l'âge"},
      {"possible_path", "piste possible"},
      {"risk", "risque"},
      {"mobility_card_context", "contexte de la carte mobilité"},
      {"compensation_needs", "besoins de compensation"},
      {"cpam_context", "contexte CPAM"},
      {"invisible_context", "handicap invisible"},
      {"mdph_context", "contexte MDPH"},
      {"medical_support", "appui médical"},
      {"narrative", "récit"},
      {"symptom_context", "contexte des symptômes"},
      {"related_context", "contexte voisin"},
      {"caregiver_context", "contexte de l'aidant"},
      {"housing_need", "besoin de logement"},
      {"housing_safety", "sécurité du logement"},
      {"caregiver_burden", "charge de l'aidant"},
      {"medical_evidence", "preuves médicales"},
      {"admin_letters", "courriers administratifs"},
      {"mdph_dependency", "dépend de la MDPH"},
      {"avoid_confusion", "confusion à éviter"},
      {"parallel_right", "droit parallèle"},
      {"transport_need", "besoin de transport"},
      {"mobility_transport", "mobilité et transport"},
      {"mobility_context", "contexte de mobilité"},
      {"invalidity_context", "contexte d'invalidité"},
      {"caregiver_child", "aidant d'un enfant"},
      {"child_path", "parcours de l'enfant"},
      {"resources_context", "contexte des ressources"},
      {"supporting_document", "pièce justificative"},
      {"income_context", "contexte des revenus"},
      {"cpam_dependency", "dépend de la CPAM"},
      {"funding_path", "piste de financement"},
      {"autonomy_context", "contexte d'autonomie"},
      {"environment", "environnement"},
      {"pch_vehicle", "PCH véhicule"},
      {"cmi_context", "contexte CMI"},
      {"care_context", "contexte des soins"},
      {"certificate_context", "contexte du certificat"},
      {"first_step", "première étape"},
      {"caf_context", "contexte CAF"},
      {"invalidity_path", "parcours invalidité"},
      {"care_path", "parcours de soins"},
      {"retirement_context", "contexte de la retraite"},
      {"prior_status", "situation antérieure"},
      {"cpam_letters", "courriers CPAM"},
      {"compensation_context", "contexte de compensation"},
      {"work_capacity_context", "capacité de travail"},
  };
  return kRows;
}

// Returned for a code with no row above, so a new relation kind shows this phrase until it gets a
// row.
const char* unknownPackRelationLabel() { return "autre lien utile"; }

// Each row runs over the result of the rows before it, so a longer phrase must precede the word it
// contains: "certificat detaille" becomes "certificat détaillé", which the "detaille" row no
// longer matches. Rows match whole words, which is why "complete" and "completes" need one each.
// Underscores are blanks by then, so a stored form is written with blanks.
const std::vector<PackTextRow>& packPhraseRows() {
  static const std::vector<PackTextRow> kRows = {
      {"par ou commencer", "par où commencer"},
      {"aujourd hui", "aujourd'hui"},
      // Verb forms that read as a participle elsewhere: the packs' own sentences decide.
      {"certificat detaille", "certificat détaillé"},
      {"detaille", "détaille"},
      {"complete", "complète"},
      {"completes", "complètes"},
      {"integre", "intègre"},
      {"evalue", "évalue"},
      {"decide", "décide"},
      {"precede", "précède"},
      {"se degrade", "se dégrade"},
      {"dossier depose", "dossier déposé"},
      {"medical prepare", "médical préparé"},
      {"traitant declare", "traitant déclaré"},
  };
  return kRows;
}

// Compared in lower case with the word after "a", once the accents are restored: an entry spelt
// "ete" would not match "été".
const std::vector<std::string>& verbAWordsAfter() {
  static const std::vector<std::string> kWords = {"été", "eu", "souvent", "déjà", "besoin", "pu", "reçu", "fait",
                                                 "droit", "toujours", "jamais", "bien"};
  return kWords;
}

// Compared with the word before "a". Elisions are joined later, so "n" still stands alone here: "n
// a pas" keeps its "a" and then becomes "n'a pas", not "n'à pas".
const std::vector<std::string>& verbAWordsBefore() {
  static const std::vector<std::string> kWords = {"il", "elle", "on", "qui", "y", "n"};
  return kWords;
}

// Joined only when the next word begins with a lower-case vowel, y or h, so "C A F" stays apart.
// This runs after the lone "a" is settled: "jusqu a l aidant" becomes "jusqu'à l'aidant".
const std::vector<std::string>& elidedWords() {
  static const std::vector<std::string> kWords = {"l", "d", "n", "s", "j", "c", "qu", "jusqu", "lorsqu", "puisqu",
                                                 "quelqu"};
  return kWords;
}

}  // namespace ombrivel
