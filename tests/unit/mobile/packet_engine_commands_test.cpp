// The packet engine commands as `ombrivel engine NAME` runs them: arguments, errors,
// and results that match the functions they wrap.
#include <gtest/gtest.h>

#include "example_packet_fixture.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

using testing::runEngine;

// A missing argument, a wrong type and an unusable value each have their own sentence. For "now",
// the number 5 is refused as not being text, while "hier" is text and is refused as not being a
// date.
TEST(PacketEngineCommandsTest, RefusedArguments) {
  struct Case {
    const char* name;
    // Held as std::string because the nesting row is concatenated at run time; a const char* there
    // would point into a temporary that is gone once the table is built.
    std::string input;
    const char* error;
  };
  // The date 2026-13-45T99:00:00Z has the right shape but month 13, day 45 and hour 99, so shape
  // alone is not enough. In the UTF-8 row, C3 announces a continuation byte and 28 is a plain "(",
  // which makes the sequence invalid.
  const Case cases[] = {
      {"compareVersions", R"({"a":"0.1.64"})", "argument manquant : b"},
      {"compareVersions", R"({"a":"0.1.64","b":64})", "argument texte attendu : b"},
      {"expandMobilePacket", R"({})", "argument manquant : value"},
      {"expandMobilePacket", R"({"value":{},"now":"hier"})", "argument date ISO attendu : now"},
      {"checkMobilePackets", R"({})", "argument manquant : packets"},
      {"checkMobilePackets", R"({"packets":{"document":{}}})", "argument liste attendu : packets"},
      {"mobilePacketToDocument", R"({})", "argument manquant : packet"},
      {"mobilePacketToDocument", R"({"packet":[1,2]})", "argument objet attendu : packet"},
      {"mobilePacketToDocument", R"({"packet":{},"now":5})", "argument texte attendu : now"},
      {"mobilePacketToDocument", R"({"packet":{},"now":"2026-13-45T99:00:00Z"})", "argument date ISO attendu : now"},
      {"checkMobilePackets", R"({"packets":[{"document":{"name":"a)", "Texte JSON illisible."},
      {"checkMobilePackets", "{\"packets\":[{\"schema\":\"\xC3\x28\"}]}", "Texte JSON illisible."},
      {"checkMobilePackets", R"({"packets":)" + std::string(10000, '[') + std::string(10000, ']') + "}",
       "Texte JSON trop imbriqué (plus de 64 niveaux)."},
  };
  for (const auto& c : cases) testing::expectRefused(c.name, c.input, c.error);
}

TEST(PacketEngineCommandsTest, Results) {
  // The result is a difference, not just a sign: 0 and 1 match, then 9 - 64 = -55. The leading "v"
  // and the "-lab" suffix do not count.
  EXPECT_EQ(runEngine("compareVersions", R"({"a":"0.1.9","b":"v0.1.64-lab"})").out, -55);

  testing::EngineRun split = runEngine(
      "expandMobilePacket", R"({"value":{"documents":[{"name":"a"},{"name":"b"}]},"now":"2026-06-12T10:00:00.000Z"})");
  ASSERT_EQ(split.code, 0) << split.err;
  EXPECT_EQ(split.out, Json::parse(R"([
    {"transfer_type":"mobile_document_capture","document":{"name":"a"},"createdAt":"2026-06-12T10:00:00.000Z",
     "source":"Ombrivel Mobile - document 1"},
    {"transfer_type":"mobile_document_capture","document":{"name":"b"},"createdAt":"2026-06-12T10:00:00.000Z",
     "source":"Ombrivel Mobile - document 2"}])"));
  // A value that is a list instead of a packet object is a success with an empty result, not an
  // error.
  EXPECT_EQ(runEngine("expandMobilePacket", R"({"value":[1,2,3]})").out, Json::array());

  // A malformed packet list still gets the user's French answer, not a failure.
  testing::EngineRun numbers = runEngine("checkMobilePackets", R"({"packets":[1,2]})");
  ASSERT_EQ(numbers.code, 0) << numbers.err;
  // Each element that is not an object gets its own blocker, numbered from 1 by its place in the
  // list.
  EXPECT_EQ(numbers.out["blockers"],
            Json::array({"Paquet 1 : document ou dictée absent.", "Paquet 2 : document ou dictée absent."}));
  EXPECT_EQ(runEngine("checkMobilePackets", R"({"packets":[]})").out,
            Json::parse(R"({"warnings":[],"blockers":["Aucun document ou dictée lisible dans le paquet mobile."]})"));
}

TEST(PacketEngineCommandsTest, DocumentFromTheExamplePacket) {
  // "now" is fixed so that two runs can differ only in what is drawn afresh each time.
  Json args = {{"packet", testing::examplePacket()}, {"now", "2026-06-12T10:00:00.000Z"}};
  testing::EngineRun a = runEngine("mobilePacketToDocument", args.dump());
  testing::EngineRun b = runEngine("mobilePacketToDocument", args.dump());
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_NE(a.out["id"], b.out["id"]);
  // Copying the identifier across lets the next line compare the whole document at once, so any
  // other member that varied between runs would show.
  b.out["id"] = a.out["id"];
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out["name"], "Notification CDAPH mobile fictive OCR bruitee.txt");
  EXPECT_EQ(a.out["urgency"], "attention");
  EXPECT_EQ(a.out["ocrStatus"], "success");
  EXPECT_EQ(a.out["readingQuality"], "complete");
  EXPECT_FALSE(a.out.contains("pageCount"));
  EXPECT_GT(a.out["confidence"].get<double>(), 0);  // the real classifier answered
  // The classifier's notes follow the mobile ones.
  EXPECT_GT(a.out["notes"].size(), 15u);

  // Without "now", a packet without createdAt is dated at the time of the run.
  testing::EngineRun undated = runEngine("mobilePacketToDocument", R"({"packet":{"dictation":{"raw":"ok"}}})");
  ASSERT_EQ(undated.code, 0) << undated.err;
  // Only the century is checked, because the real clock is used here and no exact date can be
  // expected.
  EXPECT_TRUE(undated.out["addedAt"].get<std::string>().starts_with("20"));

  // A 20 MB recognised text goes through whole.
  Json big = {{"packet", {{"document", {{"name", "scan.txt"}, {"ocr_text", std::string(20'000'000, 'a')}}}}}};
  testing::EngineRun huge = runEngine("mobilePacketToDocument", big.dump());
  ASSERT_EQ(huge.code, 0) << huge.err;
  // The count must exceed the 20,000,000 letters sent, so a text cut anywhere fails, and so does
  // one that holds nothing besides the recognised letters.
  EXPECT_GT(huge.out["extractedChars"].get<std::int64_t>(), 20'000'000);
}

}  // namespace
}  // namespace ombrivel
