// "Je suis perdu" reduces the dossier to one next action; the timeline merges version
// changes, dossier checks, documents and the vault's own events, newest first.
#include <algorithm>

#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "ui/analysis/dossier_screens.h"
#include "core/clock.h"
#include "core/french_calendar.h"
#include "core/french_date.h"
#include "ui/rights/appeal_deadlines.h"

namespace ombrivel {
namespace {

// Only the most recent events matter on screen; older ones stay in the vault.
constexpr std::size_t kTimelineShown = 30;

struct TimelineLine {
  std::string label;
  std::string date;
  AlertLevel level;
  bool dayOnly = false;  // a calendar day (a deadline): shown without a time of day
};

// The timeline marks what the reading itself flagged (`needsReview`), not the wider
// "to review" set of the dossier checks.
bool needsReview(const DossierDocument& d) { return d.needsReview.value_or(false); }

AlertLevel documentLevel(const DossierDocument& d) {
  if (d.urgency == Urgency::urgent) return AlertLevel::danger;
  if (needsReview(d) || d.urgency == Urgency::attention) return AlertLevel::warning;
  return AlertLevel::info;
}

// What the documents' analysis adds to the timeline: version changes and dossier checks
// (dated when they were run).
std::vector<TimelineLine> checkLines(const Vault& vault) {
  std::vector<TimelineLine> lines;
  for (const auto& group : versionGroups(vault)) {
    if (group.docs.empty()) continue;
    // Entries are oldest first: the group is dated by its newest version.
    const std::string& newest = group.docs.back().date;
    for (const auto& note : versionChanges(group)) lines.push_back({group.label + " : " + note, newest, AlertLevel::warning});
  }
  const std::string checkedAt = nowIso();
  for (const auto& c : dossierChecks(vault)) lines.push_back({c.title + " : " + c.detail, checkedAt, c.level});
  return lines;
}

std::vector<TimelineLine> timelineLines(const View& v, const Vault& vault) {
  std::vector<TimelineLine> lines = v.derived("timelineChecks", [&] { return checkLines(vault); });
  for (const auto& d : vault.documents) {
    std::string label = d.organization + " · " + d.type + " · " + d.name;
    if (needsReview(d)) label += " · texte à relire";
    lines.push_back({label, d.detectedDate.value_or(d.addedAt), documentLevel(d)});
  }
  for (const auto& e : vault.timeline) lines.push_back({e.label, e.date, e.level});
  for (const LetterDeadline& l : letterDeadlines(v.state)) {
    if (!l.reading.deadline) continue;
    const int left = l.reading.daysLeft.value_or(-1);
    const AlertLevel level = left >= 0 && left <= kDeadlineAlertDays ? AlertLevel::danger
                             : left > kDeadlineAlertDays           ? AlertLevel::warning
                                                                   : AlertLevel::info;
    lines.push_back({"Date limite de recours estimée : " + l.documentName + " — à vérifier sur le courrier",
                     *l.reading.deadline, level, true});
  }
  return lines;
}

}  // namespace

Html drawLostScreen(const View& v) {
  const DossierScore& score = dossierScoreOf(v);
  std::string next = "Importer vos premiers documents pour obtenir une analyse.";
  const std::vector<DossierAlert> deadlines = appealDeadlineAlerts(v.state);
  if (!deadlines.empty())
    next = deadlines.front().message;
  else if (!score.alerts.empty())
    next = alertMessageShown(score.alerts.front());
  else if (!score.missing.empty())
    next = score.missing.front();
  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Je suis perdu administrativement");
  h.el("p", "On va réduire le problème à une prochaine action simple.");
  h.open("div", {{"class", "explanation-box guard-box"}});
  h.el("h3", "Prochaine action conseillée");
  h.el("p", next, {{"class", "next-action"}});
  h.close("div");
  h.el("p", "Ombrivel ne garantit aucune aide. Il aide à préparer et organiser.", {{"class", "note"}});
  h.close("section");
  return h;
}

Html drawTimelineScreen(const View& v) {
  std::vector<TimelineLine> lines;
  if (v.state.vault) lines = timelineLines(v, *v.state.vault);
  // Sort on parsed times; a date that does not parse cannot be placed and goes last.
  struct Keyed {
    bool dated;
    TimePoint at;
    const TimelineLine* line;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(lines.size());
  for (const auto& l : lines) {
    Keyed k{false, {}, &l};
    k.dated = parseIsoTime(l.date, k.at);
    keyed.push_back(k);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.dated != b.dated) return a.dated;
    return a.dated && a.at > b.at;
  });
  if (keyed.size() > kTimelineShown) keyed.resize(kTimelineShown);

  Html h;
  h.open("section", {{"class", "panel"}});
  h.el("h2", "Timeline intelligente");
  if (keyed.empty()) h.el("p", "Aucun événement pour le moment.", {{"class", "empty"}});
  if (!keyed.empty()) {
    h.open("ol", {{"class", "timeline"}});
    for (const auto& k : keyed) {
      h.open("li", {{"class", "alert-item level-" + toString(k.line->level)}});
      h.el("strong", k.line->label);
      const auto day = k.line->dayOnly ? parseCalendarDay(k.line->date) : std::nullopt;
      h.el("p", day ? frenchDay(*day) : frenchDateTime(k.line->date), {{"class", "note"}});
      h.close("li");
    }
    h.close("ol");
  }
  h.close("section");
  return h;
}

}  // namespace ombrivel
