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

}  // namespace
}  // namespace ombrivel
