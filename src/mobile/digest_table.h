#pragma once
// Fixed data of the mobile digest: the nine dossier rubrics and the headings of the
// composed text. The headings are also what the readers look for when they pull the
// mobile material back out of a document, so both sides use these constants.
#include <string>
#include <vector>

#include "core/record_fields.h"

namespace ombrivel {

// The nine dossier rubrics, in table order.
enum class RubricKey {
  limitations,
  mobility,
  pain_fatigue,
  daily_autonomy,
  human_help,
  transport,
  housing,
  work,
  missing_evidence
};
OMBRIVEL_ENUM_TEXT(RubricKey, limitations, mobility, pain_fatigue, daily_autonomy, human_help, transport, housing, work,
                   missing_evidence)

}  // namespace ombrivel

namespace ombrivel::mobile_digest {

struct RubricRow {
  RubricKey key;
  std::string label;
  // Lower-case fragments; "[ée]" stands for either letter.
  std::vector<std::string> fragments;
};
const std::vector<RubricRow>& rubricTable();

// Headings of the import summary, in the order it writes them, with the item each
// writes when its list is empty.
struct SummarySection {
  const char* heading;
  const char* emptyItem;
};
inline constexpr SummarySection kReceivedSection{"Données reçues", "Aucune donnée exploitable clairement repérée."};
inline constexpr SummarySection kMissingSection{"Champs manquants ou à vérifier",
                                                "Aucun manque technique majeur repéré dans le paquet."};
inline constexpr SummarySection kDocumentsSection{"Documents/photos signalés",
                                                  "Aucun fichier ou nom de document transmis dans ce paquet."};
inline constexpr SummarySection kDictationSection{"Notes dictées / texte transmis",
                                                  "Aucune dictée mobile séparée repérée."};
inline constexpr SummarySection kSignalsSection{"Signaux de dictée à confirmer",
                                                "Aucun signal de dictée structuré à confirmer dans ce paquet."};
inline constexpr SummarySection kRubricsSection{"Rubriques dossier détectées",
                                                "Aucune rubrique dossier issue de la dictée mobile détectée."};
inline constexpr SummarySection kAlertsSection{"Alertes transmises", "Aucune alerte mobile transmise."};

inline constexpr const char* kSummaryHeading = "Résumé d'import mobile";
inline constexpr const char* kDictationFieldsHeading = "Informations issues de la dictée mobile";
inline constexpr const char* kFunctionalHeading = "Réalité fonctionnelle mobile à relire";
inline constexpr const char* kCoherenceHeading = "Alertes de cohérence mobile (non bloquantes)";
inline constexpr const char* kStructuredSignalsHeading = "Signaux voix structurés";
inline constexpr const char* kDocumentSourceHeading = "Texte source du document mobile";
inline constexpr const char* kDictationSourceHeading = "Texte source mobile";
inline constexpr const char* kDocumentTagsHeading = "Tags document mobile";

inline constexpr const char* kDictationFieldsNotice =
    "Ces éléments proviennent du récit utilisateur, de la dictée mobile ou du paquet transmis. Ils aident à "
    "structurer le dossier, mais ne sont pas une preuve médicale. Ils doivent être vérifiés, corrigés ou confirmés "
    "par les documents, certificats ou professionnels compétents.";
inline constexpr const char* kFunctionalNotice =
    "Ces éléments décrivent le quotidien déclaré côté mobile. Ils doivent être relus, corrigés ou confirmés avant "
    "toute utilisation dans un dossier.";
inline constexpr const char* kCoherenceNotice =
    "Ces alertes servent à relire, corriger, justifier ou ignorer un écart. Elles ne valident aucun droit et ne "
    "remplacent pas un professionnel.";

}  // namespace ombrivel::mobile_digest
