/*
 * Checks how a mobile packet is cut into single packets and how raw text becomes a list of them.
 * Some tests hand JSON values straight to expandMobilePacket; the others go through
 * readMobilePacketText, which also has to refuse broken text, deep nesting and too many elements.
 * Order matters throughout: the elements of "documents" come first, then those of "dictations",
 * then the packet itself if it has a part of its own. The time is a fixed argument, so a date
 * filled in by the split can be compared exactly.
 */
#include "mobile/packet_split.h"

#include <gtest/gtest.h>

#include "example_packet_fixture.h"

namespace ombrivel {
namespace {

const char* kNow = "2026-06-12T10:00:00.000Z";

using Lines = std::vector<std::string>;

// Values are dumped so that text keeps its quotes: an empty source reads as two quote marks and
// cannot be confused with "-", which means absent. The contains test must come first, because
// reading a missing key of a const Json is undefined.
Lines member(const std::vector<Json>& packets, const char* key) {
  Lines out;
  for (const Json& p : packets) out.push_back(p.contains(key) ? p[key].dump() : "-");
  return out;
}

TEST(ExpandMobilePacketTest, WhatEachSinglePacketCarries) {
  struct Case {
    const char* why;
    Json packet;
    Lines transferTypes;  // dumped, "-" when absent
    Lines sources;
  };
  // In the row with skipped elements, the list 1, b, "c", d yields documents 2 and 4: the number
  // is the place in the list, not the count of usable elements. In the row that mixes all parts,
  // the empty source is replaced by a numbered default in the copies, while the packet itself
  // keeps it empty.
  const Case cases[] = {
      {"not an object", Json::array({Json{{"document", {{"name", "a"}}}}}), {}, {}},
      {"text", "paquet", {}, {}},
      {"none of the four members", {{"voiceExtraction", {{"cleanedText", "bonjour"}}}, {"source", "x"}}, {}, {}},
      {"empty lists", {{"documents", Json::array()}, {"dictations", Json::array()}}, {}, {}},
      {"a document that is not an object", {{"document", "lettre.pdf"}, {"dictation", nullptr}}, {}, {}},
      {"a lone document is kept as it is",
       {{"transfer_type", "mobile_bundle"}, {"document", {{"name", "a"}}}},
       {"\"mobile_bundle\""},
       {"-"}},
      {"a lone dictation", {{"dictation", {{"raw", "r"}}}}, {"-"}, {"-"}},
      {"list elements that are not objects are skipped but keep the count",
       {{"documents", {1, {{"name", "b"}}, "c", {{"name", "d"}}}}},
       {"\"mobile_document_capture\"", "\"mobile_document_capture\""},
       {"\"Ombrivel Mobile - document 2\"", "\"Ombrivel Mobile - document 4\""}},
      {"documents, then dictations, then the packet itself",
       {{"source", ""},
        {"transfer_type", "mobile_bundle"},
        {"dictation", {{"raw", "r"}}},
        {"dictations", {{{"cleaned", "c1"}}}},
        {"documents", {{{"name", "d1"}}, {{"name", "d2"}}}}},
       {"\"mobile_document_capture\"", "\"mobile_document_capture\"", "\"mobile_dictation\"", "\"mobile_bundle\""},
       {"\"Ombrivel Mobile - document 1\"", "\"Ombrivel Mobile - document 2\"", "\"Ombrivel Mobile - dictée 1\"",
        "\"\""}},
      {"the packet's own source wins",
       {{"source", "Téléphone de Lou"}, {"dictations", {{{"raw", "a"}}, {{"raw", "b"}}}}},
       {"\"mobile_dictation\"", "\"mobile_dictation\""},
       {"\"Téléphone de Lou\"", "\"Téléphone de Lou\""}},
  };
  for (const Case& c : cases) {
    std::vector<Json> out = expandMobilePacket(c.packet, kNow);
    // Comparing whole lists also checks how many packets came out and in which order.
    EXPECT_EQ(member(out, "transfer_type"), c.transferTypes) << c.why;
    EXPECT_EQ(member(out, "source"), c.sources) << c.why;
    // No result may keep a list, or expanding it again would produce the same elements a second
    // time.
    for (const Json& single : out) {
      EXPECT_FALSE(single.contains("documents")) << c.why;
      EXPECT_FALSE(single.contains("dictations")) << c.why;
    }
  }
}

TEST(ExpandMobilePacketTest, SplitCopiesSwapTheirPartAndKeepEverythingElse) {
  Json packet = testing::examplePacket();
  packet["dictation"] = {{"raw", "note principale"}};
  packet["documents"] = Json::array({Json{{"name", "second.pdf"}}});
  packet["extra"] = {{"unknown", 1}};
  // Without a date of its own, the packet forces the split to fill in the given time, which the
  // copies must show and the packet itself must not.
  packet.erase("createdAt");
  std::vector<Json> out = expandMobilePacket(packet, kNow);
  // One element of "documents", one of "dictations" and the packet itself make three.
  ASSERT_EQ(out.size(), 3u);

  const Json& doc = out[0];
  EXPECT_EQ(doc["document"], Json({{"name", "second.pdf"}}));
  // The packet's main note must not ride along with a copy, or the same dictation would arrive
  // once with the document and once more with the packet itself.
  EXPECT_FALSE(doc.contains("dictation"));
  EXPECT_EQ(doc["createdAt"], kNow);
  const Json& note = out[1];
  EXPECT_EQ(note["dictation"]["cleaned"], packet["dictations"][0]["cleaned"]);
  EXPECT_FALSE(note.contains("document"));
  EXPECT_EQ(note["createdAt"], kNow);
  // The packet itself keeps its own parts and gets no date it did not have.
  const Json& self = out[2];
  EXPECT_EQ(self["document"], packet["document"]);
  EXPECT_EQ(self["dictation"], packet["dictation"]);
  EXPECT_FALSE(self.contains("createdAt"));
  // "extra" is a member made up for this test: members the split does not know have to travel
  // unchanged as well.
  for (const Json& single : out)
    for (const char* key : {"functionalReality", "coherence", "metadata", "guardrails", "extra", "schema", "appVersion"})
      EXPECT_EQ(single[key], packet[key]) << key;

  packet["createdAt"] = "2026-01-02T03:04:05.000Z";
  // A date the packet already has wins over the time passed in.
  EXPECT_EQ(expandMobilePacket(packet, kNow)[0]["createdAt"], "2026-01-02T03:04:05.000Z");
}

TEST(ReadMobilePacketTextTest, ListsAreTakenElementByElement) {
  // Two packets of two documents and one dictation each: six single packets, each
  // packet's documents before the packet itself.
  Json a = {{"source", "A"}, {"documents", {{{"name", "a1"}}, {{"name", "a2"}}}}, {"dictation", {{"raw", "a"}}}};
  Json b = {{"source", "B"}, {"documents", {{{"name", "b1"}}, {{"name", "b2"}}}}, {"dictation", {{"raw", "b"}}}};
  // The spaces, newlines and indentation are deliberate: a pasted or pretty-printed packet must
  // read like a compact one.
  MobilePacketText read = readMobilePacketText("  \n" + Json::array({a, b}).dump(2) + "\n", kNow);
  ASSERT_FALSE(read.error);
  Lines order;
  for (const Json& p : read.packets)
    order.push_back(p.contains("document") ? p["document"]["name"].get<std::string>()
                                           : "dictée " + p["dictation"]["raw"].get<std::string>());
  EXPECT_EQ(order, (Lines{"a1", "a2", "dictée a", "b1", "b2", "dictée b"}));
}

// Text that cannot be parsed gives an error, while blank text or valid JSON without a packet gives
// no error and an empty list. A caller must therefore check both; planMobileImport, for one, turns
// the list of numbers into a failure of its own.
TEST(ReadMobilePacketTextTest, MalformedTextGivesAFrenchErrorOrNothing) {
  std::string deep(10000, '[');
  deep += std::string(10000, ']');
  std::string badUtf8 = std::string("{\"document\":{\"name\":\"lettre") + "\xC3\x28" + "\"}}";
  struct Case {
    const char* why;
    std::string text;
    std::optional<std::string> error;
    std::size_t packets;
  };
  const Case cases[] = {
      {"blank", " \t\r\n ", std::nullopt, 0},
      {"not JSON", "{\"document\": ", "Texte JSON illisible.", 0},
      {"plain text", "Bonjour docteur", "Texte JSON illisible.", 0},
      {"invalid UTF-8 inside a string", badUtf8, "Texte JSON illisible.", 0},
      {"nested ten thousand levels", deep, "Texte JSON trop imbriqué (plus de 64 niveaux).", 0},
      {"a list of numbers", "[1, 2, 3]", std::nullopt, 0},
      {"a number", "42", std::nullopt, 0},
      {"null", "null", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    MobilePacketText read = readMobilePacketText(c.text, kNow);
    EXPECT_EQ(read.error, c.error) << c.why;
    EXPECT_EQ(read.packets.size(), c.packets) << c.why;
  }
}

TEST(ReadMobilePacketTextTest, AHugeTextMemberIsCarriedWhole) {
  std::string big(20 * 1024 * 1024, 'a');
  Json packet = {{"document", {{"name", "scan.jpg"}, {"ocr_text", big}}}};
  MobilePacketText read = readMobilePacketText(packet.dump(), kNow);
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.packets.size(), 1u);
  // get_ref reads the string in place and so avoids another 20 MiB copy. Comparing sizes also
  // keeps a failure from printing the whole text.
  EXPECT_EQ(read.packets[0]["document"]["ocr_text"].get_ref<const std::string&>().size(), big.size());
}


TEST(ExpandMobilePacketTest, ALargeContextIsNotRepeatedOverEveryElement) {
  // 200 empty documents beside 2 MB of context: repeated, it would be 400 MB.
  Json packet = {{"schema", "ombrivel.mobile-transfer.v1"},
                 {"appVersion", "0.1.120"},
                 {"source", "Téléphone de Lou"},
                 {"voiceExtraction", {{"cleanedText", std::string(2 * 1024 * 1024, 'a')}}},
                 {"documents", Json::array()}};
  for (int i = 0; i < 200; ++i) packet["documents"].push_back(Json::object());
  std::vector<Json> out = expandMobilePacket(packet, kNow);
  ASSERT_EQ(out.size(), 200u);
  EXPECT_EQ(out[0]["voiceExtraction"], packet["voiceExtraction"]) << "the first copy carries the context";
  // The sum leaves out the first copy, which rightly holds the 2 MB. The other 199 must stay under
  // 200 KiB together, about 1 KiB each, so even one repeated context would break the bound.
  std::size_t total = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    EXPECT_FALSE(out[i].contains("voiceExtraction")) << i;
    EXPECT_EQ(out[i]["source"], "Téléphone de Lou") << i;
    EXPECT_EQ(out[i]["appVersion"], "0.1.120") << i;
    EXPECT_EQ(out[i]["transfer_type"], "mobile_document_capture") << i;
    total += out[i].dump().size();
  }
  EXPECT_LT(total, 200u * 1024u);

  // A small context still travels with each element, as the phone's bundles need.
  packet["voiceExtraction"]["cleanedText"] = "marche difficile";
  // The same 200 elements are split again with a context of a few bytes, so it is the size of the
  // context, not the number of elements, that decides whether it is repeated.
  for (const Json& single : expandMobilePacket(packet, kNow))
    EXPECT_EQ(single["voiceExtraction"]["cleanedText"], "marche difficile");
}

TEST(ReadMobilePacketTextTest, MoreThanTheElementLimitIsRefusedBeforeSplitting) {
  // Builds a packet with the given number of empty documents. With "own" set, the packet also has
  // a dictation and so counts as one more element itself.
  auto packetOf = [](std::size_t documents, bool own) {
    Json p = {{"documents", Json::array()}};
    for (std::size_t i = 0; i < documents; ++i) p["documents"].push_back(Json::object());
    if (own) p["dictation"] = {{"raw", "r"}};
    return p;
  };
  const std::string refusal =
      "Paquet mobile refusé : il contient plus de 5 000 documents ou dictées. Envoyez-le en plusieurs fois.";
  struct Case {
    const char* why;
    Json value;
    std::optional<std::string> error;
  };
  // With the limit of 5 000 named in the refusal, the first row sits exactly on it and passes, and
  // the second reaches 5 001 through its own dictation. The last has 2 500 + 2 500 + 1: neither
  // packet is too large alone, so the count must run over the whole text.
  const Case cases[] = {
      {"at the limit", packetOf(kMobilePacketElementLimit, false), std::nullopt},
      {"one more", packetOf(kMobilePacketElementLimit, true), refusal},
      {"spread over a list of packets",
       Json::array({packetOf(kMobilePacketElementLimit / 2, false), packetOf(kMobilePacketElementLimit / 2, true)}),
       refusal},
  };
  for (const Case& c : cases) {
    MobilePacketText read = readMobilePacketText(c.value.dump(), kNow);
    EXPECT_EQ(read.error, c.error) << c.why;
    // Packets and error exclude each other here: a refusal returns no partial list, and an
    // accepted text returns at least one packet.
    EXPECT_EQ(read.packets.empty(), c.error.has_value()) << c.why;
  }
}

}  // namespace
}  // namespace ombrivel
