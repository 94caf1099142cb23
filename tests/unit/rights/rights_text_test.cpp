// A dossier's rights text built from one text per document reads exactly as the text
// of the joined documents: same units, same occurrences of every indexed phrase,
// phrases straddling two documents included.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/document_memo.h"
#include "core/text/fold.h"
#include "rights/rights_tables.h"
#include "rights/rights_text.h"

namespace ombrivel {
namespace {

void expectSameText(const RightsText& got, const RightsText& expected, const std::string& what) {
  ASSERT_EQ(got.folded(), expected.folded()) << what;
  ASSERT_EQ(got.length(), expected.length()) << what;
  for (std::size_t i = 0; i < got.length(); ++i) ASSERT_EQ(got.unit(i), expected.unit(i)) << what << " at " << i;
  for (const std::string& phrase : rightsIndexedPhrases()) {
    const auto* a = got.occurrences(phrase);
    const auto* b = expected.occurrences(phrase);
    ASSERT_TRUE(a && b) << phrase;
    EXPECT_EQ(*a, *b) << what << " / «" << phrase << "»";
  }
}

TEST(RightsText, PiecesReadAsTheirJoinedText) {
  // Indexed phrases separated by a non-ASCII word, so that units and bytes differ.
  std::string text;
  const auto& phrases = rightsIndexedPhrases();
  for (std::size_t i = 0; i < phrases.size() && i < 60; ++i) text += phrases[i * 7 % phrases.size()] + " réf ";
  text = foldTextPunctuation(text);
  std::vector<std::size_t> blanks;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ') blanks.push_back(i);
  ASSERT_GT(blanks.size(), 20u);
  std::vector<std::vector<std::string>> splits = {{}, {""}, {"", text, ""}};
  for (std::size_t k = 0; k < blanks.size(); k += 3) {
    const std::size_t i = blanks[k];
    splits.push_back({text.substr(0, i), text.substr(i + 1)});
    if (k + 1 < blanks.size()) {
      const std::size_t j = blanks[k + 1];  // a short middle piece: phrases may span three
      splits.push_back({text.substr(0, i), "", text.substr(i + 1, j - i - 1), text.substr(j + 1)});
    }
  }
  for (const auto& split : splits) {
    std::vector<std::shared_ptr<const RightsText>> pieces;
    std::string joined;
    for (const std::string& p : split) {
      pieces.push_back(std::make_shared<const RightsText>(p));
      if (p.empty()) continue;
      if (!joined.empty()) joined += ' ';
      joined += p;
    }
    expectSameText(RightsText(pieces), RightsText(joined), std::to_string(split.size()) + " pieces");
  }
}

TEST(RightsText, DossierTextFromItsDocuments) {
  DossierDocument a;
  a.id = "a";
  a.name = "Notification MDPH";
  a.ocrText = "La CDAPH a refusé l'AAH.\nMotif : taux d'incapacité inférieur à 50 %";
  DossierDocument b;
  b.id = "b";
  b.name = "Courrier";
  b.ocrText = "PCH\u00a0accordée pour l'aide humaine";
  DossierDocument empty;
  empty.id = "c";
  for (const auto& docs : std::vector<std::vector<DossierDocument>>{{}, {a}, {a, b}, {b, empty, a}, {a, a}})
    expectSameText(dossierRightsText(docs), RightsText(rightsDossierText(docs)), std::to_string(docs.size()) + " documents");
}

// The decision reading keeps its texts in the named memo: the same one at every call,
// filled by dossierRightsText, emptied with the others when the vault closes; asking
// for it with another type is refused rather than read as the wrong values.
TEST(RightsText, KeptInItsNamedMemo) {
  DocumentMemo<RightsText>& memo = keptPerDocument<RightsText>(KeptPerDocument::rightsText);
  EXPECT_EQ(&memo, &keptPerDocument<RightsText>(KeptPerDocument::rightsText));
  DossierDocument letter;
  letter.id = "a";
  letter.ocrText = "La CDAPH a refusé l'AAH.";
  forgetDocumentMemos();
  const std::uint64_t before = memo.computed();
  dossierRightsText({letter});
  dossierRightsText({letter});
  EXPECT_EQ(memo.computed(), before + 1);
  forgetDocumentMemos();
  dossierRightsText({letter});
  EXPECT_EQ(memo.computed(), before + 2);
  EXPECT_THROW(keptPerDocument<int>(KeptPerDocument::rightsText), std::logic_error);
}

}  // namespace
}  // namespace ombrivel
