/*
 * Builds two mobile packets as JSON objects with the same schema constant but different shapes.
 * One is a full fictitious bundle with a document, a list of dictations, daily functioning, a
 * coherence block and metadata; the other wraps a single text given by the caller. Both take the
 * time as an argument and do not read a clock, so a caller can fix the dates.
 */
#include "mobile/example_packet.h"

#include "mobile/packet.h"
#include "mobile/packet_check.h"
#include "practitioner/coherence_contract.h"

namespace ombrivel {

Json exampleMobilePacket(const std::string& now) {
  // The same action list is copied twice, into the finding and into the coherence block around it.
  const Json& actions = coherenceActionRecords();
  Json finding = Json::object();
  finding["id"] = "demo-mobile-walking-distance";
  // The block below repeats this level as its own. It has a single finding, so the two values
  // agree; change them together.
  finding["level"] = "light_divergence";
  finding["title"] = "Distance de marche non quantifiee";
  finding["message"] = "La note mobile signale une marche limitee, mais la distance exacte reste a preciser avant export.";
  finding["sourceDocument"] = "Note mobile fictive";
  finding["sourceExcerpt"] = "marche limitee au quotidien";
  finding["actions"] = actions;

  Json coherence = Json::object();
  // The coherence block carries the schema of its own contract, separate from the packet's schema
  // set further down.
  coherence["schema"] = coherenceContractSchema();
  coherence["status"] = "lab";
  coherence["context"] = "mobile-desktop-transfer";
  coherence["checkedAt"] = now;
  coherence["level"] = "light_divergence";
  coherence["label"] = "Points mobiles a relire";
  coherence["helper"] = "Exemple fictif : alertes non bloquantes a corriger, justifier ou ignorer apres relecture.";
  coherence["nonBlocking"] = true;
  coherence["actions"] = actions;
  // The finding is copied into the list, so it has to be complete by now: a field added to it
  // after this line would not reach the packet.
  coherence["findings"] = Json::array({finding});

  Json packet = Json::object();
  packet["schema"] = kMobilePacketSchema;
  packet["appVersion"] = kNewestTestedMobileVersion;
  packet["transfer_type"] = "mobile_bundle";
  packet["source"] = "Ombrivel Mobile - exemple fictif";
  packet["createdAt"] = now;
  // A list of pairs that each start with a string becomes a JSON object. The size is a fixed
  // figure, not computed from ocr_text, so editing the letter leaves it at 1420.
  packet["document"] = Json{
      {"name", "Notification CDAPH mobile fictive OCR bruitee.txt"},
      {"mimeType", "text/plain"},
      {"size", 1420},
      // The recognition errors are on purpose: they show the OCR repair at work.
      {"ocr_text",
       "Maison departementale des personnes handicapees. La Cornrnission des Dro1ts et de l'Autonornie des Personnes "
       "Handicapees a decide le reiet de votre dernande de P C H. Motif: retentissernent insuffisarnment objective. "
       "Vous disposez d'un delai de deux rnois pour exercer un recours. Piece a verifier: certificat medical recent, "
       "projet de vie complet, justificatifs concernant la marche, la fatigue, les sorties accompagnees et l'aide "
       "humaine."}};
  // A list with one entry, which shows the two forms of a note: raw keeps the first-person
  // wording, cleaned restates it in short phrases.
  packet["dictations"] = Json::array(
      {Json{{"raw", "Aujourd'hui, la marche est limitee. Je dois souvent etre accompagne pour les courses et je sors "
                    "moins seul."},
            {"cleaned", "Marche limitee au quotidien. Courses souvent accompagnees. Sorties seul(es) plus rares. "
                        "Fatigue importante apres effort."},
            {"context", "note fonctionnelle mobile fictive"}}});
  // Five answers, then summaryLines with one labelled line for each, in the same order. The lines
  // are written out by hand, not made from the answers: a change to "walking" needs the same
  // change in the "Marcher" line.
  packet["functionalReality"] = Json{
      {"walking", "distance courte avec fatigue et douleur a verifier"},
      {"shopping", "courses souvent accompagnees"},
      {"toiletingDressing", "autonomie a confirmer selon les jours"},
      {"homeTasks", "menage et port de charges difficiles a preciser"},
      {"realTransportMode", "voiture accompagnee ou sorties reduites a verifier"},
      {"summaryLines", Json::array({"Marcher : distance courte, fatigue et douleur a verifier avec la personne",
                                    "Courses : souvent accompagnees dans cet exemple fictif",
                                    "Toilette / habillage : autonomie variable a confirmer",
                                    "Menage / port de charges : difficulte a preciser",
                                    "Mode de deplacement reel : voiture accompagnee ou sorties reduites a verifier"})}};
  // The block is moved, not copied, so coherence must be finished before this line and not read
  // after it.
  packet["coherence"] = std::move(coherence);
  packet["guardrails"] = Json{{"local_first", true},
                              {"no_organism_passwords", true},
                              {"human_review_required", true},
                              {"no_right_guarantee", true},
                              {"coherence_alerts_non_blocking", true}};
  // These values are set directly, not detected from the letter above; if its subject changes, the
  // organism and the tags have to be changed here as well.
  packet["metadata"] = Json{{"suspected_organism", "MDPH"},
                            {"suspected_document_type", "Courrier administratif"},
                            {"urgency", "attention"},
                            {"recommended_filename", "ombrivel-mobile-vers-logiciel.ombrivel-transfer"},
                            {"tags", Json::array({"mobile", "ocr", "mdph", "pieces manquantes"})}};
  return packet;
}

// The text is stored as given, with no trimming and no test for empty input, so a caller that
// wants to refuse a blank dictation must do so first.
Json dictationPacket(const std::string& text, const std::string& now) {
  Json packet = Json::object();
  packet["schema"] = kMobilePacketSchema;
  packet["appVersion"] = kOldestMobileVersion;
  packet["transfer_type"] = "mobile_dictation";
  packet["source"] = "Saisie mobile / dictée collée";
  packet["createdAt"] = now;
  // No cleaning takes place here: raw and cleaned both hold the same text. The key is "dictation"
  // with one object, where the example uses "dictations" with a list, so code that handles both
  // packets meets two shapes.
  packet["dictation"] = Json{{"raw", text}, {"cleaned", text}, {"context", "note dossier"}};
  // The metadata is the same for every text: nothing is derived from its content, and urgency
  // stays "normal" even if the dictation speaks of a deadline. Unlike the example, it has no
  // recommended_filename.
  packet["metadata"] = Json{{"suspected_organism", "Utilisateur"},
                            {"suspected_document_type", "Note mobile / dictée"},
                            {"urgency", "normal"},
                            {"tags", Json::array({"mobile", "dictee", "note"})}};
  return packet;
}

}  // namespace ombrivel
