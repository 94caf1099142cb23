/*
 * Builds the iCalendar text for one appeal deadline and the name of the file that carries it. A
 * libical tree is assembled from the inside out: the event receives its properties and two alarms,
 * is then attached to the calendar, and the whole is turned into text once at the end. Only the
 * calendar is held by a smart pointer; a component or property belongs to its parent once added,
 * so freeing the root frees them all.
 */
#include "ui/rights/deadline_calendar.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "core/slug.h"

namespace ombrivel {

namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Starting from the null date marks the value as a date without a time, so 12 June 2026 is written
// 20260612, with no hour or zone to shift it.
icaltimetype allDay(CalendarDay day) {
  icaltimetype t = icaltime_null_date();
  t.year = int(day.year());
  t.month = static_cast<int>(unsigned(day.month()));
  t.day = static_cast<int>(unsigned(day.day()));
  return t;
}

// A reminder shown `daysBefore` days before the start of the day.
icalcomponent* reminder(int daysBefore, const std::string& text) {
  icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
  icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
  icaltriggertype trigger{};
  // A trigger holds either a moment or a duration; the null time makes libical write the duration.
  trigger.time = icaltime_null_time();
  trigger.duration = icaldurationtype_null_duration();
  // Negative means before the start: 14 days is written -P14D.
  trigger.duration.is_neg = 1;
  trigger.duration.days = static_cast<unsigned>(daysBefore);
  icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
  icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
  return alarm;
}

std::string withoutExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  // The difference counts the dot, so endings of up to five characters are cut: "avis.docx" gives
  // 9 - 4 = 5 and becomes "avis", while "lettre.recommandee" gives 12 and stays whole. A leading
  // dot is kept too.
  if (dot == std::string::npos || dot == 0 || name.size() - dot > 6) return name;
  return name.substr(0, dot);
}

}  // namespace

std::string deadlineCalendarFile(const DeadlineCalendarEvent& e) {
  Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Ombrivel//Ombrivel Desktop//FR"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));

  icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_add_property(event, icalproperty_new_uid(e.uid.c_str()));
  const std::time_t made = std::chrono::system_clock::to_time_t(e.madeAt);
  icalcomponent_add_property(event,
                             icalproperty_new_dtstamp(icaltime_from_timet_with_zone(made, 0, icaltimezone_get_utc_timezone())));
  icalcomponent_add_property(event, icalproperty_new_dtstart(allDay(e.deadline)));
  // The end date is exclusive in iCalendar: a deadline on 12 June ends on the 13th, which makes
  // exactly one day.
  icalcomponent_add_property(event, icalproperty_new_dtend(allDay(addDays(e.deadline, 1))));
  const std::string summary = "Date limite de recours estimée : " + e.letterName;
  icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
  const std::string description =
      "Courrier : " + e.letterName + "\nDate limite estimée : " + frenchDay(e.deadline) + " (" + e.reason +
      ").\nCette date est une estimation d'Ombrivel : à vérifier sur le courrier, le délai court à partir de la "
      "notification.";
  icalcomponent_add_property(event, icalproperty_new_description(description.c_str()));
  // A reminder in the diary, not a busy day.
  icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  icalcomponent_add_component(event, reminder(14, "Date limite de recours estimée dans 14 jours : " + e.letterName));
  icalcomponent_add_component(event, reminder(3, "Date limite de recours estimée dans 3 jours : " + e.letterName));
  icalcomponent_add_component(calendar.get(), event);

  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string out = text ? text : "";
  // The _r call hands its buffer to the caller, so it is released here, after the copy.
  std::free(text);
  return out;
}

std::string deadlineCalendarFileName(const std::string& letterName, TimePoint at) {
  // The extension goes first, otherwise "avis.pdf" would carry its "pdf" into the slug.
  return "ombrivel-date-limite-" + slugify(withoutExtension(letterName)) + "-" + fileTimeStamp(at) + ".ics";
}

}  // namespace ombrivel
