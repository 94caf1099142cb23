#include "core/french_calendar_table.h"

namespace ombrivel::french_calendar {

const std::vector<FixedHoliday>& fixedHolidays() {
  static const std::vector<FixedHoliday> kHolidays = {
      {1, 1, "Jour de l'an"},      {5, 1, "Fête du travail"},  {5, 8, "Victoire 1945"},
      {7, 14, "Fête nationale"},   {8, 15, "Assomption"},      {11, 1, "Toussaint"},
      {11, 11, "Armistice 1918"},  {12, 25, "Noël"},
  };
  return kHolidays;
}

const std::vector<EasterHoliday>& easterHolidays() {
  static const std::vector<EasterHoliday> kHolidays = {
      {1, "Lundi de Pâques"},
      {39, "Ascension"},
      {50, "Lundi de Pentecôte"},
  };
  return kHolidays;
}

}  // namespace ombrivel::french_calendar
