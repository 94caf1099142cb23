/*
 * Builds a whole transfer packet as a single JSON literal, with its document, dictation,
 * functional, coherence, guardrail and metadata sections filled in. It reads no clock, file or
 * random source, so two calls give equal values and a test may compare whole results. The list of
 * actions is built first because the literal needs it twice, once for the coherence section and
 * once for its finding.
 */
#pragma once
// The fictitious example packet the mobile screen offers ("Charger exemple mobile
// fictif"), with a fixed creation time: a noisy CDAPH letter, one dictation, the
// person's functional reality and one coherence finding.
#include "core/json.h"

namespace ombrivel::testing {

// Inline lets this definition sit in a header that several test sources include without a
// duplicate symbol at link time. A call builds the tree anew and returns it by value, so a test
// that changes or erases a member can't affect another.
inline Json examplePacket() {
  // The order counts: JSON arrays compare element by element, so moving a label changes the
  // packet's value.
  const char* kActions[] = {"Relire", "Corriger", "Justifier", "Ignorer"};
  // Made an array from the start, as a default JSON value is null and an empty label list should
  // still give a list.
  Json actions = Json::array();
  for (const char* a : kActions) actions.push_back(a);
  // Braced key and value pairs become objects; Json::array keeps a list from being read as such
  // pairs, and the inner Json{...} makes the lone dictation and the lone finding one object each.
  // The size of 1420 is declared, not counted from ocr_text, which is much shorter. Misreadings
  // such as "Cornrnission" (rn for m) and "Dro1ts" (1 for i) are deliberate input: correcting them
  // would leave nothing noisy to read.
  return Json{
      {"schema", "ombrivel.mobile-transfer.v1"},
      {"appVersion", "0.1.123"},
      {"transfer_type", "mobile_bundle"},
      {"source", "Ombrivel Mobile - exemple fictif"},
      {"createdAt", "2026-06-12T08:30:00.000Z"},
      {"document",
       {{"name", "Notification CDAPH mobile fictive OCR bruitee.txt"},
        {"mimeType", "text/plain"},
        {"size", 1420},
        {"ocr_text",
         "Maison departementale des personnes handicapees. La Cornrnission des Dro1ts et de l'Autonornie des "
         "Personnes Handicapees a decide le reiet de votre dernande de P C H. Motif: retentissernent insuffisarnment "
         "objective. Vous disposez d'un delai de deux rnois pour exercer un recours. Piece a verifier: certificat "
         "medical recent, projet de vie complet, justificatifs concernant la marche, la fatigue, les sorties "
         "accompagnees et l'aide humaine."}}},
      {"dictations",
       Json::array({Json{
           {"raw",
            "Aujourd'hui, la marche est limitee. Je dois souvent etre accompagne pour les courses et je sors moins "
            "seul."},
           {"cleaned",
            "Marche limitee au quotidien. Courses souvent accompagnees. Sorties seul(es) plus rares. Fatigue "
            "importante apres effort."},
           {"context", "note fonctionnelle mobile fictive"}}})},
      {"functionalReality",
       {{"walking", "distance courte avec fatigue et douleur a verifier"},
        {"shopping", "courses souvent accompagnees"},
        {"toiletingDressing", "autonomie a confirmer selon les jours"},
        {"homeTasks", "menage et port de charges difficiles a preciser"},
        {"realTransportMode", "voiture accompagnee ou sorties reduites a verifier"},
        {"summaryLines", Json::array({"Marcher : distance courte, fatigue et douleur a verifier avec la personne",
                                      "Courses : souvent accompagnees dans cet exemple fictif",
                                      "Toilette / habillage : autonomie variable a confirmer",
                                      "Menage / port de charges : difficulte a preciser",
                                      "Mode de deplacement reel : voiture accompagnee ou sorties reduites a "
                                      "verifier"})}}},
      {"coherence",
       {{"schema", "ombrivel.live-coherence-contract.v1"},
        {"status", "lab"},
        {"context", "mobile-desktop-transfer"},
        {"checkedAt", "2026-06-12T08:30:00.000Z"},
        {"level", "light_divergence"},
        {"label", "Points mobiles a relire"},
        {"helper", "Exemple fictif : alertes non bloquantes a corriger, justifier ou ignorer apres relecture."},
        {"nonBlocking", true},
        {"actions", actions},
        {"findings",
         Json::array({Json{{"id", "demo-mobile-walking-distance"},
                           {"level", "light_divergence"},
                           {"title", "Distance de marche non quantifiee"},
                           {"message",
                            "La note mobile signale une marche limitee, mais la distance exacte reste a preciser "
                            "avant export."},
                           {"sourceDocument", "Note mobile fictive"},
                           {"sourceExcerpt", "marche limitee au quotidien"},
                           {"actions", actions}}})}}},
      {"guardrails",
       {{"local_first", true},
        {"no_organism_passwords", true},
        {"human_review_required", true},
        {"no_right_guarantee", true},
        {"coherence_alerts_non_blocking", true}}},
      {"metadata",
       {{"suspected_organism", "MDPH"},
        {"suspected_document_type", "Courrier administratif"},
        {"urgency", "attention"},
        {"recommended_filename", "ombrivel-mobile-vers-logiciel.ombrivel-transfer"},
        {"tags", Json::array({"mobile", "ocr", "mdph", "pieces manquantes"})}}},
  };
}

}  // namespace ombrivel::testing
