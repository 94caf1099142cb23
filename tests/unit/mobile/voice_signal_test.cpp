/*
 * Follows a voice signal through its three forms: read from packet JSON, written as one line of
 * text, and parsed back from such a line. Reading repairs or drops bad entries, so the formatter
 * gets a confidence between 0 and 1. Parsing is looser than writing, because the lines may have
 * been edited by hand or lost their accents. Its result keeps the confidence as wording and not as
 * a number.
 */
#include "mobile/voice_signal.h"

#include <gtest/gtest.h>

#include "mobile/digest.h"

namespace ombrivel {
namespace {

TEST(FormatVoiceSignalTest, ReliabilityBandsAndOptionalParts) {
  struct Case {
    double confidence;
    std::vector<std::string> rights;
    std::string quote;
    const char* line;
  };
  // The rows sit on the band edges: 0.85 is already "forte", 0.65 already "moyenne", and 0.64
  // falls to "à relire". Rights and quote are each added after " | " only when present, so an
  // empty one leaves no stray separator.
  const Case cases[] = {
      {0.72, {}, "", "Courses accompagnées (fiabilité moyenne 72%)"},
      {0.85, {}, "", "Courses accompagnées (fiabilité forte 85%)"},
      {0.65, {}, "", "Courses accompagnées (fiabilité moyenne 65%)"},
      {0.64, {}, "", "Courses accompagnées (fiabilité à relire 64%)"},
      {0.005, {}, "", "Courses accompagnées (fiabilité à relire 1%)"},  // halves round up
      {0.9, {"PCH", "CMI"}, "je sors peu", "Courses accompagnées (fiabilité forte 90%) | Pistes à vérifier : PCH, CMI | "
                                           "Extrait source : \"je sors peu\""},
      {0.5, {}, "seul", "Courses accompagnées (fiabilité à relire 50%) | Extrait source : \"seul\""},
  };
  for (const Case& c : cases) {
    MobileVoiceSignal s;
    s.label = "Courses accompagnées";
    s.confidence = c.confidence;
    s.inferredRights = c.rights;
    s.quote = c.quote;
    EXPECT_EQ(formatVoiceSignal(s), c.line);
  }
}

TEST(VoiceSignalReadingTest, ConfidenceIsClampedAndDefaulted) {
  // Six entries give four signals: the blank label and the bare string are dropped. A number out
  // of range is clamped, so 1.7 prints as 100% and -2 becomes 0, while the text "0.9" is not
  // converted and takes the default of 0.5.
  Json packet = {{"voiceExtraction",
                  {{"domains",
                    {{"confidenceSignals",
                      Json::array({Json{{"label", "Marche"}, {"confidence", 1.7}},
                                   Json{{"label", "Courses"}, {"confidence", "0.9"}},
                                   Json{{"label", "Toilette"}, {"confidence", -2}},
                                   Json{{"label", "   "}, {"confidence", 0.9}}, Json{{"confidence", 0.7}},
                                   Json("pas un signal")})}}}}}};
  std::vector<MobileVoiceSignal> signals = mobileVoiceSignals(mobilePacketFromJson(packet));
  ASSERT_EQ(signals.size(), 4u);  // the blank label is dropped, a missing one takes the default
  EXPECT_EQ(formatVoiceSignal(signals[0]), "Marche (fiabilité forte 100%)");
  EXPECT_EQ(signals[1].confidence, 0.5);
  EXPECT_EQ(signals[2].confidence, 0.0);
  EXPECT_EQ(signals[3].label, "Signal mobile à relire");
}

TEST(VoiceSignalReadingTest, SignalsComeFromTheVoiceExtractionElseTheFunctionalObjectAtMostEight) {
  Json many = Json::array();
  for (int k = 0; k < 10; ++k) many.push_back({{"label", "Signal " + std::to_string(k)}});
  Json packet = {{"functionalReality", {{"confidenceSignals", many}}}};
  // Ten signals are cut to eight; with no voice extraction in the packet, the functional object is
  // the source.
  EXPECT_EQ(mobileVoiceSignals(mobilePacketFromJson(packet)).size(), 8u);

  // An empty list in the voice extraction is still the list that is read.
  packet["voiceExtraction"] = {{"domains", {{"confidenceSignals", Json::array()}}}};
  // The fallback depends on the list being absent, not on its being empty, so the ten functional
  // signals stay unread.
  EXPECT_TRUE(mobileVoiceSignals(mobilePacketFromJson(packet)).empty());
}

TEST(ParseVoiceSignalLineTest, ReadsBackWrittenAndHandEditedLines) {
  struct Case {
    const char* line;
    ParsedVoiceSignal expected;
  };
  // In the second row the label regains its accent but the confidence stays "fiabilite", as typed.
  // With two parentheses only the reliability one is taken out, so "(voir note)" remains in the
  // label. A line without reliability gets "fiabilité à relire", and one without a label gets
  // "Signal mobile à vérifier", which is not the default used when reading a packet.
  const Case cases[] = {
      {"Courses accompagnées (fiabilité moyenne 72%) | Pistes à vérifier : PCH, CMI | Extrait source : \"je sors peu\"",
       {"Courses accompagnées", "fiabilité moyenne 72%", "PCH, CMI", "je sors peu"}},
      {"Courses accompagnees   (fiabilite forte 90%) | Pistes a verifier : PCH",
       {"Courses accompagnées", "fiabilite forte 90%", "PCH", ""}},
      {"Marche limitée (Confiance 40 %)", {"Marche limitée", "Confiance 40 %", "", ""}},
      {"Marche (voir note) (fiabilité à relire 30%)", {"Marche (voir note)", "fiabilité à relire 30%", "", ""}},
      {"Aucun signal de dictée structuré à confirmer dans ce paquet.",
       {"Aucun signal de dictée structuré à confirmer dans ce paquet.", "fiabilité à relire", "", ""}},
      {"(fiabilité forte 90%)", {"Signal mobile à vérifier", "fiabilité forte 90%", "", ""}},
      {"", {"Signal mobile à vérifier", "fiabilité à relire", "", ""}},
  };
  for (const Case& c : cases) {
    ParsedVoiceSignal s = parseVoiceSignalLine(c.line);
    EXPECT_EQ(s.label, c.expected.label) << c.line;
    EXPECT_EQ(s.confidence, c.expected.confidence) << c.line;
    EXPECT_EQ(s.rights, c.expected.rights) << c.line;
    EXPECT_EQ(s.quote, c.expected.quote) << c.line;
  }
}

}  // namespace
}  // namespace ombrivel
