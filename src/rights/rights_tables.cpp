// Data only: the catalogue and keyword lists decide what the detections find and what
// the user reads; change them here and nowhere else.
#include "rights/rights_tables.h"

namespace ombrivel {

// The phrase "priorite invalidite" stands under both CMI_INVALIDITE and CMI_PRIORITE, so a folded
// text such as "cmi priorite invalidite" mentions both aids. Keep that overlap in mind when
// editing either row, since a phrase does not identify one aid by itself.
const std::vector<AidDefinition>& aidCatalogue() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference. The same pattern in the other tables lets rightsIndexedPhrases read them without
  // depending on the order in which globals are initialised.
  static const std::vector<AidDefinition> kCatalogue = {
      {"AAH", "AAH",
       {"aah", "allocation adulte handicape", "allocation adulte handicap", "allocation aux adultes handicapes"}},
      {"PCH", "PCH", {"pch", "prestation de compensation", "compensation du handicap"}},
      {"CMI_INVALIDITE", "CMI invalidité",
       {"cmi invalidite", "cmi invalidit", "priorite invalidite", "priorit invalidit", "cmi priorite invalidite",
        "cmi priorit invalidit", "carte mobilite inclusion invalidite"}},
      {"CMI_PRIORITE", "CMI priorité",
       {"cmi priorite", "cmi priorit", "priorite invalidite", "priorit invalidit",
        "carte mobilite inclusion priorite"}},
      {"CMI_STATIONNEMENT", "CMI stationnement", {"cmi stationnement", "carte stationnement", "stationnement handicape"}},
      {"RQTH", "RQTH", {"rqth", "reconnaissance qualite travailleur handicape", "travailleur handicape"}},
      {"APA", "APA", {"apa", "allocation personnalisee autonomie"}},
      {"INVALIDITE_CPAM", "Invalidité CPAM",
       {"invalidite cpam", "pension invalidite", "categorie 1", "categorie 2", "categorie 3"}},
  };
  return kCatalogue;
}

// Phrases such as "d cision d accord" have a blank where a letter is missing, so they match
// readings that lost the accented letter. The form with the letter, "decision d accord", needs its
// own entry because neither contains the other.
const std::vector<StatusWords>& statusWordTable() {
  static const std::vector<StatusWords> kTable = {
      {DecisionStatus::granted,
       {"accorde", "accordee", "accord", "decision accord", "decision d accord", "d cision d accord", "favorable",
        "attribue"}},
      {DecisionStatus::refused,
       {"refuse", "refusee", "refus", "rejet", "decision rejet", "decision de rejet", "d cision de rejet",
        "defavorable", "non accorde"}},
      {DecisionStatus::pending, {"attente", "instruction", "en cours", "piece manquante", "demande de pieces"}},
      {DecisionStatus::requested, {"sollicite", "aide demandee", "aide sollicitee"}},
  };
  return kTable;
}

// These are the same three phrases as the requested row of statusWordTable, held as a separate
// copy: editing one list leaves the other unchanged.
const std::vector<std::string>& requestWords() {
  static const std::vector<std::string> kWords = {"aide demandee", "aide sollicitee", "sollicite"};
  return kWords;
}

// Singular forms also cover longer ones in a substring search: "motif" is found in "motifs", and
// "insuffisant" in "insuffisante".
const std::vector<std::string>& officialReasonWords() {
  static const std::vector<std::string> kWords = {"motif",       "raison",   "taux",   "rsdae",
                                                  "ressources", "insuffisant", "criteres"};
  return kWords;
}

// The finding keeps its accents because it is display text, while the keywords beside it must stay
// folded or they would not match a folded text.
const std::vector<KeywordFinding>& limitationKeywordTable() {
  static const std::vector<KeywordFinding> kTable = {
      {"Conduite manuelle impossible ou fortement limitée",
       {"conduite manuelle impossible", "ne peux plus conduire", "conduire impossible"}},
      {"Impact professionnel important",
       {"travail impossible", "emploi impossible", "emploi habituel impossible", "ne tiens plus mon poste",
        "arret longue duree"}},
      {"Besoin d'aide humaine à vérifier", {"aide quotidienne", "besoin d aide", "aide humaine"}},
      {"Fatigabilité importante", {"fatigabilite", "fatigue severe", "epuise"}},
      {"Douleurs chroniques ou neuropathiques mentionnées", {"douleur", "neuropathique"}},
  };
  return kTable;
}

// "arereflexie" is a second spelling of the same sign; "areflexie" is not a substring of it, so
// both are needed.
const std::vector<KeywordFinding>& medicalEvidenceTable() {
  static const std::vector<KeywordFinding> kTable = {
      {"Neuropathie mentionnée", {"neuropathie"}},
      {"EMG mentionné", {"emg"}},
      {"IRM mentionnée", {"irm"}},
      {"ALD mentionnée", {"ald"}},
      {"Aréflexie ou signe neurologique mentionné", {"areflexie", "arereflexie"}},
      {"Certificat médical repéré", {"certificat medical", "certificat mdph"}},
  };
  return kTable;
}

// "aide technique" does not occur inside "aides techniques", because the plural s comes before the
// blank, hence the two entries. "surcout", on the other hand, already matches wherever "surcouts"
// does.
const std::vector<KeywordFinding>& pchCriteriaTable() {
  static const std::vector<KeywordFinding> kTable = {
      {"aide humaine", {"aide humaine", "aidant", "assistance quotidienne"}},
      {"actes essentiels", {"actes essentiels", "toilette", "habillage", "repas", "transferts"}},
      {"surveillance", {"surveillance", "securite", "chute", "risque"}},
      {"aides techniques", {"aide technique", "aides techniques", "fauteuil", "canne"}},
      {"véhicule / transport", {"vehicule", "conduite", "transport", "adaptation vehicule"}},
      {"logement", {"logement", "salle de bain", "escalier", "domicile"}},
      {"devis / surcoûts", {"devis", "surcout", "surcouts", "frais supplementaires"}},
  };
  return kTable;
}

const std::vector<std::string>& rsdaeWords() {
  static const std::vector<std::string> kWords = {"rsdae", "restriction substantielle", "restriction durable"};
  return kWords;
}

// "recours" is contained in "delai de recours", so a text with the longer phrase matches the
// shorter one too.
const std::vector<std::string>& recourseWords() {
  static const std::vector<std::string> kWords = {"rapo", "recours", "contentieux", "delai de recours"};
  return kWords;
}

const std::vector<std::string>& rightsIndexedPhrases() {
  // The lambda gathers the list once, on the first call. A phrase left out of it can still be
  // found by RightsText::find, which then scans the text, but RightsText::occurrences returns
  // nullptr for it.
  static const std::vector<std::string> kPhrases = [] {
    std::vector<std::string> all = {"conduite manuelle impossible", "debout", "assis", "min", "taux", "%",
                                    "incapacite", "handicap"};
    // Lists are appended as they are, so a phrase present in several tables, such as "sollicite"
    // or "aide humaine", enters more than once.
    auto add = [&all](const std::vector<std::string>& list) { all.insert(all.end(), list.begin(), list.end()); };
    for (const auto& aid : aidCatalogue()) add(aid.labels);
    for (const auto& group : statusWordTable()) add(group.words);
    add(requestWords());
    add(officialReasonWords());
    // The loop goes over pointers because an initializer list of the tables themselves would copy
    // them. A new KeywordFinding table has to be added here for its phrases to be indexed.
    for (const auto* table : {&limitationKeywordTable(), &medicalEvidenceTable(), &pchCriteriaTable()})
      for (const auto& row : *table) add(row.keywords);
    add(rsdaeWords());
    add(recourseWords());
    return all;
  }();
  return kPhrases;
}

}  // namespace ombrivel
