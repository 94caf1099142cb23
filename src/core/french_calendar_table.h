#pragma once
// The national public holidays of France: those on a fixed date, and those that follow
// Easter Sunday by a fixed number of days.
#include <vector>

namespace ombrivel::french_calendar {

struct FixedHoliday {
  unsigned month;
  unsigned day;
  const char* name;
};
const std::vector<FixedHoliday>& fixedHolidays();

struct EasterHoliday {
  int daysAfterEaster;
  const char* name;
};
const std::vector<EasterHoliday>& easterHolidays();

}  // namespace ombrivel::french_calendar
