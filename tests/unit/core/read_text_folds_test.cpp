/*
 * Checks that foldedOnce gives the same text as the fold itself, and that the folds of a long text
 * are kept until forgetDocumentMemos() drops them.
 */
#include "core/read_text_folds.h"

#include <gtest/gtest.h>

#include "core/document_memo.h"

namespace ombrivel {
namespace {

// At least 4000 bytes, with accents, a dash, an underscore and punctuation, so that the three
// folds differ.
std::string longLetter(const std::string& word) {
  std::string text;
  while (text.size() < 4000) text += "Décision de la " + word + " — délai_de recours : deux (2) mois. ";
  return text;
}

TEST(FoldedOnce, GivesEachFoldOfTheText) {
  for (const std::string& text : {longLetter("MDPH"), std::string("court-texte : (AAH)"), std::string()})
    for (TextFold fold : {foldText, foldTextDashes, foldTextPunctuation})
      EXPECT_EQ(*foldedOnce(text, fold), fold(text)) << text.substr(0, 40);
}

TEST(FoldedOnce, FoldsALongTextOnceForEveryFoldUntilForgotten) {
  forgetDocumentMemos();
  const std::string text = longLetter("CPAM");
  // The counter is compared with this earlier value because forgetting does not reset it.
  const std::uint64_t before = textFoldsMade();
  const auto plain = foldedOnce(text, foldText);
  const auto dashes = foldedOnce(text, foldTextDashes);
  EXPECT_EQ(foldedOnce(std::string(text), foldText), plain);  // by content, not by address
  EXPECT_EQ(foldedOnce(text, foldTextDashes), dashes);
  foldedOnce(text, foldTextPunctuation);
  // Three different folds of one text add only one to the count.
  EXPECT_EQ(textFoldsMade(), before + 1);

  // Another text is another fold; a closed vault leaves nothing behind.
  foldedOnce(longLetter("CAF"), foldText);
  EXPECT_EQ(textFoldsMade(), before + 2);
  forgetDocumentMemos();
  EXPECT_EQ(keptDocumentValues(), 0u);
  // Compares the pointers, not the texts: the same text now gets a new fold.
  EXPECT_NE(foldedOnce(text, foldText), plain);
  EXPECT_EQ(textFoldsMade(), before + 3);
}

}  // namespace
}  // namespace ombrivel
