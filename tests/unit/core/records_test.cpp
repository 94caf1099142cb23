/*
 * Sends stored JSON with missing, unknown or wrongly typed members through the record readers and
 * back through toJson, then compares what is written. Bad members fall back to a default or are
 * left out instead of making the whole read fail, while a vault that is an array throws. Size
 * labels and slugs are tested separately at their limits.
 */
#include <gtest/gtest.h>

#include "core/records.h"
#include "core/slug.h"

namespace ombrivel {
namespace {

// A stored document as an older or hand-edited vault may hold it.
Json storedDocument(Json changes) {
  // The urgency and confidence here differ from the defaults "normal" and 0, so a kept value can
  // be told from a default.
  Json d = Json{{"id", "d1"}, {"name", "Courrier.pdf"}, {"type", "PDF"}, {"size", 12}, {"addedAt", "2026-01-02"},
                {"organization", "MDPH"}, {"urgency", "urgent"}, {"notes", Json::array()},
                {"suggestedActions", Json::array()}, {"intents", Json::array()}, {"confidence", 0.86}};
  for (auto& [key, value] : changes.items()) {
    // A null change removes the member, so {"organization", nullptr} tests a missing member, not a
    // stored null.
    if (value.is_null()) d.erase(key);
    else d[key] = value;
  }
  return d;
}

TEST(StoredRecords, ReadingIsTolerantAndWritingKeepsTheStoredForm) {
  struct Case {
    const char* what;
    Json changes;
    const char* member;     // member of the written document to look at
    Json written;           // null: the member is left out
  } cases[] = {
      {"unknown urgency reads as normal", Json{{"urgency", "bizarre"}}, "urgency", "normal"},
      {"urgency of the wrong type keeps the default", Json{{"urgency", 3}}, "urgency", "normal"},
      {"known urgency kept", Json::object(), "urgency", "urgent"},
      {"unknown reading status reads as absent", Json{{"ocrStatus", "weird"}}, "ocrStatus", nullptr},
      {"known reading status kept", Json{{"ocrStatus", "partial"}}, "ocrStatus", "partial"},
      {"absent optional stays absent", Json::object(), "pageCount", nullptr},
      {"number read truncated", Json{{"pageCount", 3.7}}, "pageCount", 3},
      {"size of the wrong type reads as 0", Json{{"size", "12"}}, "size", 0},
      {"non-text list items skipped", Json{{"notes", Json::array({"a", 1, nullptr, "b"})}}, "notes",
       Json::array({"a", "b"})},
      {"whole confidence written as an integer", Json{{"confidence", 1.0}}, "confidence", 1},
      {"decimal confidence kept", Json::object(), "confidence", 0.86},
      {"whole number beyond integers stays a decimal", Json{{"confidence", 1e16}}, "confidence", 1e16},
      {"confidence given as text keeps the default", Json{{"confidence", "0.5"}}, "confidence", 0},
      {"flag kept", Json{{"needsReview", false}}, "needsReview", false},
      {"flag of the wrong type reads as absent", Json{{"needsReview", "oui"}}, "needsReview", nullptr},
      {"optional text of the wrong type reads as absent", Json{{"ocrText", 5}}, "ocrText", nullptr},
      {"missing text reads as empty", Json{{"organization", nullptr}}, "organization", ""},
  };
  for (const Case& c : cases) {
    // Each case goes through a full read and write: a stored pageCount of 3.7 becomes 3 in the
    // record and is written as 3.
    const Json written = toJson(fromJson<DossierDocument>(storedDocument(c.changes)));
    // Null means the member must be absent, so writing it as null would fail. Other values are
    // compared as dumped text, because Json equality takes 1 and 1.0 as equal and would miss a
    // change of number form.
    if (c.written.is_null())
      EXPECT_FALSE(written.contains(c.member)) << c.what;
    else
      EXPECT_EQ(written.value(c.member, Json()).dump(), c.written.dump()) << c.what;
  }
}

TEST(StoredRecords, VaultMembersInStoredOrderAndImportReportsOnlyOnceImported) {
  // The unknown role and level must fall back to home and info, and the string among the documents
  // must be dropped without losing its neighbour.
  Json stored = Json{{"version", "0.1"}, {"createdAt", "2026-01-02"}, {"role", "admin"},
                     {"documents", Json::array({storedDocument(Json::object()), "not a document"})},
                     {"timeline", Json::array({Json{{"id", "t"}, {"label", "x"}, {"date", "d"}, {"level", "??"}}})}};
  Vault v = vaultFromJson(stored);
  EXPECT_EQ(v.role, Role::home);
  ASSERT_EQ(v.documents.size(), 1u);
  ASSERT_EQ(v.timeline.size(), 1u);
  EXPECT_EQ(v.timeline[0].level, AlertLevel::info);

  const Json written = toJson(v);
  std::vector<std::string> keys;
  for (auto& [key, value] : written.items()) keys.push_back(key);
  // The two histories and consents are written although the input lacks them; importReports is
  // not.
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "createdAt", "role", "documents", "timeline",
                                            "mobileImportHistory", "mobileExportHistory", "consents"}));
  // Once the optional holds a value, even an empty list is written, as [].
  v.importReports.emplace();
  EXPECT_EQ(toJson(v)["importReports"], Json::array());
  EXPECT_THROW(vaultFromJson(Json::array()), std::runtime_error);
}

// A unit changes only above its limit: 1024 stays in bytes and 1025 becomes 1 Ko. Halves round up:
// 1536 / 1024 = 1.5 gives 2 Ko, and 1310720 / 1048576 = 1.25 gives 1.3 Mo.
TEST(FormatByteSize, StrictBoundaries) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 o"},           {1024, "1024 o"},      {1025, "1 Ko"},         {1536, "2 Ko"},
      {1048576, "1024 Ko"}, {1048577, "1.0 Mo"},   {26214400, "25.0 Mo"},  {1310720, "1.3 Mo"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatByteSize(c.bytes), c.text) << c.bytes;
}

TEST(Slugify, FoldsAndCuts) {
  EXPECT_EQ(slugify("Mobilité / MDPH / PCH"), "mobilite-mdph-pch");
  EXPECT_EQ(slugify(""), "dossier");
  // Text with nothing left to keep gets the same fallback as empty text.
  EXPECT_EQ(slugify("!!! ... ???"), "dossier");
  EXPECT_LE(slugify(std::string(100, 'a')).size(), 64u);
}

}  // namespace
}  // namespace ombrivel
