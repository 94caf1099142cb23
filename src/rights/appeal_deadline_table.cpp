/*
 * Word lists from which the appeal deadline reading builds its patterns and searches. Entries are
 * compared with folded text, hence their spelling in lower case without accents. Each list is a
 * static built on the first call and returned by reference, so its address is stable, and wordsOf
 * uses that address as the key of its automata.
 */
#include "rights/appeal_deadline_table.h"

namespace ombrivel::appeal_deadline {

const std::vector<std::string>& challengeWords() {
  // "saisir" alone also means typing in a form ("saisir votre déclaration"): only with
  // the body being brought a case.
  static const std::vector<std::string> kWords = {
      "recours",           "contester",          "contestez",          "contestation",
      "saisine",           "saisir la commission", "saisir le tribunal", "saisir la cra",
      "saisir la juridiction", "saisir le juge",  "saisir le pole social", "saisir le mediateur",
      "saisir la cour",
  };
  return kWords;
}

const std::vector<std::string>& notificationPhrases() {
  // notificationDay measures the gap to the date from the end of the phrase.
  static const std::vector<std::string> kPhrases = {
      "notifiee le",          "notifie le",           "notifiees le",       "notifies le",
      "notifiee en date du",  "notifie en date du",   "date de notification", "date de la notification",
      "notification du",      "notification en date du", "notification le",
  };
  return kPhrases;
}

const std::vector<NumberWord>& numberWords() {
  // Matching is literal, so hyphenated and spaced spellings both need an entry. Order is free
  // here, as alternation() sorts by length.
  static const std::vector<NumberWord> kWords = {
      {"un", 1},       {"une", 1},      {"deux", 2},     {"trois", 3},   {"quatre", 4},   {"cinq", 5},
      {"six", 6},      {"sept", 7},     {"huit", 8},     {"neuf", 9},    {"dix", 10},     {"onze", 11},
      {"douze", 12},   {"quinze", 15},  {"vingt", 20},   {"trente", 30}, {"quarante-cinq", 45},
      {"quarante cinq", 45},            {"soixante", 60}, {"quatre-vingt-dix", 90},       {"quatre vingt dix", 90},
  };
  return kWords;
}

const std::vector<std::string>& monthNames() {
  // The order carries the value: datesIn takes the index plus one, so "mars" at index 2 gives
  // month 3.
  static const std::vector<std::string> kMonths = {"janvier", "fevrier", "mars",      "avril",   "mai",      "juin",
                                                   "juillet", "aout",    "septembre", "octobre", "novembre", "decembre"};
  return kMonths;
}

const std::vector<std::string>& durationLeads() {
  // statedDelay drops a number right after one of these: "pendant 2 mois" is a length of time,
  // "dans 2 mois" can be a delay.
  static const std::vector<std::string> kLeads = {"pour",     "pendant",  "durant",     "depuis",
                                                  "il y a",   "duree de", "periode de", "age de"};
  return kLeads;
}

const std::vector<std::string>& frequencyWords() {
  // Not "par" alone: "dans les deux mois par lettre recommandée" is a delay.
  static const std::vector<std::string> kWords = {"sur 7",       "sur sept",  "sur 30",   "sur trente",
                                                  "par semaine", "par mois",  "par an",   "par jour",
                                                  "par trimestre"};
  return kWords;
}

const std::vector<std::string>& nonCalendarDays() {
  // "15 jours francs" is matched but then dropped by statedDelay, because the deadline is counted
  // in calendar days.
  static const std::vector<std::string> kWords = {"ouvrables", "ouvrable", "ouvres", "ouvre", "francs", "franc"};
  return kWords;
}

}  // namespace ombrivel::appeal_deadline
