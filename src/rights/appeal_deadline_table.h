#pragma once
// The words the appeal deadline reading looks for, already folded (foldText: lower case,
// no accents, apostrophes kept): what names a challenge, what introduces a notification
// date, how French letters write a number of months or days, the month names, and the
// words around a number that make it something other than an appeal delay.
#include <string>
#include <vector>

namespace ombrivel::appeal_deadline {

// A stated delay counts only near one of these.
const std::vector<std::string>& challengeWords();
// Followed by a date, within a few words: the date of notification.
const std::vector<std::string>& notificationPhrases();

struct NumberWord {
  std::string word;
  int value;
};
// "deux" → 2, "quinze" → 15, "quarante-cinq" → 45…
const std::vector<NumberWord>& numberWords();

// "janvier" … "decembre", in calendar order.
const std::vector<std::string>& monthNames();

// A number right after one of these is a length of time, not a delay to act in
// ("accordée pour 24 mois", "depuis 3 mois", "pour une durée de 10 ans").
const std::vector<std::string>& durationLeads();
// After the unit, a rate rather than a delay ("7 jours sur 7", "2 jours par semaine").
const std::vector<std::string>& frequencyWords();
// Days qualified by one of these are counted another way (working days, clear days): such
// a delay is left unread rather than counted wrong.
const std::vector<std::string>& nonCalendarDays();

}  // namespace ombrivel::appeal_deadline
