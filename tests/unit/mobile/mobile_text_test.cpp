#include "mobile/mobile_text.h"

#include <gtest/gtest.h>

#include "core/unicode.h"

namespace ombrivel {
namespace {

// One pass must give what collapsing then lower-casing give, on the texts where the two
// steps are easy to get wrong together: the ends, Unicode white space, letters whose
// lower case depends on the word or changes length, bytes that are not UTF-8.
TEST(CollapseAndLowerTest, SameAsCollapsingThenLowerCasing) {
  struct Case {
    const char* why;
    std::string text;
    std::string collapsed;
    std::string lowered;
  };
  const Case cases[] = {
      {"empty", "", "", ""},
      {"white space only", " \t\n\u00A0\u3000\uFEFF ", "", ""},
      {"runs of any white space, ends trimmed", "\u2028 Le  MÉDECIN\u00A0\u00A0conseil\t\r\n",
       "Le MÉDECIN conseil", "le médecin conseil"},
      {"words of ASCII and of accents side by side", "AIDE Humaine ÉTÉ À LA Maison",
       "AIDE Humaine ÉTÉ À LA Maison", "aide humaine été à la maison"},
      {"Œ and Ç", "ŒUVRE FRANÇAISE", "ŒUVRE FRANÇAISE", "œuvre française"},
      // The final sigma depends on the letters around it within its word only.
      {"a word ending in sigma", "ΟΔΟΣ ΟΔΟΣ\u00A0Σ", "ΟΔΟΣ ΟΔΟΣ Σ", "οδος οδος σ"},
      {"a capital whose lower case is longer", "İSTANBUL ville", "İSTANBUL ville", "i̇stanbul ville"},
      {"... among words lowered in place", "ÉTÉ À İSTANBUL, PUIS CAEN ÉTÉ", "ÉTÉ À İSTANBUL, PUIS CAEN ÉTÉ",
       "été à i̇stanbul, puis caen été"},
      {"capitals on both sides of eight-byte steps", "ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{ abcdefghÉ",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{ abcdefghÉ", "abcdefghijklmnopqrstuvwxyz@[`{ abcdefghé"},
      {"a non-breaking space is not a word character", "d\u00A0[ée]placement", "d [ée]placement",
       "d [ée]placement"},
      {"a character outside the BMP", "CAF \U0001F600 Courrier", "CAF \U0001F600 Courrier",
       "caf \U0001F600 courrier"},
      {"bytes that are not UTF-8 read as U+FFFD", "Refus \xC3\x28  MDPH\xFF", "Refus \uFFFD( MDPH\uFFFD",
       "refus \uFFFD( mdph\uFFFD"},
  };
  for (const Case& c : cases) {
    CollapsedText out = collapseAndLower(c.text);
    EXPECT_EQ(out.text, c.collapsed) << c.why;
    EXPECT_EQ(out.lowered, c.lowered) << c.why;
    EXPECT_EQ(out.text, collapseSpaces(c.text)) << c.why;
    EXPECT_EQ(out.lowered, lowerCase(collapseSpaces(c.text))) << c.why;
  }
}

// The length a person is shown, in UTF-16 units as JavaScript counts it, whatever the
// characters and wherever they fall in the eight-byte steps.
TEST(Utf16UnitsTest, CountsAsUtf16Length) {
  struct Case {
    const char* why;
    std::string text;
    std::size_t units;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII shorter than a step", "Courrier", 8},
      {"two bytes, one unit", "décision été", 12},
      {"three bytes, one unit", "€ 30 \u2028", 6},
      {"four bytes, two units", "\U0001F600\U0001F600 fin", 8},
      {"a long mix across steps", std::string(13, 'a') + "é\U0001F600€" + std::string(9, 'b') + "\U0001F600", 28},
      {"broken bytes counted as U+FFFD each", "a\xC3\x28\xFF\xF0\x9F", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf16Units(c.text), c.units) << c.why;
    EXPECT_EQ(utf16Units(c.text), utf16Length(c.text)) << c.why;
  }
}

}  // namespace
}  // namespace ombrivel
