#pragma once
// The appeal deadline of one letter: the delay the letter states for a challenge, the day
// it runs from, and its last day, counted as French civil procedure counts (a delay in
// months ends on the same day-number, or on the month's last day when there is none; a
// delay in days starts the day after; a last day on a Saturday, a Sunday or a public
// holiday moves to the next working day). Nothing is guessed: a letter that states no
// delay near a challenge word gets no deadline.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/french_calendar.h"
#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"

namespace ombrivel {

enum class DelayUnit { months, days };
OMBRIVEL_ENUM_TEXT(DelayUnit, months, days)

// Where the starting day comes from, most reliable first: the day the person says the
// letter arrived, a notification date written in it, or the letter's own date (earlier
// than the real notification, so the estimate errs on the early side).
enum class DeadlineSource { received, notification, letter };
OMBRIVEL_ENUM_TEXT(DeadlineSource, received, notification, letter)

struct AppealDelay {
  int count = 0;
  DelayUnit unit = DelayUnit::months;
};

struct AppealDeadline {
  std::optional<std::string> notificationDate;  // the starting day, yyyy-mm-dd
  std::optional<DeadlineSource> dateSource;
  std::optional<AppealDelay> delay;
  std::optional<std::string> deadline;      // yyyy-mm-dd, after any move to a working day
  std::optional<std::string> extendedFrom;  // the non-working day it moved from
  std::optional<int> daysLeft;
};
// Every member is written, an absent one as null, in the order above.
Json toJson(const AppealDelay& delay);
Json toJson(const AppealDeadline& deadline);

// What the letter says, without daysLeft: the same text and day of receipt always give
// the same reading, so it can be kept per document.
AppealDeadline readAppealDeadline(const std::string& text, std::optional<CalendarDay> receivedOn);
// A reading with daysLeft: whole days from `today` to the deadline, negative once passed.
AppealDeadline withDaysLeft(AppealDeadline reading, CalendarDay today);
// Both, with today taken in Paris at `now`.
AppealDeadline appealDeadline(const std::string& text, std::optional<CalendarDay> receivedOn, TimePoint now);

// The reading of each document (its read text and its `receivedOn`), without daysLeft, in
// the documents' order; a document read before and unchanged is not read again.
std::vector<std::shared_ptr<const AppealDeadline>> appealDeadlinesOf(const std::vector<DossierDocument>& documents);

}  // namespace ombrivel
