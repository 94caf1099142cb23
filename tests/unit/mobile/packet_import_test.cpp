// From a packet text to documents in a vault: what is refused before anything is
// written, and what one import writes (documents, history, timeline).
#include "mobile/packet_import.h"

#include <gtest/gtest.h>

#include "analysis/classifier.h"
#include "example_packet_fixture.h"

namespace ombrivel {
namespace {

const char* kNow = "2026-06-12T10:00:00.000Z";

// Imports one packet into a throwaway vault. The documents come back as a span, which owns
// nothing, so they are copied while the vault is still alive. If nothing was imported, at(0)
// throws and the test fails instead of reading past the end.
DossierDocument importOne(const Json& packet) {
  Vault vault;
  auto docs = importMobilePacketsInto(vault, {packet}, {}, kNow, classifyDocument);
  return std::vector<DossierDocument>(docs.begin(), docs.end()).at(0);
}

std::vector<std::string> names(std::span<const DossierDocument> docs) {
  std::vector<std::string> out;
  for (const auto& d : docs) out.push_back(d.name);
  return out;
}

// One bundle splits into three single packets: its two documents, then the packet itself for its
// own dictation. The tag goes into names and texts so that the output shows which bundle a
// document came from.
Json bundle(const std::string& tag) {
  return Json{{"schema", "ombrivel.mobile-transfer.v1"},
              {"appVersion", "0.1.100"},
              {"transfer_type", "mobile_bundle"},
              {"documents", Json::array({Json{{"name", tag + "-1.txt"}, {"ocr_text", "Courrier CAF " + tag}},
                                         Json{{"name", tag + "-2.txt"}, {"ocr_text", "Courrier CPAM " + tag}}})},
              {"dictation", Json{{"raw", "Je marche peu, " + tag}}}};
}

TEST(MobileImportPlanTest, MalformedTextsAreRefusedWithTheirReason) {
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  // The string and both objects are left open, so the parser must read all 20 MiB before it can
  // tell that the text is broken.
  const std::string hugeUnterminated = "{\"document\":{\"ocr_text\":\"" + std::string(20 * 1024 * 1024, 'a');
  struct Case {
    const char* why;
    std::string text;
    // Only the start of the message is compared, since the reader may add details after it, such
    // as the nesting limit.
    std::string failureStart;
  };
  const Case cases[] = {
      {"not JSON", "{paquet", "Texte JSON illisible"},
      {"a list of numbers", "[1, 2, 3]", "Aucun document ou dictée lisible dans le paquet mobile."},
      {"nested 10 000 deep", deep, "Texte JSON trop imbriqué"},
      {"invalid UTF-8", "{\"document\":{\"name\":\"\xff\xfe\"}}", "Texte JSON illisible"},
      {"a 20 MB string that never ends", hugeUnterminated, "Texte JSON illisible"},
      {"voice extraction alone splits into nothing", R"({"voiceExtraction":{"cleanedText":"bonjour"}})",
       "Aucun document ou dictée lisible dans le paquet mobile."},
  };
  for (const auto& c : cases) {
    MobileImportPlan plan = planMobileImport(c.text, kNow);
    // substr(0, n) accepts a string shorter than n, so an empty failure is reported as a mismatch
    // and does not throw.
    EXPECT_EQ(plan.failure.substr(0, c.failureStart.size()), c.failureStart) << c.why << ": " << plan.failure;
    // A refused text must leave no packet behind, or a caller that looked only at the packets
    // would import part of it.
    EXPECT_TRUE(plan.packets.empty()) << c.why;
  }
}

TEST(MobileImportPlanTest, WarningsAndReadableText) {
  // Versions are ordered by number: 0.1.9 is called old here while 0.1.70 below is not, although
  // comparing them as text would put 0.1.9 last. An old version is a warning only, so the plan
  // still succeeds.
  MobileImportPlan old = planMobileImport(R"({"appVersion":"0.1.9","document":{"name":"a.txt","ocr_text":"x"}})", kNow);
  EXPECT_TRUE(old.failure.empty());
  EXPECT_EQ(old.warnings, std::vector<std::string>{
                              "Paquet 1 : version mobile ancienne (0.1.9). Certaines données peuvent manquer."});
  EXPECT_TRUE(old.anyReadable);

  MobileImportPlan photo = planMobileImport(R"({"appVersion":"0.1.70","document":{"name":"photo.jpg"}})", kNow);
  EXPECT_TRUE(photo.failure.empty());
  EXPECT_TRUE(photo.warnings.empty());
  EXPECT_FALSE(photo.anyReadable) << "a named photo without text is importable only as a marker";

  // The warnings go one per line between the heading and the question, with a blank line before
  // the question.
  EXPECT_EQ(partialCompatibilityQuestion({"A.", "B."}),
            "Paquet mobile partiellement compatible :\nA.\nB.\n\nImporter quand même avec relecture obligatoire ?");
}

TEST(MobileImportTest, TwoBundlesGiveSixDocumentsInTheirOrder) {
  // Two bundles of three single packets each make the six documents expected below. The dictations
  // carry no file name, so both get the same default one.
  const std::string text = Json::array({bundle("p1"), bundle("p2")}).dump();
  MobileImportPlan plan = planMobileImport(text, kNow);
  ASSERT_TRUE(plan.failure.empty()) << plan.failure;
  Vault vault;
  // A document already in the vault is needed to show on which side the new ones are inserted.
  vault.documents.push_back(DossierDocument{});
  vault.documents.back().name = "déjà là.pdf";
  auto added = importMobilePacketsInto(vault, plan.packets, plan.warnings, kNow, classifyDocument);

  const std::vector<std::string> expected = {"p1-1.txt", "p1-2.txt", "Capture mobile - document transmis.txt",
                                             "p2-1.txt", "p2-2.txt", "Capture mobile - document transmis.txt"};
  EXPECT_EQ(names(added), expected);
  ASSERT_EQ(vault.documents.size(), 7u);
  EXPECT_EQ(vault.documents[0].name, "p1-1.txt") << "new documents go in front, in packet order";
  EXPECT_EQ(vault.documents[6].name, "déjà là.pdf");

  // The whole import makes one history record, however many bundles it held. Its count is the
  // number of single packets, 6, not the number of bundles, 2.
  ASSERT_EQ(vault.mobileImportHistory.size(), 1u);
  const MobileImportRecord& r = vault.mobileImportHistory[0];
  EXPECT_EQ(r.count, 6);
  EXPECT_EQ(r.source, "Ombrivel Mobile - document 1") << "the first single packet's source";
  EXPECT_EQ(r.importedAt, kNow);
  EXPECT_LE(r.received.size(), 8u);
  EXPECT_LE(r.documents.size(), 6u);

  // The timeline runs the opposite way to the documents: each packet's entry goes in front of the
  // previous one, so the last packet comes first and p1-1.txt ends at the back.
  ASSERT_EQ(vault.timeline.size(), 6u);
  EXPECT_EQ(vault.timeline.front().label, "Paquet mobile importé : Capture mobile - document transmis.txt");
  EXPECT_EQ(vault.timeline.back().label, "Paquet mobile importé : p1-1.txt");
  // The wording depends on the number of documents: several give a count, a single one gives its
  // name. first(1) narrows the same result to one document to reach the second form.
  EXPECT_EQ(mobileImportLastAction(added), "6 paquets mobiles importés dans le dossier");
  EXPECT_EQ(mobileImportLastAction(added.first(1)), "Paquet mobile importé : p1-1.txt");
}

TEST(MobileImportTest, HistoryKeepsTheTwentyNewestAndCutsItsLists) {
  Vault vault;
  // 21 imports are one more than the history holds, so exactly one record, "import 0", must fall
  // off the old end and "import 1" becomes the last.
  for (int i = 0; i < 21; ++i) {
    Json p = testing::examplePacket();
    p["source"] = "import " + std::to_string(i);
    // The warning carries the same number as the source, which shows that each record keeps the
    // warnings of its own import.
    importMobilePacketsInto(vault, {p}, {"W" + std::to_string(i)}, kNow, classifyDocument);
  }
  ASSERT_EQ(vault.mobileImportHistory.size(), 20u);
  EXPECT_EQ(vault.mobileImportHistory.front().source, "import 20");
  EXPECT_EQ(vault.mobileImportHistory.back().source, "import 1");
  EXPECT_EQ(vault.mobileImportHistory.front().warnings, std::vector<std::string>{"W20"});
  EXPECT_EQ(vault.documents.size(), 21u) << "documents are never dropped with the history";

  // Many documents, each with its own received lines: the union is cut, not the import.
  std::vector<Json> many;
  // Twelve documents with twelve different types exceed the limits of 8 and 6, so a list that was
  // not cut would be seen. The empty source tests the fallback name at the same time.
  for (int i = 0; i < 12; ++i)
    many.push_back(Json{{"source", ""},
                        {"document", {{"name", "d" + std::to_string(i) + ".txt"}, {"ocr_text", "t"}}},
                        {"metadata", {{"suspected_document_type", "Type " + std::to_string(i)}}}});
  Vault v2;
  importMobilePacketsInto(v2, many, {}, kNow, classifyDocument);
  const MobileImportRecord& r = v2.mobileImportHistory.front();
  EXPECT_EQ(r.source, "Ombrivel Mobile") << "an empty source reads as the default";
  EXPECT_LE(r.received.size(), 8u);
  EXPECT_LE(r.missing.size(), 6u);
  EXPECT_LE(r.alerts.size(), 6u);
  // An exact count, unlike the upper bounds above: 12 documents were imported, so the list must be
  // full at 6.
  EXPECT_EQ(r.documents.size(), 6u);
}

TEST(MobileImportTest, NoPacketWritesNothing) {
  Vault vault;
  // A warning is passed on purpose: without a packet, even a warning must not create a history
  // record.
  EXPECT_TRUE(importMobilePacketsInto(vault, {}, {"W"}, kNow, classifyDocument).empty());
  EXPECT_TRUE(vault.mobileImportHistory.empty());
  EXPECT_TRUE(vault.timeline.empty());
}

TEST(MobileImportTest, PhoneOrganisationWins) {
  // The recognised text names a different organisation from the one the phone sent, so the two
  // sources disagree and the result shows which one is kept.
  DossierDocument d = importOne(Json{{"document", {{"name", "lettre.txt"},
                                                   {"organization", "CAF"},
                                                   {"ocr_text", "Maison departementale des personnes handicapees"}}}});
  EXPECT_EQ(d.organization, "CAF");
}

}  // namespace
}  // namespace ombrivel
