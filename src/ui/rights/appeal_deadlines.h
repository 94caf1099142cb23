#pragma once
// The appeal deadlines of the open dossier's letters, as the screens show them: one card
// per letter that states a delay (its estimated last day, where it runs from, the days
// left, the "Reçu le" field and "Ajouter au calendrier"), the urgent alert from 14 days
// before, and the sentences the alert, the timeline and the calendar file share.
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "rights/appeal_deadline.h"
#include "ui/shell/action_table.h"
#include "ui/shell/app_state.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"

namespace ombrivel {

// From this many days before the deadline, the letter raises an urgent alert.
inline constexpr int kDeadlineAlertDays = 14;

struct LetterDeadline {
  std::string documentId;
  std::string documentName;
  std::optional<std::string> receivedOn;  // as stored on the document
  AppealDeadline reading;                  // daysLeft from today in Paris
};

// The open vault's letters that state an appeal delay, in vault order (none without a
// vault). Each letter is read once per change of the documents; the days left are
// counted at each call from the current date in Paris.
std::vector<LetterDeadline> letterDeadlines(const AppState& state);

// "2 mois après la notification du 12/06/2026" (or "… la réception du", "… le courrier du").
std::string deadlineReason(const AppealDeadline& d);
// "Date limite estimée : 12/08/2026 (2 mois après la notification du 12/06/2026) — à
// vérifier sur le courrier"; empty without a deadline.
std::string deadlineSentence(const AppealDeadline& d);
// "Il reste 12 jours.", "C'est le dernier jour.", "Date limite estimée dépassée depuis 3 jours."
std::string daysLeftSentence(int daysLeft);

// An urgent alert for each letter whose deadline is 0 to kDeadlineAlertDays days away.
std::vector<DossierAlert> appealDeadlineAlerts(const AppState& state);

// The panel of deadlines, with its empty text when no letter states a delay.
Html drawAppealDeadlinesPanel(const View& v);

// setReceivedOn (document, text) and downloadDeadlineCalendar (document).
void registerAppealDeadlineActions(ActionTable& t);

}  // namespace ombrivel
