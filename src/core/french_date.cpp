#include "core/french_date.h"

#include "core/clock.h"

namespace ombrivel {

namespace {

std::string localOr(const std::string& isoDate, const char* format) {
  std::string out;
  return formatLocalTime(isoDate, format, out) ? out : isoDate;
}

}  // namespace

std::string frenchShortDate(const std::string& isoDate) { return localOr(isoDate, "%d/%m/%Y"); }
std::string frenchDateTime(const std::string& isoDate) { return localOr(isoDate, "%d/%m/%Y %H:%M:%S"); }
std::string frenchDateTimeToMinute(const std::string& isoDate) { return localOr(isoDate, "%d/%m/%Y %H:%M"); }
std::string frenchClockTime(const std::string& isoDate) { return localOr(isoDate, "%H:%M"); }

}  // namespace ombrivel
