#pragma once
// The appeal deadline as a calendar file (iCalendar), for the person's own diary: one
// all-day event on the deadline with two reminders, 14 and 3 days before, whose
// description names the letter and says the date is an estimate to check.
#include <string>

#include "core/clock.h"
#include "core/french_calendar.h"

namespace ombrivel {

struct DeadlineCalendarEvent {
  // The same for every file made for one letter, so a calendar that already holds the
  // event replaces it rather than adding a second one.
  std::string uid;
  CalendarDay deadline;
  std::string letterName;
  // How the date was reached: "2 mois après la notification du 12/06/2026".
  std::string reason;
  TimePoint madeAt;
};

// The iCalendar text (RFC 5545), written by libical.
std::string deadlineCalendarFile(const DeadlineCalendarEvent& event);
// "ombrivel-date-limite-<letter slug>-2026-06-12-08-30-00.ics".
std::string deadlineCalendarFileName(const std::string& letterName, TimePoint at);
inline constexpr const char* kCalendarMediaType = "text/calendar;charset=utf-8";

}  // namespace ombrivel
