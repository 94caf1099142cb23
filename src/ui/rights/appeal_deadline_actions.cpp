// The appeal deadline's two actions: keeping the day the person received a letter (the
// deadline then runs from it), and handing the deadline to their calendar.
#include <cctype>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/french_calendar.h"
#include "exports/downloads.h"
#include "ui/rights/appeal_deadlines.h"
#include "ui/rights/deadline_calendar.h"
#include "ui/shell/actions.h"

namespace ombrivel {

namespace {

// The year a received letter can carry at the earliest: anything before is a typing slip.
constexpr int kEarliestYear = 2000;

DossierDocument* findDocument(AppState& s, const std::string& id) {
  if (!s.vault || id.empty()) return nullptr;
  for (DossierDocument& d : s.vault->documents)
    if (d.id == id) return &d;
  return nullptr;
}

std::string trimmed(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

// The date field gives yyyy-mm-dd; a browser without a date picker lets the person type
// it the French way (20/06/2026, 1/6/2026).
std::optional<CalendarDay> readDay(const std::string& text) {
  if (auto iso = parseCalendarDay(text)) return iso;
  unsigned parts[3] = {0, 0, 0};
  int part = 0, digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > (part == 2 ? 4 : 2)) return std::nullopt;
      parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
    } else if (c == '/' && part < 2 && digits > 0) {
      ++part;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits != 4) return std::nullopt;
  const CalendarDay day{std::chrono::year{static_cast<int>(parts[2])}, std::chrono::month{parts[1]},
                        std::chrono::day{parts[0]}};
  if (!day.ok()) return std::nullopt;
  return day;
}

void setReceivedOn(App& app, const Json& args) {
  AppState& s = app.state();
  DossierDocument* d = findDocument(s, jsonText(args, "document"));
  if (!d) {
    app.reportError("Ce document n'est plus dans le coffre : la date de réception n'a pas été enregistrée.");
    app.render();
    return;
  }
  const std::string text = trimmed(jsonText(args, "text"));
  std::optional<std::string> received;
  if (!text.empty()) {
    const std::optional<CalendarDay> day = readDay(text);
    if (!day || int(day->year()) < kEarliestYear) {
      app.reportError("Date de réception non reconnue : indiquez une date comme 20/06/2026.");
      app.render();
      return;
    }
    if (std::chrono::sys_days{*day} > std::chrono::sys_days{parisDay(now())}) {
      app.reportError("La date de réception ne peut pas être après aujourd'hui.");
      app.render();
      return;
    }
    received = isoDay(*day);
  }
  if (received == d->receivedOn) {
    app.render();
    return;
  }
  d->receivedOn = received;
  documentsChanged(s);
  const std::string name = d->name;
  if (received) {
    addTimelineEntry(*s.vault, "Date de réception indiquée pour " + name + " : " + frenchDay(*readDay(*received)));
    s.lastAction = "Date de réception enregistrée";
  } else {
    addTimelineEntry(*s.vault, "Date de réception retirée pour " + name);
    s.lastAction = "Date de réception retirée";
  }
  app.saveVault();
  app.render();
}

void downloadDeadlineCalendar(App& app, const Json& args) {
  const std::string id = jsonText(args, "document");
  for (const LetterDeadline& l : letterDeadlines(app.state())) {
    if (l.documentId != id || !l.reading.deadline) continue;
    const auto deadline = parseCalendarDay(*l.reading.deadline);
    if (!deadline) break;
    std::string reason = deadlineReason(l.reading);
    if (auto from = parseCalendarDay(l.reading.extendedFrom.value_or("")))
      reason += ", reportée du " + frenchDay(*from) + " au premier jour ouvré suivant";
    const TimePoint at = now();
    const DeadlineCalendarEvent event{"appeal-deadline-" + l.documentId + "@ombrivel-desktop", *deadline,
                                      l.documentName, reason, at};
    offerDownload(app, Download{deadlineCalendarFileName(l.documentName, at), kCalendarMediaType,
                                deadlineCalendarFile(event)});
    app.state().lastAction = "Date limite ajoutée au fichier calendrier";
    app.render();
    return;
  }
  app.reportError("Aucune date limite estimée pour ce document : rien à ajouter au calendrier.");
  app.render();
}

}  // namespace

void registerAppealDeadlineActions(ActionTable& t) {
  t["setReceivedOn"] = setReceivedOn;
  t["downloadDeadlineCalendar"] = downloadDeadlineCalendar;
}

}  // namespace ombrivel
