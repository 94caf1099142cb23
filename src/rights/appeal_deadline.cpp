#include "rights/appeal_deadline.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "core/document_memo.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/phrase_groups.h"
#include "rights/appeal_deadline_table.h"

namespace ombrivel {

namespace {

using namespace appeal_deadline;

// A stated delay further than this (in bytes of folded text) from every challenge word
// belongs to something else: a payment, a request for pieces, a duration of the right.
constexpr std::size_t kNearChallenge = 160;
// The longest gap between a notification phrase and its date ("date de notification de
// la présente décision : 12/06/2026").
constexpr std::size_t kNotificationGap = 50;
// Counts beyond these are not appeal delays (a right granted for 120 months).
constexpr int kMostMonths = 24;
constexpr int kMostDays = 365;

std::string alternation(std::vector<std::string> words) {
  // Longest first, so "quarante-cinq" is not read as "quarante".
  std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : "|") + w;
  return out;
}

const JsRegex& delayPattern() {
  static const JsRegex kPattern = [] {
    std::vector<std::string> numbers;
    for (const auto& n : numberWords()) numbers.push_back(n.word);
    // "deux (2) mois", "2 (deux) mois"; not the tail of a hyphenated number. The word
    // after the unit is kept when it makes the figure something else.
    return JsRegex(R"((?<![\w-])(\d{1,3}|)" + alternation(numbers) + R"()(?:\s*\([^()]{1,20}\))?\s+(mois|jours?)\b)" +
                   R"((?:\s+(?:()" + alternation(nonCalendarDays()) + ")|(" + alternation(frequencyWords()) +
                   R"())\b)?)");
  }();
  return kPattern;
}

const JsRegex& datePattern() {
  static const JsRegex kPattern(R"((?<![\w/.\-])(?:(\d{1,2})[/.\-](\d{1,2})[/.\-]((?:19|20)\d{2})|(\d{1,2})(?:er)?\s+()" +
                                alternation(monthNames()) + R"()\s+((?:19|20)\d{2}))(?!\d))");
  return kPattern;
}

struct Span {
  std::size_t begin = 0, end = 0;  // bytes of the folded text
};

struct DatedSpan {
  Span span;
  CalendarDay day;
};

std::vector<DatedSpan> datesIn(const std::string& folded) {
  std::vector<DatedSpan> out;
  datePattern().forEachMatch(folded, [&](const JsMatch& m) {
    unsigned d = 0, mo = 0;
    int y = 0;
    if (m.groups[0]) {
      d = static_cast<unsigned>(std::atoi(m.groups[0]->c_str()));
      mo = static_cast<unsigned>(std::atoi(m.groups[1]->c_str()));
      y = std::atoi(m.groups[2]->c_str());
    } else {
      d = static_cast<unsigned>(std::atoi(m.groups[3]->c_str()));
      const auto& months = monthNames();
      mo = static_cast<unsigned>(std::find(months.begin(), months.end(), *m.groups[4]) - months.begin()) + 1;
      y = std::atoi(m.groups[5]->c_str());
    }
    const CalendarDay day{std::chrono::year{y}, std::chrono::month{mo}, std::chrono::day{d}};
    if (day.ok()) out.push_back({{m.byteBegin, m.byteEnd}, day});
  });
  return out;
}

// The words of a list in one automaton: a letter is read once to learn which of them it
// holds, and only those are then looked for in it.
const PhraseGroups& wordsOf(const std::vector<std::string>& words) {
  static std::mutex mutex;
  static std::map<const std::vector<std::string>*, std::unique_ptr<PhraseGroups>> kept;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<PhraseGroups>& groups = kept[&words];
  if (!groups) {
    std::vector<std::vector<std::string>> each;
    for (const std::string& w : words) each.push_back({w});
    groups = std::make_unique<PhraseGroups>(each);
  }
  return *groups;
}

std::vector<Span> occurrences(const std::string& folded, const std::vector<std::string>& words) {
  std::vector<Span> out;
  const std::vector<bool> held = wordsOf(words).find(folded);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (!held[i] || w.empty()) continue;
    for (auto at = folded.find(w); at != std::string::npos; at = folded.find(w, at + w.size()))
      out.push_back({at, at + w.size()});
  }
  std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  return out;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80; }

// The number stands right after a word that makes it a length of time.
bool afterDurationLead(const std::string& folded, std::size_t numberBegin) {
  std::size_t end = numberBegin;
  while (end > 0 && folded[end - 1] == ' ') --end;
  for (const auto& lead : durationLeads()) {
    if (end < lead.size() || folded.compare(end - lead.size(), lead.size(), lead) != 0) continue;
    const std::size_t start = end - lead.size();
    if (start == 0 || !isLetter(folded[start - 1])) return true;
  }
  return false;
}

int numberValue(const std::string& text) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') return std::atoi(text.c_str());
  for (const auto& n : numberWords())
    if (n.word == text) return n.value;
  return 0;
}

std::size_t gapBetween(Span a, Span b) {
  if (a.end <= b.begin) return b.begin - a.end;
  if (b.end <= a.begin) return a.begin - b.end;
  return 0;
}

std::optional<AppealDelay> statedDelay(const std::string& folded) {
  const std::vector<Span> challenges = occurrences(folded, challengeWords());
  if (challenges.empty()) return std::nullopt;
  std::optional<AppealDelay> best;
  std::size_t bestGap = 0;
  delayPattern().forEachMatch(folded, [&](const JsMatch& m) {
    if (m.groups[2] || m.groups[3]) return;  // working or clear days, or a rate
    const int count = numberValue(*m.groups[0]);
    const DelayUnit unit = *m.groups[1] == "mois" ? DelayUnit::months : DelayUnit::days;
    if (count < 1 || count > (unit == DelayUnit::months ? kMostMonths : kMostDays)) return;
    if (afterDurationLead(folded, m.byteBegin)) return;
    std::size_t gap = std::string::npos;
    for (const Span& c : challenges) gap = std::min(gap, gapBetween({m.byteBegin, m.byteEnd}, c));
    // The nearest to a challenge word; the first of equals.
    if (gap > kNearChallenge || (best && gap >= bestGap)) return;
    best = AppealDelay{count, unit};
    bestGap = gap;
  });
  return best;
}

// The first date written within a few words after a notification phrase, no other
// figure between them.
std::optional<CalendarDay> notificationDay(const std::string& folded, const std::vector<DatedSpan>& dates) {
  for (const Span& phrase : occurrences(folded, notificationPhrases())) {
    for (const DatedSpan& d : dates) {
      if (d.span.begin < phrase.end) continue;
      if (d.span.begin - phrase.end > kNotificationGap) break;
      const auto between = folded.begin() + static_cast<std::ptrdiff_t>(phrase.end);
      const bool figureBetween =
          std::any_of(between, folded.begin() + static_cast<std::ptrdiff_t>(d.span.begin),
                      [](char c) { return c >= '0' && c <= '9'; });
      if (!figureBetween) return d.day;
      break;
    }
  }
  return std::nullopt;
}

Json nullable(const std::optional<std::string>& v) { return v ? Json(*v) : Json(); }

}  // namespace

Json toJson(const AppealDelay& delay) {
  Json j = Json::object();
  j["count"] = delay.count;
  j["unit"] = toString(delay.unit);
  return j;
}

Json toJson(const AppealDeadline& d) {
  Json j = Json::object();
  j["notificationDate"] = nullable(d.notificationDate);
  j["dateSource"] = d.dateSource ? Json(toString(*d.dateSource)) : Json();
  j["delay"] = d.delay ? toJson(*d.delay) : Json();
  j["deadline"] = nullable(d.deadline);
  j["extendedFrom"] = nullable(d.extendedFrom);
  j["daysLeft"] = d.daysLeft ? Json(*d.daysLeft) : Json();
  return j;
}

namespace {

AppealDeadline readFoldedLetter(const std::string& folded, std::optional<CalendarDay> receivedOn) {
  AppealDeadline out;
  out.delay = statedDelay(folded);

  std::optional<CalendarDay> start;
  if (receivedOn) {
    start = receivedOn;
    out.dateSource = DeadlineSource::received;
  } else {
    const std::vector<DatedSpan> dates = datesIn(folded);
    if ((start = notificationDay(folded, dates))) {
      out.dateSource = DeadlineSource::notification;
    } else if (!dates.empty()) {
      start = dates.front().day;
      out.dateSource = DeadlineSource::letter;
    }
  }
  if (!start) return out;
  out.notificationDate = isoDay(*start);
  if (!out.delay) return out;

  const CalendarDay lastDay = out.delay->unit == DelayUnit::months ? addMonthsKeepingDay(*start, out.delay->count)
                                                                    : addDays(*start, out.delay->count);
  const CalendarDay moved = nextFrenchWorkingDay(lastDay);
  out.deadline = isoDay(moved);
  if (moved != lastDay) out.extendedFrom = isoDay(lastDay);
  return out;
}

}  // namespace

AppealDeadline readAppealDeadline(const std::string& text, std::optional<CalendarDay> receivedOn) {
  return readFoldedLetter(foldText(text), receivedOn);
}

AppealDeadline withDaysLeft(AppealDeadline reading, CalendarDay today) {
  reading.daysLeft.reset();
  if (reading.deadline)
    if (auto day = parseCalendarDay(*reading.deadline)) reading.daysLeft = daysBetween(today, *day);
  return reading;
}

AppealDeadline appealDeadline(const std::string& text, std::optional<CalendarDay> receivedOn, TimePoint now) {
  return withDaysLeft(readAppealDeadline(text, receivedOn), parisDay(now));
}

std::vector<std::shared_ptr<const AppealDeadline>> appealDeadlinesOf(const std::vector<DossierDocument>& documents) {
  return keptPerDocument<AppealDeadline>(KeptPerDocument::appealDeadlines).of(documents, [](const DossierDocument& d) {
    // A stored day that does not read (a hand-edited vault) counts as not given.
    return readFoldedLetter(*foldedOnce(d.ocrText.value_or(""), foldText),
                            parseCalendarDay(d.receivedOn.value_or("")));
  });
}

}  // namespace ombrivel
