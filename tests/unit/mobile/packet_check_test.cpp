/*
 * Pins the warnings and blockers that checkMobilePackets returns, with their French wording and
 * their order. The table cases mostly start from a packet that gives neither and spoil it through
 * two helpers working on copies, so a row shows just the change it is about. The first test sends
 * one packet per call; the second sends none, then five, to fix the message for an empty list and
 * the numbering.
 */
#include "mobile/packet_check.h"

#include <gtest/gtest.h>

#include "example_packet_fixture.h"

namespace ombrivel {
namespace {

using Lines = std::vector<std::string>;

// A packet that passes every check, for cases to spoil one member at a time.
Json sound() {
  // This base has to stay free of findings, or the expected lines of the rows built on it would
  // shift. Version 0.1.100 lies between 0.1.64 and 0.1.123, both accepted below, and the named
  // document meets both the need for content and the need for a name or text.
  return {{"schema", "ombrivel.mobile-transfer.v1"},
          {"appVersion", "0.1.100"},
          {"document", {{"name", "lettre.pdf"}}}};
}

// Takes the packet by value, so the change stays in the copy and calls can be nested to set two
// members. A present member is replaced, an absent one added.
Json with(Json packet, const char* key, Json value) {
  packet[key] = std::move(value);
  return packet;
}

// Really removes the member rather than setting it to null, so that absence and null can be tested
// apart, as the two schema rows do.
Json without(Json packet, const char* key) {
  packet.erase(key);
  return packet;
}

// Trouble with the schema, the version or a nameless document only warns; having neither document
// nor dictation blocks. One finding doesn't stop the search for others: the packet 42 gets a
// version warning and a blocker together.
TEST(CheckMobilePacketsTest, OnePacketAtATime) {
  struct Case {
    const char* why;
    Json packet;
    Lines warnings;
    Lines blockers;
  };
  // The version bounds are inclusive: 0.1.64 and 0.1.123 pass, 0.1.63 and 0.1.124 warn. Parts
  // compare as numbers, so 0.1.9 is older than 0.1.64 although "9" sorts after "6" as text. In the
  // last row an empty document object still counts as a document, hence three warnings, in the
  // order schema, version, document, and no blocker.
  const Case cases[] = {
      {"sound", sound(), {}, {}},
      {"the example packet", testing::examplePacket(), {}, {}},
      {"foreign schema", with(sound(), "schema", "autre.v2"),
       {"Paquet 1 : schema non standard (autre.v2). Import prudent."}, {}},
      {"schema that is not a text", with(sound(), "schema", 2),
       {"Paquet 1 : schema non standard (2). Import prudent."}, {}},
      {"no schema is not a foreign one", without(sound(), "schema"), {}, {}},
      {"null schema", with(sound(), "schema", nullptr), {}, {}},
      {"no version", without(sound(), "appVersion"),
       {"Paquet 1 : version mobile absente. Compatibilité à vérifier."}, {}},
      {"version that is not a text", with(sound(), "appVersion", 123),
       {"Paquet 1 : version mobile absente. Compatibilité à vérifier."}, {}},
      {"mobileVersion read when appVersion is absent", with(without(sound(), "appVersion"), "mobileVersion", "0.1.70"),
       {}, {}},
      {"mobileVersion read when appVersion is empty", with(with(sound(), "appVersion", ""), "mobileVersion", "0.1.1"),
       {"Paquet 1 : version mobile ancienne (0.1.1). Certaines données peuvent manquer."}, {}},
      {"appVersion wins over mobileVersion", with(with(sound(), "appVersion", "0.1.64"), "mobileVersion", "0.1.1"), {},
       {}},
      {"oldest supported", with(sound(), "appVersion", "0.1.64"), {}, {}},
      {"oldest supported with a v", with(sound(), "appVersion", "v0.1.64"), {}, {}},
      {"just older", with(sound(), "appVersion", "0.1.63"),
       {"Paquet 1 : version mobile ancienne (0.1.63). Certaines données peuvent manquer."}, {}},
      {"older by number, not by text", with(sound(), "appVersion", "0.1.9"),
       {"Paquet 1 : version mobile ancienne (0.1.9). Certaines données peuvent manquer."}, {}},
      {"newest tested, lab build", with(sound(), "appVersion", "0.1.123-lab"), {}, {}},
      {"newer than tested", with(sound(), "appVersion", "0.1.124"),
       {"Paquet 1 : version mobile plus récente que la version testée (0.1.124). Import partiel possible."}, {}},
      {"neither document nor dictation", {{"schema", "ombrivel.mobile-transfer.v1"}, {"appVersion", "0.1.100"}},
       {}, {"Paquet 1 : document ou dictée absent."}},
      {"not an object", 42, {"Paquet 1 : version mobile absente. Compatibilité à vérifier."},
       {"Paquet 1 : document ou dictée absent."}},
      {"document that is not an object", with(sound(), "document", "lettre.pdf"), {},
       {"Paquet 1 : document ou dictée absent."}},
      {"empty lists are nothing", with(with(without(sound(), "document"), "documents", Json::array()), "dictations",
                                       Json::array()),
       {}, {"Paquet 1 : document ou dictée absent."}},
      {"a list of documents", with(without(sound(), "document"), "documents", {1}), {}, {}},
      {"a list of dictations", with(without(sound(), "document"), "dictations", {{{"raw", "x"}}}), {}, {}},
      {"a dictation", with(without(sound(), "document"), "dictation", Json::object()), {}, {}},
      {"a cleaned voice text counts as a dictation",
       with(without(sound(), "document"), "voiceExtraction", {{"cleanedText", "Je marche peu."}}), {}, {}},
      {"a blank cleaned voice text does not",
       with(without(sound(), "document"), "voiceExtraction", {{"cleanedText", "  "}, {"rawText", "Je marche."}}),
       {}, {"Paquet 1 : document ou dictée absent."}},
      {"document without name nor text", with(sound(), "document", Json::object()),
       {"Paquet 1 : document sans nom et sans texte OCR."}, {}},
      {"blank name", with(sound(), "document", {{"name", " "}}),
       {"Paquet 1 : document sans nom et sans texte OCR."}, {}},
      {"no name but recognised text", with(sound(), "document", {{"ocr_text", "Madame, ..."}}), {}, {}},
      {"no name but a dictation to read", with(with(sound(), "document", Json::object()), "dictation", {{"raw", "x"}}),
       {}, {}},
      {"everything wrong at once",
       {{"schema", "x"}, {"mobileVersion", "0.0.1"}, {"document", Json::object()}},
       {"Paquet 1 : schema non standard (x). Import prudent.",
        "Paquet 1 : version mobile ancienne (0.0.1). Certaines données peuvent manquer.",
        "Paquet 1 : document sans nom et sans texte OCR."},
       {}},
  };
  for (const Case& c : cases) {
    // The braces make a list of one, which is why the rows expect "Paquet 1".
    MobilePacketCheck check = checkMobilePackets({c.packet});
    // The rows share these two assertions, so c.why is what tells which one failed.
    EXPECT_EQ(check.warnings, c.warnings) << c.why;
    EXPECT_EQ(check.blockers, c.blockers) << c.why;
  }
}

TEST(CheckMobilePacketsTest, PacketsAreNumberedFromOne) {
  // An empty list gets a blocker of its own, without a number, as there is no packet to point at.
  EXPECT_EQ(checkMobilePackets({}).blockers, Lines{"Aucun document ou dictée lisible dans le paquet mobile."});
  EXPECT_TRUE(checkMobilePackets({}).warnings.empty());

  Json old = with(sound(), "appVersion", "0.1.2");
  // The sound packet gives no line but still takes number 1, so the first old one is number 2.
  // Repeating the old and the empty packet shows that equal packets are reported separately and
  // not merged.
  MobilePacketCheck check = checkMobilePackets({sound(), old, Json::object(), old, Json::object()});
  EXPECT_EQ(check.warnings,
            (Lines{"Paquet 2 : version mobile ancienne (0.1.2). Certaines données peuvent manquer.",
                   "Paquet 3 : version mobile absente. Compatibilité à vérifier.",
                   "Paquet 4 : version mobile ancienne (0.1.2). Certaines données peuvent manquer.",
                   "Paquet 5 : version mobile absente. Compatibilité à vérifier."}));
  // The numbers are places in the input, not a count of blockers: 3 and 5, not 1 and 2.
  EXPECT_EQ(check.blockers,
            (Lines{"Paquet 3 : document ou dictée absent.", "Paquet 5 : document ou dictée absent."}));
}

}  // namespace
}  // namespace ombrivel
