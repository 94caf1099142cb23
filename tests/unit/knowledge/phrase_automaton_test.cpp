// One pass over a text finds exactly the phrases std::string::find would find.
#include <gtest/gtest.h>

#include "knowledge/phrase_automaton.h"

namespace ombrivel {
namespace {

TEST(PhraseAutomaton, FindsTheSamePhrasesAsFind) {
  const std::vector<std::string> phrases = {"he", "she", "his", "hers", "recours", "cours", "ours", "mdph",
                                            "delai de recours", "a", "élément", "\xff\xfe", "zzz"};
  const std::vector<std::string> texts = {"", "ushers", "le delai de recours mdph", "h", "éléments", "aaaa",
                                          "\xff\xfe\xff", "recour", "his hers she he"};
  PhraseAutomaton automaton;
  for (const auto& p : phrases) automaton.add(p);
  automaton.build();
  for (const auto& text : texts) {
    std::vector<bool> found = automaton.scan(text);
    ASSERT_EQ(found.size(), phrases.size());
    for (std::size_t i = 0; i < phrases.size(); ++i)
      EXPECT_EQ(found[i], text.find(phrases[i]) != std::string::npos) << "«" << text << "» / «" << phrases[i] << "»";
  }
}

TEST(PhraseAutomaton, RepeatedPhrasesEachGetTheirId) {
  PhraseAutomaton automaton;
  int a = automaton.add("pch");
  int b = automaton.add("pch");
  automaton.build();
  std::vector<bool> found = automaton.scan("refus pch");
  EXPECT_TRUE(found[static_cast<std::size_t>(a)]);
  EXPECT_TRUE(found[static_cast<std::size_t>(b)]);
}

}  // namespace
}  // namespace ombrivel
