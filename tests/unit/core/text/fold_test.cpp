#include "core/text/fold.h"

#include <gtest/gtest.h>

#include "core/text/js_regex.h"
#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {
namespace {

struct FoldCase {
  TextFold fold;
  const char* input;
  const char* expected;
};

TEST(Fold, EachFoldKeepsAndDropsWhatItShould) {
  const FoldCase cases[] = {
      {foldTextPunctuation, "Décision d’accord (AAH) : 80 %", "decision d accord aah 80 %"},
      {foldTextDashes, "Sensitivo-motrice_sévère", "sensitivo motrice severe"},
      {foldText, "DÉLAI\n2 mois", "delai 2 mois"},
      // foldText keeps dashes, punctuation and both apostrophes.
      {foldText, "Sensitivo-motrice d’accord, l'AAH !", "sensitivo-motrice d’accord, l'aah !"},
      // foldTextDashes keeps punctuation and apostrophes.
      {foldTextDashes, "d’accord -- (l'AAH)", "d’accord (l'aah)"},
      {foldTextPunctuation, "[a]/b;c__d--e.f", "a b c d e f"},
      {foldTextPunctuation, "«Prime» ? !", "«prime» ? !"},
      // Every Unicode white space collapses; both ends trimmed.
      {foldText, "\u00A0 a\u2028\u3000b\t\uFEFF", "a b"},
      // Ligatures stay; combining accents typed separately go too.
      {foldText, "Œuvre ÆTHER", "œuvre æther"},
      {foldText, "Ce\u0301de\u0300", "cede"},
      // Characters outside the BMP pass through unchanged.
      {foldText, "Douleur \U0001F622 FORTE", "douleur \U0001F622 forte"},
      // Dotted capital I lowers to i + U+0307, which the accent step removes.
      {foldText, "İ", "i"},
      {foldText, "", ""},
      {foldTextDashes, "---", ""},
  };
  for (const FoldCase& c : cases) EXPECT_EQ(c.fold(c.input), c.expected) << c.input;
}

TEST(Fold, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(foldText("A\xFF" "B\xC3"), "a\uFFFDb\uFFFD");
  EXPECT_EQ(foldTextPunctuation("\x80:\x80"), "\uFFFD \uFFFD");
}

// Readers of a whole dossier fold each document's texts once and join the folds with
// blanks instead of folding the joined texts: the two must never differ, whatever lies
// at the seams.
TEST(Fold, JoiningFoldsEqualsFoldingTheJoinedTexts) {
  std::vector<std::vector<std::string>> cases = {
      {"Certificat MÉDICAL", "marche limitée"},
      {"  trailing blanks \n", "\u00A0leading no-break space"},
      {"", "   ", "only the last", ""},
      {"ΟΔΟΣ", "ΣΑΣ"},                         // capital sigmas at the ends of words
      {"e", "\u0301accent opening a text"},     // a combining mark after the seam
      {"cut sequence \xC3", "\xA9 lone continuation"},
      {"tab\t", "\u2028line separator", "\U0001F622 emoji"},
      {"İ", "ﬁ ligature", "→ arrow"},           // outside the folding table
  };
  cases.push_back({"trait-", "-d'union", "__souligné_"});  // runs of dashes at the seams
  cases.push_back({"fin.", "(suite)", "a/b,", ";c"});       // punctuation at the seams
  for (TextFold fold : {foldText, foldTextDashes, foldTextPunctuation}) {
    for (const auto& pieces : cases) {
      std::string joined, joinedFolds;
      for (const std::string& p : pieces) {
        joined += (joined.empty() ? "" : " ") + p;
        joinedFolds = joinFolded(joinedFolds, fold(p));
      }
      EXPECT_EQ(joinedFolds, fold(joined)) << joined;
    }
  }
}

// The dashes and punctuation folds of a long text are made from its plain fold.
TEST(Fold, RefoldingThePlainFoldEqualsFoldingTheText) {
  const char* inputs[] = {
      "Décision d’accord (AAH) : 80 %", "Sensitivo-motrice_sévère", "d’accord -- (l'AAH)", "[a]/b;c__d--e.f",
      " -début et fin- ", "a \u00A0- \u2028_ b", "x.-.y", "'", "  ", "A\xFF-B\xC3", "ΟΔΟΣ-ΣΑΣ", "İ/ﬁ → é",
      "", "---", "« Prime » ? !",
  };
  for (TextFold fold : {foldText, foldTextDashes, foldTextPunctuation})
    for (const char* input : inputs) EXPECT_EQ(refold(foldText(input), fold), fold(input)) << input;
}

TEST(MentionsAny, PlainSubstringOfFoldedKeywords) {
  struct Case {
    const char* text;
    std::vector<std::string> keywords;
    TextFold fold;
    bool expected;
  } cases[] = {
      {"Une semaine", {"main"}, foldText, true},        // no word boundaries
      {"AIDE HUMAINE", {"main"}, foldText, true},
      {"prime d'activite", {"prime d'activité"}, foldText, true},
      {"prime d’activité", {"prime d'activité"}, foldText, false},  // typographic apostrophe
      {"prime d’activité", {"prime d activite"}, foldTextPunctuation, true},
      {"certificat_medical", {"certificat médical"}, foldTextDashes, true},
      {"texte", {"", "  "}, foldText, false},  // empty keywords carry no information
      {"", {"a"}, foldText, false},
      {"texte", {}, foldText, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mentionsAny(c.fold(c.text), c.keywords, c.fold), c.expected) << c.text;
}

TEST(UniqueNonEmpty, KeepsFirstOccurrenceInOrder) {
  EXPECT_EQ(uniqueNonEmpty(std::vector<std::string>{"b", "", "a", "b", "c", "a"}),
            (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(uniqueNonEmpty(std::vector<std::optional<std::string>>{std::nullopt, "x", "", "x", "y"}),
            (std::vector<std::string>{"x", "y"}));
}

TEST(Joined, SeparatorsBetweenTheFirstItems) {
  struct Case {
    std::vector<std::string> items;
    const char* separator;
    std::size_t atMost;
    std::string expected;
  };
  const std::size_t all = std::numeric_limits<std::size_t>::max();
  const Case cases[] = {
      {{}, ", ", all, ""},
      {{"a"}, ", ", all, "a"},
      {{"a", "b", "c"}, " · ", all, "a · b · c"},
      {{"", "b", ""}, "/", all, "/b/"},  // an empty item keeps its separators
      {{"a", "b", "c"}, "\n", 2, "a\nb"},
      {{"a", "b"}, ", ", 5, "a, b"},
      {{"a", "b"}, ", ", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(c.items, c.separator, c.atMost), c.expected);
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// French text is folded character by character from a table; any other character
// sends the whole text through ICU. Both routes must agree on every character the
// table covers: a CJK character appended forces the ICU route.
TEST(Fold, TableRouteAgreesWithIcuRoute) {
  // A character outside the table sends only its own word through ICU; lower-casing
  // in context (Greek final sigma) and combining marks stay within a word.
  for (const char* text : {"ΟΔΟΣ ΟΔΟΣ. Été → ÉTÉ", "AΣ b ΣA", "Ce\u0301de\u0300 \u0301É", "\xF0 É\tΣ\n→"}) {
    EXPECT_EQ(foldText(text), trimJs(JsRegex("\\s+").replaceAll(lowerNoAccents(sanitizeUtf8(text)), " "))) << text;
  }

  std::u16string all;
  for (char16_t c = 0x20; c < 0x250; ++c) all += c;
  for (char16_t c = 0x2000; c < 0x2070; ++c) all += c;
  for (char16_t c = 0x20A0; c < 0x20D0; ++c) all += c;
  const std::string text = toUtf8(all) + " Œuvre d’ÉTÉ — 12 € « À VÉRIFIER »";
  for (TextFold fold : {foldText, foldTextDashes, foldTextPunctuation}) {
    EXPECT_EQ(fold(text) + " \u4E2D", fold(text + " \u4E2D"));
  }
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// ASCII is checked eight bytes at a time and folded a whole run at a time; whatever
// follows such a run (a bad byte, an accent, a wide space, a character outside the BMP,
// a letter whose fold is two characters) must be read as the character-by-character
// definitions read it.
TEST(Fold, AsciiFastPathsAgreeWithTheDefinitionsAtEveryOffset) {
  const std::string inserts[] = {"\xFF", "\xC3", "\xC3\xA9", "\xE2\x80\xAF", "\xF0\x9F\x98\xA2", "\xED\xA0\x80",
                                 "\xC2\xA0", "\xE3\x80\x80X", "_-",
                                 // overlong, beyond U+10FFFF, cut short: each a bad byte or more
                                 "\xC0\x80", "\xE0\x80\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98", "\xC5\x89"};
  const JsRegex spaces("\\s+");
  for (std::size_t at = 0; at < 20; ++at) {
    for (const std::string& insert : inserts) {
      const std::string s = std::string(at, 'A') + insert + " Bc\t\nD" + std::string(17 - at % 9, 'e') + insert;
      const std::u16string u = toUtf16(s);
      SCOPED_TRACE(std::to_string(at) + " " + insert);
      EXPECT_EQ(sanitizeUtf8(s), toUtf8(u));
      EXPECT_EQ(utf16Length(s), u.size());
      EXPECT_EQ(collapseWhiteSpace(s), trimJs(spaces.replaceAll(s, " ")));
      EXPECT_EQ(foldText(s), trimJs(spaces.replaceAll(lowerNoAccents(toUtf8(u)), " ")));
      EXPECT_EQ(foldTextDashes(s), trimJs(JsRegex("[\\s_-]+").replaceAll(lowerNoAccents(toUtf8(u)), " ")));
    }
  }
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// lowerCase goes by table, then word by word, and reaches ICU only for words the
// table cannot lower; the result must be ICU's on the whole text.
TEST(LowerCase, TableAndWordRoutesAgreeWithIcuOnTheWholeText) {
  std::u16string covered;
  for (char16_t c = 0x20; c < 0x250; ++c) covered += c;
  for (char16_t c = 0x2000; c < 0x2070; ++c) covered += c;
  for (char16_t c = 0x20A0; c < 0x20D0; ++c) covered += c;
  const std::string texts[] = {
      toUtf8(covered),
      toUtf8(covered) + " ΟΔΟΣ AΣ b ΣA \u0130STANBUL \u2192 \U0001F4C4",
      "Œuvre d’ÉTÉ\tΣ\n\xFF\xC3( DÉCISION",
      "",
      "   ",
  };
  for (const std::string& text : texts)
    EXPECT_EQ(lowerCase(text), toUtf8(lowerCaseUtf16(toUtf16(text)))) << text.substr(0, 30);
  EXPECT_EQ(lowerCase("AΣ b"), "aς b");  // final sigma, seen within its word
}

}  // namespace
}  // namespace ombrivel
