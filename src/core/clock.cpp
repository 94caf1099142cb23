/*
 * Supplies the current time and converts between time points and ISO text, with UTC as the common
 * ground. The current time comes from now(), which uses the pinned clock when there is one. Adding
 * seconds and local formatting both go through parseIsoTime, which refuses malformed text and
 * leaves its output untouched.
 */
#include "core/clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace ombrivel {
namespace {
std::mutex gClockMutex;
std::function<TimePoint()> gClock;
}  // namespace

long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives -400 / 400 = -1, where plain division would give
  // 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. For 2026-06-12 it is (153 * 3 + 2) / 5 + 11 = 103; with
  // era 5 and year 26 of the era, the function returns 20616.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

TimePoint now() {
  std::lock_guard<std::mutex> lock(gClockMutex);
  // The pinned function runs under the lock, so it must not call now() or setClockForTesting
  // itself.
  return gClock ? gClock() : std::chrono::system_clock::now();
}

void setClockForTesting(std::function<TimePoint()> clock) {
  std::lock_guard<std::mutex> lock(gClockMutex);
  gClock = std::move(clock);
}

std::string isoTime(TimePoint t) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Rounds down before 1970 so that the milliseconds stay within 0 to 999: -1 ms gives second -1
  // and 999 ms.
  long long secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int millis = static_cast<int>(ms - secs * 1000);
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

std::string nowIso() { return isoTime(now()); }

bool parseIsoTime(const std::string& text, TimePoint& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int n = 0;
  // %n holds the characters read; requiring 10 refuses unpadded dates such as 2026-6-12.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3 || n != 10) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table allows 29 days in February, so the leap test has to refuse dates such as 2100-02-29.
  if (d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
  double frac = 0;
  long long offsetMinutes = 0;
  size_t pos = 10;
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != ' ') return false;
    int m2 = 0;
    if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d%n", &h, &mi, &m2) != 2 || m2 != 5) return false;
    pos += 1 + 5;
    if (pos < text.size() && text[pos] == ':') {
      int m3 = 0;
      if (std::sscanf(text.c_str() + pos + 1, "%2d%n", &s, &m3) != 1 || m3 != 2) return false;
      pos += 3;
      if (pos < text.size() && text[pos] == '.') {
        size_t start = ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (pos == start) return false;
        frac = std::stod("0." + text.substr(start, pos - start));
      }
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    if (pos < text.size()) {
      if (text[pos] == 'Z' && pos + 1 == text.size()) {
      } else if ((text[pos] == '+' || text[pos] == '-') && text.size() == pos + 6 && text[pos + 3] == ':') {
        int oh = std::atoi(text.substr(pos + 1, 2).c_str()), om = std::atoi(text.substr(pos + 4, 2).c_str());
        offsetMinutes = (text[pos] == '+' ? 1 : -1) * (oh * 60 + om);
      } else {
        return false;
      }
    }
  }
  long long days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // The offset is subtracted to reach UTC: 10:30+02:00 becomes 08:30. Text without a zone is taken
  // as UTC.
  long long secs = days * 86400 + h * 3600 + mi * 60 + s - offsetMinutes * 60;
  // Rounds to the nearest millisecond; a fraction of .9996 gives 1000 and so carries into the next
  // second.
  auto ms = static_cast<long long>(secs * 1000 + static_cast<long long>(frac * 1000 + 0.5));
  out = TimePoint(std::chrono::milliseconds(ms));
  return true;
}

bool isoPlusSeconds(const std::string& iso, long long seconds, std::string& out) {
  TimePoint t;
  if (!parseIsoTime(iso, t)) return false;
  out = isoTime(t + std::chrono::seconds(seconds));
  return true;
}

bool formatLocalTime(const std::string& iso, const char* format, std::string& out) {
  TimePoint t;
  if (!parseIsoTime(iso, t)) return false;
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return false;
  char buf[40];
  // Zero means the text did not fit in the buffer or came out empty; both count as failure.
  if (std::strftime(buf, sizeof buf, format, &local) == 0) return false;
  out = buf;
  return true;
}

std::string fileTimeStamp(TimePoint t) {
  std::string s = isoTime(t).substr(0, 19);
  for (char& c : s)
    if (c == ':' || c == 'T') c = '-';
  return s;
}

std::string todayIso() { return nowIso().substr(0, 10); }

}  // namespace ombrivel
