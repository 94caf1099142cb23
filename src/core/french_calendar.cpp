#include "core/french_calendar.h"

#include <algorithm>
#include <cstdio>

#include "core/french_calendar_table.h"

namespace ombrivel {

using namespace std::chrono;

std::optional<CalendarDay> parseCalendarDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int fields[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k) {
    for (std::size_t i = starts[k]; i < starts[k] + lengths[k]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      fields[k] = fields[k] * 10 + (text[i] - '0');
    }
  }
  CalendarDay day{year{fields[0]}, month{static_cast<unsigned>(fields[1])}, std::chrono::day{static_cast<unsigned>(fields[2])}};
  if (!day.ok()) return std::nullopt;
  return day;
}

std::string isoDay(CalendarDay d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
  return buf;
}

std::string frenchDay(CalendarDay d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", unsigned(d.day()), unsigned(d.month()), int(d.year()));
  return buf;
}

CalendarDay addDays(CalendarDay d, int n) { return CalendarDay{sys_days{d} + days{n}}; }

CalendarDay addMonthsKeepingDay(CalendarDay d, int n) {
  const year_month target = year_month{d.year(), d.month()} + months{n};
  const std::chrono::day last = year_month_day_last{target.year(), month_day_last{target.month()}}.day();
  return CalendarDay{target.year(), target.month(), std::min(d.day(), last)};
}

int daysBetween(CalendarDay from, CalendarDay to) {
  return static_cast<int>((sys_days{to} - sys_days{from}).count());
}

CalendarDay easterSunday(int y) {
  // The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int monthNumber = (h + l - 7 * m + 114) / 31;
  const int dayNumber = (h + l - 7 * m + 114) % 31 + 1;
  return CalendarDay{year{y}, month{static_cast<unsigned>(monthNumber)}, std::chrono::day{static_cast<unsigned>(dayNumber)}};
}

std::vector<PublicHoliday> frenchPublicHolidays(int y) {
  std::vector<PublicHoliday> out;
  for (const auto& h : french_calendar::fixedHolidays())
    out.push_back({CalendarDay{year{y}, month{h.month}, std::chrono::day{h.day}}, h.name});
  const CalendarDay easter = easterSunday(y);
  for (const auto& h : french_calendar::easterHolidays()) out.push_back({addDays(easter, h.daysAfterEaster), h.name});
  // Ascension can fall on 1 or 8 May: both stay listed, the earlier-declared one first.
  std::stable_sort(out.begin(), out.end(),
                   [](const PublicHoliday& a, const PublicHoliday& b) { return sys_days{a.day} < sys_days{b.day}; });
  return out;
}

std::optional<PublicHoliday> frenchPublicHoliday(CalendarDay d) {
  for (auto& h : frenchPublicHolidays(int(d.year())))
    if (h.day == d) return std::move(h);
  return std::nullopt;
}

bool isWeekend(CalendarDay d) {
  const weekday w{sys_days{d}};
  return w == Saturday || w == Sunday;
}

bool isFrenchWorkingDay(CalendarDay d) { return !isWeekend(d) && !frenchPublicHoliday(d); }

CalendarDay nextFrenchWorkingDay(CalendarDay d) {
  while (!isFrenchWorkingDay(d)) d = addDays(d, 1);
  return d;
}

CalendarDay parisDay(TimePoint t) {
  const sys_seconds at = floor<seconds>(t);
  const year y = year_month_day{floor<days>(at)}.year();
  const auto lastSunday = [y](month m) { return sys_days{year_month_weekday_last{y, m, weekday_last{Sunday}}}; };
  const sys_seconds summerFrom = lastSunday(March) + hours{1};
  const sys_seconds summerUntil = lastSunday(October) + hours{1};
  const hours offset = at >= summerFrom && at < summerUntil ? hours{2} : hours{1};
  return year_month_day{floor<days>(at + offset)};
}

}  // namespace ombrivel
