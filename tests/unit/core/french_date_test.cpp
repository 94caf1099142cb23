#include "core/french_date.h"

#include "support/zone_test.h"

namespace ombrivel {
namespace {

using FrenchDateTest = testing::ZoneTest;

TEST_F(FrenchDateTest, EachFormInTheLocalZone) {
  struct Case {
    const char* zone;
    const char* iso;
    const char *date, *dateTime, *toMinute, *clock;
  };
  const char* paris = "CET-1CEST,M3.5.0,M10.5.0/3";
  const Case cases[] = {
      {"UTC0", "2026-06-12T08:35:07.000Z", "12/06/2026", "12/06/2026 08:35:07", "12/06/2026 08:35", "08:35"},
      {paris, "2026-06-12T08:35:07.000Z", "12/06/2026", "12/06/2026 10:35:07", "12/06/2026 10:35", "10:35"},
      // Late on New Year's Eve in UTC is already the next year in Paris.
      {paris, "2026-12-31T23:30:00Z", "01/01/2027", "01/01/2027 00:30:00", "01/01/2027 00:30", "00:30"},
      // A bare date is midnight UTC: the evening before, west of Greenwich.
      {"EST5", "2026-03-01", "28/02/2026", "28/02/2026 19:00:00", "28/02/2026 19:00", "19:00"},
      {paris, "2026-02-30", "2026-02-30", "2026-02-30", "2026-02-30", "2026-02-30"},
      {paris, "à vérifier", "à vérifier", "à vérifier", "à vérifier", "à vérifier"},
      {paris, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.iso);
    useZone(c.zone);
    EXPECT_EQ(frenchShortDate(c.iso), c.date);
    EXPECT_EQ(frenchDateTime(c.iso), c.dateTime);
    EXPECT_EQ(frenchDateTimeToMinute(c.iso), c.toMinute);
    EXPECT_EQ(frenchClockTime(c.iso), c.clock);
  }
}

}  // namespace
}  // namespace ombrivel
