// One pass over a text finds exactly the phrases std::string::find would find.
#include <gtest/gtest.h>

#include "core/text/folded_pieces.h"
#include "knowledge/phrase_automaton.h"

namespace ombrivel {
namespace {

TEST(PhraseAutomaton, FindsTheSamePhrasesAsFind) {
  // The phrases overlap on purpose: "ours" ends "cours", which ends "recours", so one position in
  // the text can complete three phrases and all must be reported. "\xff\xfe" is not valid UTF-8
  // and shows that matching works on bytes.
  const std::vector<std::string> phrases = {"he", "she", "his", "hers", "recours", "cours", "ours", "mdph",
                                            "delai de recours", "a", "élément", "\xff\xfe", "zzz"};
  const std::vector<std::string> texts = {"", "ushers", "le delai de recours mdph", "h", "éléments", "aaaa",
                                          "\xff\xfe\xff", "recour", "his hers she he"};
  // Phrases are added first, then the automaton is built once, then texts are scanned. The same
  // built automaton serves every text, so a scan must leave nothing behind for the next one.
  PhraseAutomaton automaton;
  for (const auto& p : phrases) automaton.add(p);
  automaton.build();
  for (const auto& text : texts) {
    std::vector<bool> found = automaton.scan(text);
    // The result has one flag per phrase, in the order they were added, which lets index i serve
    // both lists.
    ASSERT_EQ(found.size(), phrases.size());
    for (std::size_t i = 0; i < phrases.size(); ++i)
      EXPECT_EQ(found[i], text.find(phrases[i]) != std::string::npos) << "«" << text << "» / «" << phrases[i] << "»";
  }
}

TEST(PhraseAutomaton, RepeatedPhrasesEachGetTheirId) {
  PhraseAutomaton automaton;
  // Both calls end on the same phrase, so keeping a single id per phrase would lose one of the two
  // flags.
  int a = automaton.add("pch");
  int b = automaton.add("pch");
  automaton.build();
  std::vector<bool> found = automaton.scan("refus pch");
  EXPECT_TRUE(found[static_cast<std::size_t>(a)]);
  EXPECT_TRUE(found[static_cast<std::size_t>(b)]);
}

// A text kept as pieces (one per document) answers as the pieces' joined text, phrases
// straddling a seam or a short piece included.
TEST(PhraseAutomaton, PiecesAnswerAsTheirJoinedText) {
  const std::vector<std::string> phrases = {"delai de recours", "recours mdph", "a b c", "mdph", "zzz", "de r"};
  PhraseAutomaton automaton;
  for (const auto& p : phrases) automaton.add(p);
  automaton.build();
  const std::string text = "le delai de recours mdph a b c fin du courrier";
  // Edge splits come first: no piece at all, empty pieces, and one-letter pieces where "a b c"
  // spans three of them.
  std::vector<std::vector<std::string>> splits = {{}, {""}, {"", "", ""}, {"a", "b", "c"}, {"a", "", "b c"}};
  // Every cut at a blank, and every pair of cuts, joined back by joinFoldedPieces.
  std::vector<std::size_t> blanks;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ') blanks.push_back(i);
  // The ten blanks give 10 single cuts and 45 pairs. Each cut drops its blank, which joining puts
  // back.
  for (std::size_t i : blanks) {
    splits.push_back({text.substr(0, i), text.substr(i + 1)});
    for (std::size_t j : blanks)
      if (j > i) splits.push_back({text.substr(0, i), text.substr(i + 1, j - i - 1), text.substr(j + 1)});
  }
  for (const auto& split : splits) {
    std::vector<std::shared_ptr<const std::string>> pieces;
    std::vector<PhraseAutomaton::PieceDigest> digests;
    for (const auto& p : split) {
      pieces.push_back(std::make_shared<const std::string>(p));
      digests.push_back(automaton.digest(p));
    }
    // Pointers are taken only once all digests are stored, because a growing vector may move its
    // elements and leave earlier pointers dangling.
    std::vector<const PhraseAutomaton::PieceDigest*> refs;
    for (const auto& d : digests) refs.push_back(&d);
    const std::string joined = joinFoldedPieces(pieces);
    EXPECT_EQ(automaton.scanPieces(refs), automaton.scan(joined)) << "«" << joined << "» in " << split.size();
  }
}

}  // namespace
}  // namespace ombrivel
