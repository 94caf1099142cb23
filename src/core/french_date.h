#pragma once
// Dates and times as a French reader writes them, in the local time zone. A text that
// is not an ISO date (parseIsoTime) is returned as it is, rather than hidden.
#include <string>

namespace ombrivel {

std::string frenchShortDate(const std::string& isoDate);         // 15/12/2026
std::string frenchDateTime(const std::string& isoDate);          // 15/12/2026 14:05:09
std::string frenchDateTimeToMinute(const std::string& isoDate);  // 15/12/2026 14:05
std::string frenchClockTime(const std::string& isoDate);         // 14:05

}  // namespace ombrivel
