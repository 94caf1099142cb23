#pragma once
// The current time, behind one seam so tests can pin "today".
#include <chrono>
#include <functional>
#include <string>

namespace ombrivel {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint now();
// Tests pin the clock; passing an empty function restores the system clock.
void setClockForTesting(std::function<TimePoint()> clock);

// ISO 8601 in UTC with milliseconds and a trailing Z: 2026-06-12T08:30:00.000Z.
std::string isoTime(TimePoint t);
std::string nowIso();
// Today's date in UTC, yyyy-mm-dd.
std::string todayIso();
// Parses the ISO forms JavaScript's Date accepts for our data (date only, or date
// and time with optional fraction and Z/offset). Returns false when not a date.
bool parseIsoTime(const std::string& text, TimePoint& out);
// The ISO time `seconds` after `iso` (negative: before), in isoTime's form. Returns
// false when `iso` is not a date.
bool isoPlusSeconds(const std::string& iso, long long seconds, std::string& out);
// `iso` in the local time zone through strftime's `format`. Returns false when `iso`
// is not a date (or the result does not fit a short line).
bool formatLocalTime(const std::string& iso, const char* format, std::string& out);

// Days from 1970-01-01 of a proleptic Gregorian date, month 1..12, whatever the local
// time zone (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d);

// First 19 characters of the ISO time with ':' and 'T' turned into '-':
// 2026-06-12-08-30-00. Used in every exported file name.
std::string fileTimeStamp(TimePoint t);

}  // namespace ombrivel
