#include "core/text/extractors.h"

#include <gtest/gtest.h>

#include "core/text/fold.h"

namespace ombrivel {
namespace {

TEST(DetectDocumentDate, FirstBoundedDayMonthYear) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  } cases[] = {
      {"scan 3-7-2024.pdf\nLe 12/05/2024", "2024-07-03"},
      // The underscore is a word character: no boundary before the day.
      {"scan_3-7-2024.pdf\nLe 12/05/2024", "2024-05-12"},
      {"1/2/1999", std::nullopt},
      {"12/05/20245", std::nullopt},
      {"31/02/2024", "2024-02-31"},  // no range test
      {"le 5.6/2031", "2031-06-05"},  // separators may differ
      {"12 / 05 / 2024", std::nullopt},
      {"é12/05/2024", "2024-05-12"},  // an accented letter is a boundary
      {"\xFF" "01-01-2026", "2026-01-01"},
      {"", std::nullopt},
      // White space, which only detectDocumentDate collapses: a run of it, or a Unicode
      // blank, or the end of the text, is a boundary either way, and never part of a date.
      {"  \t\n12/05/2024\r\n ", "2024-05-12"},
      {"Le\u00A012/05/2024\u3000suite", "2024-05-12"},
      {"12\u00A0/05/2024 puis 01/06/2024", "2024-06-01"},
      {"Le 3 mars\u2028" "4/3/2025", "2025-03-04"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detectDocumentDate(c.text), c.expected) << c.text;
    EXPECT_EQ(detectDocumentDateInLongText(c.text), c.expected) << c.text;
  }
}

TEST(ExtractWalkingDistance, SmallestMatchOfBothPatterns) {
  struct Case {
    std::string folded;
    const char* variant;
    std::optional<int> expected;
  } cases[] = {
      {"marche 200 m, parfois 2 km a pied", "dossier", 200},
      {foldText("marche 1,5 km"), "dossier", std::nullopt},
      {foldText("1,5 km de marche"), "dossier", 5000},  // no boundary before the digits
      {"50 metres maximum", "rights", 50},
      {"50 metres maximum", "dossier", std::nullopt},
      {"marche 10 minutes", "dossier", 10},  // the unit may start a longer word
      {"je marche 2 km", "dossier", 2000},
      {"demarches 3 m", "dossier", 3},
      {"marche 12345 m", "dossier", std::nullopt},
      // Window after "marche": 60 non-digits for the dossier, 80 for rights.
      {"marche" + std::string(61, ' ') + "100 m", "dossier", std::nullopt},
      {"marche" + std::string(61, ' ') + "100 m", "rights", 100},
      // Window before the trailing words: 20, then 35.
      {"300 m" + std::string(21, '.') + "a pied", "dossier", std::nullopt},
      {"300 m" + std::string(21, '.') + "a pied", "rights", 300},
      {"", "dossier", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(extractWalkingDistance(c.folded, c.variant), c.expected) << c.folded << " / " << c.variant;
}

TEST(ExtractPainScore, LargestScoreFromZeroToTen) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"douleur 7/10 puis douleur à 9 / 10 et douleur 15/10", 9},
      {"DOULEURS : 0/10", 0},
      {"douleur 15/10", std::nullopt},
      {"douleur, depuis des mois et encore plus fort 8/10", std::nullopt},  // over 30 characters
      {"8/10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(extractPainScore(c.text), c.expected) << c.text;
}

TEST(MentionsUpperLimb, PlainSubstringOfFoldedText) {
  EXPECT_TRUE(mentionsUpperLimb("Préhension difficile"));
  EXPECT_TRUE(mentionsUpperLimb("MEMBRES SUPÉRIEURS"));
  EXPECT_TRUE(mentionsUpperLimb("Une semaine"));  // substring semantics
  EXPECT_FALSE(mentionsUpperLimb("Jambe gauche"));
  EXPECT_FALSE(mentionsUpperLimb(""));
}

TEST(IsOlderThanMonths, CalendarMonthsWithRollOver) {
  TimePoint today;
  ASSERT_TRUE(parseIsoTime("2026-03-31T12:00:00Z", today));
  struct Case {
    const char* date;
    int months;
    bool expected;
  } cases[] = {
      // 31 March minus one month is "31 February" = 3 March, 12:00.
      {"2026-03-03", 1, true},
      {"2026-03-03T12:00:00Z", 1, false},
      {"2026-03-04", 1, false},
      {"2026-02-28", 1, true},
      {"2025-03-31", 12, true},
      {"2025-04-01", 12, false},
      {"2026-03-31", 0, true},  // midnight lies before noon
      {"2023-09-30", 30, true},
      {"2024-02-31", 1, false},  // not a date
      {"", 6, false},
      {"n'importe quoi", 6, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOlderThanMonths(c.date, c.months, today), c.expected) << c.date;
}

TEST(IsOlderThanMonths, ReadsTheClock) {
  TimePoint pinned;
  ASSERT_TRUE(parseIsoTime("2026-06-15T00:00:00Z", pinned));
  setClockForTesting([pinned] { return pinned; });
  EXPECT_TRUE(isOlderThanMonths("2025-12-14", 6));
  EXPECT_FALSE(isOlderThanMonths("2025-12-15", 6));
  setClockForTesting(nullptr);
}

}  // namespace
}  // namespace ombrivel
