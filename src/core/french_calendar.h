#pragma once
// Calendar days as French procedure counts them: the public holidays of any year,
// working days, month arithmetic that keeps the day-number, and today's date in Paris.
// Days are plain calendar dates (no time, no zone), so a deadline never shifts with the
// machine's time zone.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"

namespace ombrivel {

using CalendarDay = std::chrono::year_month_day;

// "2026-06-12" (four, two and two digits) → that day; any other form, or a day that
// does not exist ("2026-02-30"), gives nothing.
std::optional<CalendarDay> parseCalendarDay(std::string_view text);
std::string isoDay(CalendarDay day);     // 2026-06-12
std::string frenchDay(CalendarDay day);  // 12/06/2026

CalendarDay addDays(CalendarDay day, int days);
// The same day-number `months` later, or that month's last day when it has none
// (31 January + 1 month → 28 or 29 February).
CalendarDay addMonthsKeepingDay(CalendarDay day, int months);
// Whole days from `from` to `to`, negative when `to` comes first.
int daysBetween(CalendarDay from, CalendarDay to);

// Easter Sunday of a Gregorian year.
CalendarDay easterSunday(int year);

struct PublicHoliday {
  CalendarDay day;
  std::string name;  // "Lundi de Pâques", "Fête nationale"…
};
// The eleven national public holidays of `year` (Easter Monday, Ascension and Whit Monday
// included), in date order.
std::vector<PublicHoliday> frenchPublicHolidays(int year);
// The holiday falling on `day`, if any.
std::optional<PublicHoliday> frenchPublicHoliday(CalendarDay day);
bool isWeekend(CalendarDay day);
// Neither a Saturday, a Sunday nor a public holiday.
bool isFrenchWorkingDay(CalendarDay day);
// `day` itself when it is a working day, else the first working day after it.
CalendarDay nextFrenchWorkingDay(CalendarDay day);

// The date in Paris at `t`: UTC+1, and UTC+2 from the last Sunday of March to the last
// Sunday of October (both changes at 01:00 UTC), whatever the machine's own zone.
CalendarDay parisDay(TimePoint t);

}  // namespace ombrivel
