// The calendar file of an appeal deadline, read back by libical's own parser: one all-day
// event on the deadline, two display reminders 14 and 3 days before, a description that
// names the letter and says the date is estimated, long accented texts intact after line
// folding, and a file name made by the download rules.
#include "ui/rights/deadline_calendar.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <set>
#include <string>

namespace ombrivel {
namespace {

// Owns the parsed tree. Components and properties taken from root belong to it, so use them only
// while this object lives. root stays null when nothing could be parsed, and the destructor allows
// for that.
struct Parsed {
  explicit Parsed(const std::string& text) : root(icalparser_parse_string(text.c_str())) {}
  ~Parsed() {
    if (root) icalcomponent_free(root);
  }
  icalcomponent* root;
};

// Reads the first property of that kind. A missing one gives "(absent)", so a comparison fails
// with a readable message instead of passing null to libical.
std::string propertyText(icalcomponent* c, icalproperty_kind kind) {
  icalproperty* p = icalcomponent_get_first_property(c, kind);
  if (!p) return "(absent)";
  switch (kind) {
    // Texts with their escapes undone, as a calendar shows them.
    case ICAL_DESCRIPTION_PROPERTY: return icalproperty_get_description(p);
    case ICAL_SUMMARY_PROPERTY: return icalproperty_get_summary(p);
    default: {
      // This form keeps the iCalendar escapes. libical owns the returned buffer, and the return
      // copies it into a string.
      const char* v = icalvalue_as_ical_string(icalproperty_get_value(p));
      return v ? v : "";
    }
  }
}

// The deadline and its explanation are given, not computed here: two months after 15 June is 15
// August 2026, a Saturday, hence Monday 17 August.
DeadlineCalendarEvent sample(const std::string& letterName) {
  TimePoint madeAt;
  parseIsoTime("2026-06-20T08:30:00Z", madeAt);
  return {"appeal-deadline-doc-1@ombrivel", *parseCalendarDay("2026-08-17"), letterName,
          "2 mois après le courrier du 15/06/2026, reportée du 15/08/2026", madeAt};
}

TEST(DeadlineCalendar, OneAllDayEventWithBothRemindersReadsBack) {
  const std::string letter = "Refus MDPH - date limite recours.pdf";
  const std::string text = deadlineCalendarFile(sample(letter));
  Parsed parsed(text);
  ASSERT_NE(parsed.root, nullptr) << text;
  ASSERT_EQ(icalcomponent_isa(parsed.root), ICAL_VCALENDAR_COMPONENT);
  // libical goes on past a line it can't read and records the error inside the tree, so a non-null
  // root alone doesn't prove the file well formed.
  EXPECT_EQ(icalcomponent_count_errors(parsed.root), 0) << text;
  EXPECT_EQ(icalcomponent_count_components(parsed.root, ICAL_VEVENT_COMPONENT), 1);
  EXPECT_EQ(propertyText(parsed.root, ICAL_VERSION_PROPERTY), "2.0");

  icalcomponent* event = icalcomponent_get_first_component(parsed.root, ICAL_VEVENT_COMPONENT);
  ASSERT_NE(event, nullptr);
  const icaltimetype start = icalcomponent_get_dtstart(event);
  // A date without a time isn't tied to a time zone, so the day can't shift for the reader.
  EXPECT_TRUE(icaltime_is_date(start)) << "an all-day event";
  EXPECT_EQ(std::string(icaltime_as_ical_string(start)), "20260817");
  // DTEND is exclusive in iCalendar: an event covering only the 17th ends on the 18th.
  const icaltimetype end = icalcomponent_get_dtend(event);
  EXPECT_EQ(std::string(icaltime_as_ical_string(end)), "20260818");
  EXPECT_EQ(propertyText(event, ICAL_UID_PROPERTY), "appeal-deadline-doc-1@ombrivel");
  EXPECT_EQ(std::string(icaltime_as_ical_string(icalcomponent_get_dtstamp(event))), "20260620T083000Z");
  EXPECT_EQ(propertyText(event, ICAL_SUMMARY_PROPERTY), "Date limite de recours estimée : " + letter);

  const std::string description = propertyText(event, ICAL_DESCRIPTION_PROPERTY);
  EXPECT_NE(description.find("Courrier : " + letter), std::string::npos) << description;
  EXPECT_NE(description.find("Date limite estimée : 17/08/2026 (2 mois après le courrier du 15/06/2026"),
            std::string::npos)
      << description;
  EXPECT_NE(description.find("estimation"), std::string::npos) << description;
  EXPECT_NE(description.find("à vérifier sur le courrier"), std::string::npos) << description;

  std::set<int> reminders;  // seconds relative to the start of the day
  int alarms = 0;
  // The position of this walk is kept inside event. The body reads only the alarm's own
  // properties, so it doesn't disturb it.
  for (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
       a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
    ++alarms;
    icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(icalproperty_get_action(action), ICAL_ACTION_DISPLAY);
    EXPECT_NE(propertyText(a, ICAL_DESCRIPTION_PROPERTY).find(letter), std::string::npos);
    icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
    ASSERT_NE(trigger, nullptr);
    // A set merges equal values: two alarms both 14 days before would leave one entry, which is
    // why alarms are also counted separately.
    reminders.insert(icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration));
  }
  EXPECT_EQ(alarms, 2);
  // Negative means before the start: 14 days are -1209600 seconds and 3 days are -259200.
  EXPECT_EQ(reminders, (std::set<int>{-14 * 86400, -3 * 86400}));
}

TEST(DeadlineCalendar, LongAccentedNamesSurviveLineFolding) {
  // Lines are folded at 75 octets: a fold inside "é" or "’" would break the text.
  const std::string letter =
      "Notification CDAPH – décision de rejet de l’AAH et de la PCH – à contester « très vite » éèàçùô.pdf";
  const std::string text = deadlineCalendarFile(sample(letter));
  Parsed parsed(text);
  ASSERT_NE(parsed.root, nullptr);
  icalcomponent* event = icalcomponent_get_first_component(parsed.root, ICAL_VEVENT_COMPONENT);
  ASSERT_NE(event, nullptr);
  // The parser joins folded lines again, so equality here shows that no byte of the name was lost
  // or split.
  EXPECT_EQ(propertyText(event, ICAL_SUMMARY_PROPERTY), "Date limite de recours estimée : " + letter);
  // Walks the raw text, not the parsed one, since folds vanish in parsing. Without a final
  // newline, next becomes the text's size and the loop ends after that last piece.
  for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
    next = text.find('\n', at);
    if (next == std::string::npos) next = text.size();
    // size and find count bytes, so "é" weighs two. The CR before the newline is included, hence
    // 75 + 1 = 76.
    EXPECT_LE(next - at, 76u) << "line longer than 75 octets (and its CR): " << text.substr(at, next - at);
  }
}

TEST(DeadlineCalendar, FileNameFollowsTheDownloadRules) {
  TimePoint at;
  ASSERT_TRUE(parseIsoTime("2026-06-20T08:30:05.120Z", at));
  // The extension goes, letters become lower case, and " - " gives a single dash. The time stops
  // at the seconds: 05.120 is written 05.
  EXPECT_EQ(deadlineCalendarFileName("Refus MDPH - date limite recours.pdf", at),
            "ombrivel-date-limite-refus-mdph-date-limite-recours-2026-06-20-08-30-05.ics");
  EXPECT_EQ(deadlineCalendarFileName("Décision CPAM", at), "ombrivel-date-limite-decision-cpam-2026-06-20-08-30-05.ics");
  // Nothing usable is left of «» once cleaned, so the name falls back to "dossier" rather than
  // leaving a gap.
  EXPECT_EQ(deadlineCalendarFileName("«».txt", at), "ombrivel-date-limite-dossier-2026-06-20-08-30-05.ics");
}

}  // namespace
}  // namespace ombrivel
