// The calendar behind procedural deadlines: Easter and the holidays that follow it,
// fixed holidays, weekends, month ends, and today's date in Paris on both sides of the
// clock changes and of midnight, whatever the machine's zone.
#include "core/french_calendar.h"

#include <gtest/gtest.h>

#include "support/zone_test.h"

namespace ombrivel {
namespace {

CalendarDay day(const char* iso) {
  auto d = parseCalendarDay(iso);
  if (!d) ADD_FAILURE() << "not a day: " << iso;
  return d.value_or(CalendarDay{});
}

TEST(FrenchCalendar, ReadsOnlyRealDaysInTheIsoForm) {
  const struct {
    const char* text;
    const char* day;  // nullptr: refused
  } cases[] = {
      {"2026-06-12", "2026-06-12"}, {"2024-02-29", "2024-02-29"}, {"2026-02-29", nullptr},
      {"2026-02-30", nullptr},      {"2026-13-01", nullptr},      {"2026-00-10", nullptr},
      {"2026-6-12", nullptr},       {"12/06/2026", nullptr},      {"2026-06-12T10:00:00Z", nullptr},
      {"", nullptr},                {"2026-06-1x", nullptr},      {"1900-02-29", nullptr},
  };
  for (const auto& c : cases) {
    auto d = parseCalendarDay(c.text);
    if (c.day) {
      ASSERT_TRUE(d) << c.text;
      EXPECT_EQ(isoDay(*d), c.day);
    } else {
      EXPECT_FALSE(d) << c.text;
    }
  }
  EXPECT_EQ(frenchDay(day("2026-08-07")), "07/08/2026");
}

TEST(FrenchCalendar, EasterSundayOverTheCenturies) {
  const struct {
    int year;
    const char* easter;
  } cases[] = {
      {2008, "2008-03-23"}, {2011, "2011-04-24"}, {2019, "2019-04-21"}, {2024, "2024-03-31"},
      {2025, "2025-04-20"}, {2026, "2026-04-05"}, {2027, "2027-03-28"}, {2038, "2038-04-25"},
      {2285, "2285-03-22"},  // the earliest possible date
      {1943, "1943-04-25"},  // the latest possible date
      {2100, "2100-03-28"},
  };
  for (const auto& c : cases) EXPECT_EQ(isoDay(easterSunday(c.year)), c.easter) << c.year;
}

TEST(FrenchCalendar, ElevenHolidaysEachYearInDateOrder) {
  const struct {
    int year;
    std::vector<const char*> days;
  } cases[] = {
      {2026, {"2026-01-01", "2026-04-06", "2026-05-01", "2026-05-08", "2026-05-14", "2026-05-25", "2026-07-14",
              "2026-08-15", "2026-11-01", "2026-11-11", "2026-12-25"}},
      // Ascension on 1 May (2008): both holidays are listed.
      {2008, {"2008-01-01", "2008-03-24", "2008-05-01", "2008-05-01", "2008-05-08", "2008-05-12", "2008-07-14",
              "2008-08-15", "2008-11-01", "2008-11-11", "2008-12-25"}},
      {2027, {"2027-01-01", "2027-03-29", "2027-05-01", "2027-05-06", "2027-05-08", "2027-05-17", "2027-07-14",
              "2027-08-15", "2027-11-01", "2027-11-11", "2027-12-25"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& h : frenchPublicHolidays(c.year)) got.push_back(isoDay(h.day));
    EXPECT_EQ(got, std::vector<std::string>(c.days.begin(), c.days.end())) << c.year;
  }
}

TEST(FrenchCalendar, WorkingDaysSkipWeekendsAndEveryKindOfHoliday) {
  const struct {
    const char* from;
    const char* next;   // the first working day from `from`
    const char* named;  // the holiday on `from`, if any
  } cases[] = {
      {"2026-06-10", "2026-06-10", nullptr},             // a Wednesday
      {"2026-06-13", "2026-06-15", nullptr},             // Saturday → Monday
      {"2026-06-14", "2026-06-15", nullptr},             // Sunday → Monday
      {"2026-07-14", "2026-07-15", "Fête nationale"},    // a Tuesday
      {"2026-08-15", "2026-08-17", "Assomption"},        // a Saturday and a holiday
      {"2026-12-25", "2026-12-28", "Noël"},              // Friday, then the weekend
      {"2026-04-06", "2026-04-07", "Lundi de Pâques"},
      {"2026-05-14", "2026-05-15", "Ascension"},
      {"2026-05-25", "2026-05-26", "Lundi de Pentecôte"},
      {"2027-03-29", "2027-03-30", "Lundi de Pâques"},
      {"2027-05-06", "2027-05-07", "Ascension"},
      {"2025-06-09", "2025-06-10", "Lundi de Pentecôte"},
      {"2026-11-11", "2026-11-12", "Armistice 1918"},
      {"2027-01-01", "2027-01-04", "Jour de l'an"},      // Friday, then the weekend
      {"2027-05-08", "2027-05-10", "Victoire 1945"},     // a Saturday
      {"2026-05-01", "2026-05-04", "Fête du travail"},
      {"2026-11-01", "2026-11-02", "Toussaint"},         // a Sunday
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(isoDay(nextFrenchWorkingDay(day(c.from))), c.next);
    auto holiday = frenchPublicHoliday(day(c.from));
    EXPECT_EQ(holiday.has_value(), c.named != nullptr);
    if (holiday && c.named) {
      EXPECT_EQ(holiday->name, c.named);
    }
  }
  // Easter Sunday itself is a Sunday, not a holiday of its own.
  EXPECT_FALSE(frenchPublicHoliday(day("2026-04-05")));
  // Good Friday and 26 December are holidays in Alsace-Moselle only.
  EXPECT_TRUE(isFrenchWorkingDay(day("2026-04-03")));
  EXPECT_TRUE(isFrenchWorkingDay(day("2025-12-26")));
}

TEST(FrenchCalendar, MonthsKeepTheDayNumberOrEndOnTheMonthsLastDay) {
  const struct {
    const char* from;
    int months;
    const char* to;
  } cases[] = {
      {"2026-06-12", 2, "2026-08-12"}, {"2026-01-31", 1, "2026-02-28"}, {"2024-01-31", 1, "2024-02-29"},
      {"2026-08-31", 1, "2026-09-30"}, {"2026-12-31", 2, "2027-02-28"}, {"2026-11-15", 2, "2027-01-15"},
      {"2026-02-28", 1, "2026-03-28"}, {"2026-03-31", 12, "2027-03-31"}, {"2023-12-29", 2, "2024-02-29"},
  };
  for (const auto& c : cases) EXPECT_EQ(isoDay(addMonthsKeepingDay(day(c.from), c.months)), c.to) << c.from;
  EXPECT_EQ(isoDay(addDays(day("2026-12-20"), 15)), "2027-01-04");
  EXPECT_EQ(daysBetween(day("2026-06-12"), day("2026-08-17")), 66);
  EXPECT_EQ(daysBetween(day("2026-08-17"), day("2026-06-12")), -66);
}

using ParisDayTest = testing::ZoneTest;

TEST_F(ParisDayTest, TheDateInParisWhateverTheMachinesZone) {
  const struct {
    const char* utc;
    const char* paris;
  } cases[] = {
      {"2026-06-12T21:59:59Z", "2026-06-12"},  // summer: UTC+2
      {"2026-06-12T22:00:00Z", "2026-06-13"},
      {"2026-12-31T22:59:59Z", "2026-12-31"},  // winter: UTC+1
      {"2026-12-31T23:00:00Z", "2027-01-01"},
      // Summer time starts on 29 March 2026 at 01:00 UTC, ends on 25 October at 01:00 UTC.
      {"2026-03-28T22:30:00Z", "2026-03-28"},
      {"2026-03-29T22:30:00Z", "2026-03-30"},
      {"2026-10-24T22:30:00Z", "2026-10-25"},
      {"2026-10-25T22:30:00Z", "2026-10-25"},
  };
  for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "JST-9"}) {
    useZone(zone);
    for (const auto& c : cases) {
      TimePoint t;
      ASSERT_TRUE(parseIsoTime(c.utc, t));
      EXPECT_EQ(isoDay(parisDay(t)), c.paris) << zone << " " << c.utc;
    }
  }
}

}  // namespace
}  // namespace ombrivel
