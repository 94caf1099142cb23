/*
 * Checks the marker made when a pack is added to a dossier: a document standing for the pack, plus
 * a timeline label, a timeline level and a last-action text. The id and the time are passed in by
 * the caller, so the same pack gives the same result each time. Pack texts are expected with their
 * accents restored, even where the pack stores them without.
 */
#include <gtest/gtest.h>

#include "knowledge/pack_marker.h"

namespace ombrivel {
namespace {

TEST(PackMarker, BuildsTheMarkerDocument) {
  const PackView* pack5 = findPackView(5);
  ASSERT_TRUE(pack5);
  PackMarker m = buildPackMarker(*pack5, "id-1", "2026-06-12T08:30:00.000Z");
  const DossierDocument& d = m.document;
  EXPECT_EQ(d.id, "id-1");
  EXPECT_EQ(d.name, "Repère Ombrivel - Pack 5 - Recours MDPH : délais, pièces et réponse prudente.txt");
  EXPECT_EQ(d.type, "Repère dossier");
  EXPECT_EQ(d.size, 0);
  EXPECT_EQ(d.addedAt, "2026-06-12T08:30:00.000Z");
  EXPECT_EQ(d.organization, "MDPH");
  EXPECT_EQ(d.notes, (std::vector<std::string>{
                         "Pack ajouté comme repère de préparation : Recours MDPH : délais, pièces et réponse prudente",
                         "Ce repère n'est pas un document officiel."}));
  // Four pieces are listed although packs in the base require at least five, so the list is cut
  // after the fourth.
  EXPECT_EQ(d.suggestedActions,
            (std::vector<std::string>{"Vérifier : décision MDPH", "Vérifier : date de notification",
                                      "Vérifier : motifs du refus", "Vérifier : nouveaux justificatifs"}));
  EXPECT_EQ(d.intents, (std::vector<std::string>{"PACK_5", "recours_mdph"}));
  EXPECT_DOUBLE_EQ(d.confidence, 0.8);
  // The marker was not read from a file, so its reading fields and detected date must stay unset
  // rather than hold empty values.
  EXPECT_FALSE(d.ocrStatus || d.ocrText || d.readingQuality || d.detectedDate);
  EXPECT_EQ(m.timelineLabel, "Pack 5 ajouté comme repère de préparation");
  EXPECT_EQ(m.lastAction, "Pack 5 ajouté au dossier");
}

// Urgency has three steps here but the timeline level only two: pack 7 asks for attention and is
// still info on the timeline. This differs from packAlertLevel, which gives a warning for high
// risk.
TEST(PackMarker, UrgencyAndTimelineLevelFollowTheRisk) {
  struct Case {
    int pack;
    Urgency urgency;
    AlertLevel level;
  } cases[] = {{5, Urgency::urgent, AlertLevel::danger},
               {7, Urgency::attention, AlertLevel::info},
               {1, Urgency::normal, AlertLevel::info},
               {30, Urgency::normal, AlertLevel::info}};
  for (const auto& c : cases) {
    const PackView* view = findPackView(c.pack);
    ASSERT_TRUE(view) << c.pack;
    PackMarker m = buildPackMarker(*view, "x", "t");
    EXPECT_EQ(m.document.urgency, c.urgency) << c.pack;
    EXPECT_EQ(m.timelineLevel, c.level) << c.pack;
  }
}

TEST(PackMarker, PackWithoutOrganisationsOrWithFewPieces) {
  // A view filled by hand reaches cases the base does not offer: with no organisation the marker
  // says "À vérifier", and with two pieces it lists just those two.
  PackView v;
  v.pack = 99;
  v.title = "Essai";
  v.type = "essai";
  v.risk = PackRisk::high;
  v.documentsRequired = {"une piece", "deux pieces"};
  PackMarker m = buildPackMarker(v, "x", "t");
  EXPECT_EQ(m.document.organization, "À vérifier");
  EXPECT_EQ(m.document.suggestedActions,
            (std::vector<std::string>{"Vérifier : une pièce", "Vérifier : deux pièces"}));
}

}  // namespace
}  // namespace ombrivel
