#include "core/text/phrase_groups.h"

#include <gtest/gtest.h>

namespace ombrivel {
namespace {

// The one-pass search must answer exactly as searching each phrase in turn does.
TEST(PhraseGroupsTest, AnswersAsOneSearchPerPhrase) {
  const std::vector<std::vector<std::string>> groups = {
      {"recours", "contestation"},  // two phrases, one group
      {"a"},                        // shorter than a bucket key
      {""},                         // empty: always found
      {},                           // no phrase: never found
      {"é"},                        // two bytes of UTF-8
      {"délai de deux mois"},
      {"ss", "sss"},  // overlapping occurrences
  };
  const PhraseGroups index(groups);
  const std::vector<std::string> texts = {
      "",
      "x",
      "recours",
      "un délai de deux mois pour la contestation",
      "passs",
      "fin du texte : recour",
      "é",
      "ab",
  };
  for (const std::string& text : texts) {
    std::vector<bool> expected;
    for (const auto& g : groups) {
      bool any = false;
      for (const auto& p : g) any = any || text.find(p) != std::string::npos;
      expected.push_back(any);
    }
    EXPECT_EQ(index.find(text), expected) << '"' << text << '"';
  }
}

// A long text is read in stretches side by side: a phrase must be found wherever it
// lies, across the seams between stretches too, and a phrase cut short must not be.
// One phrase is planted at every position of texts of lengths around the point where
// the parallel reading starts.
TEST(PhraseGroupsTest, FindsAPhraseAtEveryPositionOfALongText) {
  const std::string needle = "station debout";
  const PhraseGroups index({{needle}, {"debout limit"}, {"x"}, {"z"}});
  for (std::size_t length : {1000u, 1024u, 1031u, 4099u}) {
    for (std::size_t at = 0; at + needle.size() <= length; ++at) {
      std::string text(length, 'x');
      text.replace(at, needle.size(), needle);
      EXPECT_EQ(index.find(text), (std::vector<bool>{true, false, true, false})) << length << " at " << at;
      // The same place with its last letter changed: nothing but the filler.
      text[at + needle.size() - 1] = 'x';
      EXPECT_EQ(index.find(text), (std::vector<bool>{false, false, true, false})) << length << " at " << at;
    }
  }
}

// Caseless in ASCII only: "MDPH" finds "mdph", an accented capital stays itself.
TEST(PhraseGroupsTest, AsciiCaselessFoldsOnlyAsciiLetters) {
  const PhraseGroups exact({{"mdph"}, {"é"}, {"[x]"}});
  const PhraseGroups caseless({{"mdph"}, {"é"}, {"[x]"}}, PhraseGroups::Case::asciiCaseless);
  struct Case {
    std::string text;
    std::vector<bool> exact, caseless;
  } cases[] = {
      {"la mdph", {true, false, false}, {true, false, false}},
      {"La MDPH", {false, false, false}, {true, false, false}},
      {"La MdPh ÉTÉ", {false, false, false}, {true, false, false}},  // É is not é
      {"été [X]", {false, true, false}, {false, true, true}},
      {"{x}", {false, false, false}, {false, false, false}},  // [ ] are not letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exact.find(c.text), c.exact) << c.text;
    EXPECT_EQ(caseless.find(c.text), c.caseless) << c.text;
  }
}

}  // namespace
}  // namespace ombrivel
