// The appeal deadlines as the screens show them. The estimate always says where it runs
// from and that the letter has the last word: a deadline missed cannot be undone, and a
// deadline read wrongly must not look certain.
#include "ui/rights/appeal_deadlines.h"

#include <algorithm>

#include "core/clock.h"
#include "core/french_calendar.h"

namespace ombrivel {

namespace {

// A dossier of hundreds of letters keeps a short panel: the nearest deadlines first.
constexpr std::size_t kCardsShown = 12;

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string delayText(const AppealDelay& d) {
  return d.unit == DelayUnit::months ? std::to_string(d.count) + " mois" : plural(d.count, "jour", "jours");
}

std::string startText(DeadlineSource source) {
  switch (source) {
    case DeadlineSource::received: return "la réception du ";
    case DeadlineSource::notification: return "la notification du ";
    case DeadlineSource::letter: break;
  }
  return "le courrier du ";
}

std::string dayText(const std::optional<std::string>& iso) {
  auto day = parseCalendarDay(iso.value_or(""));
  return day ? frenchDay(*day) : iso.value_or("");
}

// Why the last day moved: "Le 15/08/2026 est un samedi et un jour férié (Assomption)".
std::string movedSentence(const std::string& fromIso) {
  auto day = parseCalendarDay(fromIso);
  if (!day) return "";
  std::string what;
  const std::chrono::weekday w{std::chrono::sys_days{*day}};
  if (w == std::chrono::Saturday) what = "un samedi";
  if (w == std::chrono::Sunday) what = "un dimanche";
  if (auto holiday = frenchPublicHoliday(*day))
    what += (what.empty() ? "" : " et ") + std::string("un jour férié (") + holiday->name + ")";
  return "Le " + frenchDay(*day) + " est " + what + " : la date limite passe au premier jour ouvré suivant.";
}

// Deadlines still ahead, nearest first; then letters still without a starting day; then
// deadlines passed, the latest first. Equal ones keep the dossier's order.
int rank(const AppealDeadline& d) {
  if (!d.daysLeft) return 1;
  return *d.daysLeft >= 0 ? 0 : 2;
}

void sortByUrgency(std::vector<LetterDeadline>& letters) {
  std::stable_sort(letters.begin(), letters.end(), [](const LetterDeadline& a, const LetterDeadline& b) {
    const int ra = rank(a.reading), rb = rank(b.reading);
    if (ra != rb) return ra < rb;
    if (ra == 0) return *a.reading.daysLeft < *b.reading.daysLeft;
    if (ra == 2) return *a.reading.daysLeft > *b.reading.daysLeft;
    return false;
  });
}

// Urgent within the alert window; a deadline further away, passed or still without a
// starting day keeps the person's attention without the alarm.
std::string cardLevel(const AppealDeadline& d) {
  if (d.daysLeft && *d.daysLeft >= 0 && *d.daysLeft <= kDeadlineAlertDays) return "danger";
  return "warning";
}

void drawCard(Html& h, const LetterDeadline& l, const std::string& today) {
  const AppealDeadline& d = l.reading;
  const std::string fieldId = "received-on-" + l.documentId;
  h.open("article", {{"class", "alert-item deadline-card level-" + cardLevel(d)}});
  h.el("h3", l.documentName);
  if (d.deadline) {
    h.el("p", deadlineSentence(d), {{"class", "deadline-line"}});
    if (d.dateSource == DeadlineSource::letter)
      h.el("p", "Date calculée à partir de la date du courrier : la notification peut être plus tardive.",
           {{"class", "notice"}});
    if (d.extendedFrom) h.el("p", movedSentence(*d.extendedFrom), {{"class", "note"}});
    if (d.daysLeft) h.open("p", {{"class", "days-left"}}).el("strong", daysLeftSentence(*d.daysLeft)).close("p");
  } else {
    h.el("p",
         "Le courrier indique un délai de " + delayText(*d.delay) +
             ", mais aucune date n'a été lue : indiquez la date de réception pour estimer la date limite.",
         {{"class", "deadline-line"}});
  }
  h.open("div", {{"class", "deadline-actions"}});
  h.el("label", "Reçu le", {{"for", fieldId}});
  h.open("input", {{"type", "date"},
                   {"id", fieldId},
                   {"class", "field"},
                   {"value", l.receivedOn.value_or("")},
                   {"max", today}});
  h.el("button", "Enregistrer la date de réception",
       {{"type", "button"},
        {"class", "btn"},
        {"data-action", "setReceivedOn"},
        {"data-arg-document", l.documentId},
        {"data-include", fieldId}});
  if (d.deadline)
    h.el("button", "Ajouter au calendrier",
         {{"type", "button"},
          {"class", "btn btn-primary"},
          {"data-action", "downloadDeadlineCalendar"},
          {"data-arg-document", l.documentId}});
  h.close("div");
  h.close("article");
}

}  // namespace

std::vector<LetterDeadline> letterDeadlines(const AppState& state) {
  const auto& kept = derivedOf(state, "appealDeadlines", [&] {
    std::vector<LetterDeadline> out;
    if (!state.vault) return out;
    const auto& documents = state.vault->documents;
    const auto readings = appealDeadlinesOf(documents);
    for (std::size_t i = 0; i < documents.size(); ++i)
      if (readings[i]->delay)
        out.push_back({documents[i].id, documents[i].name, documents[i].receivedOn, *readings[i]});
    return out;
  });
  // The days left change at midnight in Paris, not with the vault: counted at each call.
  const CalendarDay today = parisDay(now());
  std::vector<LetterDeadline> out = kept;
  for (LetterDeadline& l : out) l.reading = withDaysLeft(std::move(l.reading), today);
  return out;
}

std::string deadlineReason(const AppealDeadline& d) {
  if (!d.delay || !d.dateSource) return "";
  return delayText(*d.delay) + " après " + startText(*d.dateSource) + dayText(d.notificationDate);
}

std::string deadlineSentence(const AppealDeadline& d) {
  if (!d.deadline) return "";
  return "Date limite estimée : " + dayText(d.deadline) + " (" + deadlineReason(d) + ") — à vérifier sur le courrier";
}

std::string daysLeftSentence(int daysLeft) {
  if (daysLeft > 0) return "Il reste " + plural(daysLeft, "jour", "jours") + ".";
  if (daysLeft == 0) return "C'est le dernier jour.";
  return "Date limite estimée dépassée depuis " + plural(-daysLeft, "jour", "jours") + ".";
}

std::vector<DossierAlert> appealDeadlineAlerts(const AppState& state) {
  std::vector<DossierAlert> alerts;
  for (const LetterDeadline& l : letterDeadlines(state)) {
    const auto& left = l.reading.daysLeft;
    if (!left || *left < 0 || *left > kDeadlineAlertDays) continue;
    const std::string when = *left == 0 ? "aujourd'hui" : *left == 1 ? "demain" : "dans " + std::to_string(*left) + " jours";
    alerts.push_back({"Date limite de recours proche",
                      "« " + l.documentName + " » : date limite estimée le " + dayText(l.reading.deadline) + ", " +
                          when + " — à vérifier sur le courrier.",
                      AlertLevel::danger});
  }
  return alerts;
}

Html drawAppealDeadlinesPanel(const View& v) {
  std::vector<LetterDeadline> letters = letterDeadlines(v.state);
  sortByUrgency(letters);
  Html h;
  h.open("section", {{"class", "panel"}, {"id", "appeal-deadlines"}});
  h.el("p", "Délais de recours", {{"class", "eyebrow"}});
  h.el("h2", "Dates limites estimées");
  h.el("p",
       "Estimées à partir du délai écrit dans le courrier. Le délai court à partir de la notification : indiquez la "
       "date à laquelle vous avez reçu le courrier si vous la connaissez.");
  if (letters.empty())
    h.el("p",
         "Aucun délai de recours écrit n'a été lu dans les documents. Ombrivel ne suppose aucun délai : relire la "
         "notification officielle.",
         {{"class", "empty"}});
  const std::string today = isoDay(parisDay(now()));
  for (std::size_t i = 0; i < letters.size() && i < kCardsShown; ++i) drawCard(h, letters[i], today);
  if (letters.size() > kCardsShown) {
    std::string note = std::to_string(kCardsShown);
    note += " courriers affichés sur ";
    note += std::to_string(letters.size());
    note += " : les dates limites les plus proches d'abord.";
    h.el("p", note, {{"class", "note"}});
  }
  h.close("section");
  return h;
}

}  // namespace ombrivel
