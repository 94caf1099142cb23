// The appeal deadline of a letter: the stated delay (and only a stated one, near the words
// of a challenge), the starting day from the person, the notification or the letter, the
// count in months or days with month ends, year changes, weekends and every kind of
// public holiday, the days left in Paris, and the JSON form with its nulls.
#include "rights/appeal_deadline.h"

#include <gtest/gtest.h>

#include "rights_fixtures.h"

namespace ombrivel {
namespace {

// A null pointer means that no receipt day was given. A literal that does not parse is reported as
// a failure, because returning nullopt quietly would make the row test the case without a receipt
// day.
std::optional<CalendarDay> day(const char* iso) {
  if (!iso) return std::nullopt;
  auto d = parseCalendarDay(iso);
  if (!d) ADD_FAILURE() << "not a day: " << iso;
  return d;
}

// The failure is not fatal, so the caller goes on with whatever t holds, but the test is already
// marked as failed.
TimePoint at(const char* iso) {
  TimePoint t;
  if (!parseIsoTime(iso, t)) ADD_FAILURE() << "not a time: " << iso;
  return t;
}

// What a reading gives, null members as nullptr.
struct Reading {
  // The day the count starts from, in ISO form.
  const char* start;
  const char* source;
  int count;  // 0: no delay
  // Null goes with a count of 0; expectReading then leaves the unit unchecked.
  const char* unit;
  const char* deadline;
  // The last day as first computed, before a weekend or a holiday moved it; null when the deadline
  // did not move.
  const char* extendedFrom;
};

// Missing values on both sides become the text "null", so one comparison checks both whether a
// value is there and what it is, and a failure prints something readable.
void expectReading(const AppealDeadline& got, const Reading& want) {
  EXPECT_EQ(got.notificationDate.value_or("null"), want.start ? want.start : "null");
  EXPECT_EQ(got.dateSource ? toString(*got.dateSource) : "null", want.source ? want.source : "null");
  // A missing delay counts as 0, so a row with 0 states that no delay may be read.
  EXPECT_EQ(got.delay ? got.delay->count : 0, want.count);
  if (got.delay && want.unit) {
    EXPECT_EQ(toString(got.delay->unit), want.unit);
  }
  EXPECT_EQ(got.deadline.value_or("null"), want.deadline ? want.deadline : "null");
  EXPECT_EQ(got.extendedFrom.value_or("null"), want.extendedFrom ? want.extendedFrom : "null");
  // The days left depend on the current time, which readAppealDeadline is not given;
  // appealDeadline is the call that fills them in.
  EXPECT_FALSE(got.daysLeft) << "a reading alone carries no days left";
}

// "Décision notifiée le D. Vous pouvez contester cette décision dans un délai de N."
std::string notified(const std::string& date, const std::string& delay) {
  // The sentence holds what a full reading needs: a date right after the notification phrase, and
  // a delay beside a word of challenge. Both arguments go in as they are, so rows can write
  // numbers in figures or in words.
  return "Décision notifiée le " + date + ". Vous pouvez contester cette décision dans un délai de " + delay +
         " à compter de sa notification.";
}

// Months lead to the same day-number, or to the last day of a shorter month; days are added to the
// starting day, so 15 days from 3 March end on 18 March. A last day that is a Saturday, a Sunday
// or a public holiday then moves to the next working day. Both steps meet in «31/12/2026, deux
// mois»: February has no 31st, the 28th is a Sunday, and the deadline becomes 1 March 2027.
TEST(AppealDeadline, CountsMonthsAndDaysAsCivilProcedureDoes) {
  // The move must repeat until a working day is reached. Thirty days from 25 November 2026 end on
  // Christmas, a Friday, and the weekend after it pushes the deadline to Monday the 28th. Holidays
  // tied to Easter change each year: Easter 2026 is 5 April, so Ascension, 39 days later, is 14
  // May and Whit Monday, 50 days later, is 25 May.
  const struct {
    const char* name;
    std::string text;
    Reading want;
  } cases[] = {
      {"months to the same day-number", notified("12/06/2026", "deux mois"),
       {"2026-06-12", "notification", 2, "months", "2026-08-12", nullptr}},
      {"days from the day after", notified("03/03/2026", "15 jours"),
       {"2026-03-03", "notification", 15, "days", "2026-03-18", nullptr}},
      {"one day is the next day", notified("10/06/2026", "1 jour"),
       {"2026-06-10", "notification", 1, "days", "2026-06-11", nullptr}},
      {"days in words", notified("05/01/2026", "trente jours"),
       {"2026-01-05", "notification", 30, "days", "2026-02-04", nullptr}},
      // Month ends: the last day of a shorter month.
      {"31 to 30", notified("31/08/2026", "un mois"), {"2026-08-31", "notification", 1, "months", "2026-09-30", nullptr}},
      {"31 to 28", notified("31/01/2025", "1 mois"), {"2025-01-31", "notification", 1, "months", "2025-02-28", nullptr}},
      {"31 to 29 in a leap year", notified("31/01/2024", "un mois"),
       {"2024-01-31", "notification", 1, "months", "2024-02-29", nullptr}},
      // Year change, and a month end falling on a Sunday.
      {"into the next year", notified("15/11/2026", "deux mois"),
       {"2026-11-15", "notification", 2, "months", "2027-01-15", nullptr}},
      {"month end on a Sunday, next year", notified("31/12/2026", "deux mois"),
       {"2026-12-31", "notification", 2, "months", "2027-03-01", "2027-02-28"}},
      {"days onto Christmas", notified("25/11/2026", "30 jours"),
       {"2026-11-25", "notification", 30, "days", "2026-12-28", "2026-12-25"}},
      // Weekends.
      {"on a Saturday", notified("13/04/2026", "deux mois"),
       {"2026-04-13", "notification", 2, "months", "2026-06-15", "2026-06-13"}},
      {"on a Sunday", notified("30/05/2026", "quinze jours"),
       {"2026-05-30", "notification", 15, "days", "2026-06-15", "2026-06-14"}},
      // Holidays on a fixed date, and those that follow Easter, over several years.
      {"Fête nationale", notified("14/05/2026", "deux mois"),
       {"2026-05-14", "notification", 2, "months", "2026-07-15", "2026-07-14"}},
      {"Assomption on a Saturday", notified("15/06/2026", "deux mois"),
       {"2026-06-15", "notification", 2, "months", "2026-08-17", "2026-08-15"}},
      {"Toussaint on a Monday", notified("01/09/2027", "deux mois"),
       {"2027-09-01", "notification", 2, "months", "2027-11-02", "2027-11-01"}},
      {"Lundi de Pâques 2027", notified("29/01/2027", "deux mois"),
       {"2027-01-29", "notification", 2, "months", "2027-03-30", "2027-03-29"}},
      {"Ascension 2026", notified("14/03/2026", "deux mois"),
       {"2026-03-14", "notification", 2, "months", "2026-05-15", "2026-05-14"}},
      {"Lundi de Pentecôte 2026", notified("10/05/2026", "15 jours"),
       {"2026-05-10", "notification", 15, "days", "2026-05-26", "2026-05-25"}},
      {"Lundi de Pentecôte 2025", notified("09/04/2025", "deux mois"),
       {"2025-04-09", "notification", 2, "months", "2025-06-10", "2025-06-09"}},
  };
  for (const auto& c : cases) {
    // The checks sit in expectReading, where a failure would show the same line for each row; the
    // trace adds the row's name.
    SCOPED_TRACE(c.name);
    // No receipt day is passed, so the start has to come from the text.
    expectReading(readAppealDeadline(c.text, std::nullopt), c.want);
  }
}

// The three sources are ranked, not compared by date. A receipt on 20 June wins over a
// notification on 12 June, which wins over a letter dated 5 June, whichever is written first.
// Without any of them the delay is still returned, and giving a receipt day later is enough to
// complete the deadline.
TEST(AppealDeadline, StartsFromReceiptThenNotificationThenTheLettersOwnDate) {
  // The letter's date stands first on purpose: a reader that took the first date it met would
  // answer 5 August instead of 12 August.
  const std::string both = "Paris, le 5 juin 2026. Objet : décision notifiée le 12/06/2026. Vous pouvez contester "
                           "cette décision dans un délai de deux mois.";
  // The word «notification» appears here with no date attached, so it must not claim the letter's
  // date as its own. The «1er» also checks the ordinal form of the first of the month.
  const std::string letterOnly = "Paris, le 1er juin 2026. Vous pouvez former un recours dans un délai de deux mois "
                                 "à compter de la notification.";
  const struct {
    const char* name;
    std::string text;
    const char* receivedOn;
    Reading want;
  } cases[] = {
      {"the day the person received it wins", both, "2026-06-20",
       {"2026-06-20", "received", 2, "months", "2026-08-20", nullptr}},
      {"a notification date beats an earlier letter date", both, nullptr,
       {"2026-06-12", "notification", 2, "months", "2026-08-12", nullptr}},
      {"else the letter's own date, written in words", letterOnly, nullptr,
       {"2026-06-01", "letter", 2, "months", "2026-08-03", "2026-08-01"}},
      {"a date that does not exist is skipped", "Le 31/02/2026, puis le 05/06/2026 : recours possible sous 2 mois.",
       nullptr, {"2026-06-05", "letter", 2, "months", "2026-08-05", nullptr}},
      {"notification in words",
       "Date de la notification : 1er juin 2026. Saisir la commission dans les deux mois.", nullptr,
       {"2026-06-01", "notification", 2, "months", "2026-08-03", "2026-08-01"}},
      // A figure between the phrase and the next date: that date is not the notification's.
      {"notification phrase without its own date",
       "Courrier du 02/06/2026. Notification du refus, dossier 118 du 12/06/2026 : recours dans les deux mois.",
       nullptr,
       {"2026-06-02", "letter", 2, "months", "2026-08-03", "2026-08-02"}},
      // No date anywhere: the delay is read, the deadline waits for a day.
      {"no date", "Vous pouvez contester cette décision dans un délai de deux mois.", nullptr,
       {nullptr, nullptr, 2, "months", nullptr, nullptr}},
      {"no date but received", "Vous pouvez contester cette décision dans un délai de deux mois.", "2026-06-10",
       {"2026-06-10", "received", 2, "months", "2026-08-10", nullptr}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null receivedOn passes through day() as nullopt, which lets the dates in the text decide.
    expectReading(readAppealDeadline(c.text, day(c.receivedOn)), c.want);
  }
}

// Each row carries the same readable date, so a missing deadline can only come from the delay.
// Number and unit are not enough: the phrase must state a time limit, stand near a word of
// challenge and count plain days or months. When several delays qualify, the one nearest the
// challenge is taken, as with two months over the 15 days given for sending papers.
TEST(AppealDeadline, OnlyADelayStatedForAChallengeCounts) {
  // Long enough to put «recours» out of reach of the 15 days in the row that uses it.
  const std::string filler(200, 'x');
  const struct {
    const char* name;
    std::string text;
    int count;  // 0: no delay read
    const char* unit;
  } cases[] = {
      {"no delay stated", "Décision notifiée le 12/06/2026. Vous pouvez contester cette décision.", 0, nullptr},
      {"a length of time is not a delay", "Le 12/06/2026 : AAH accordée pour 24 mois. Recours possible.", 0, nullptr},
      {"a duration is not a delay", "Le 12/06/2026 : PCH attribuée pour une durée de 10 mois ; recours possible.", 0,
       nullptr},
      {"far from any challenge word",
       "Le 12/06/2026. Merci d'envoyer les pièces sous 15 jours. " + filler + " Un recours reste possible.", 0, nullptr},
      {"no challenge word at all", "Le 12/06/2026. Merci d'envoyer les pièces dans un délai de 15 jours.", 0, nullptr},
      {"working days are counted otherwise", "Le 12/06/2026. Recours sous 10 jours ouvrés.", 0, nullptr},
      {"a rate is not a delay", "Le 12/06/2026. Recours à un aidant 7 jours sur 7, 2 jours par semaine.", 0, nullptr},
      {"saisir as typing", "Le 12/06/2026. Saisir votre déclaration en ligne dans un délai de 15 jours.", 0, nullptr},
      {"a delay followed by how to send", "Le 12/06/2026. Vous pouvez contester dans les deux mois par lettre "
       "recommandée.", 2, "months"},
      {"the delay nearest the challenge",
       "Le 12/06/2026. Vous disposez d'un délai de 15 jours pour transmettre les pièces. En cas de désaccord, vous "
       "pouvez former un recours dans les deux mois.",
       2, "months"},
      {"number in words then in figures", "Le 12/06/2026. Délai de recours : deux (2) mois.", 2, "months"},
      {"figures", "Le 12/06/2026. Contestation possible sous 30 jours.", 30, "days"},
      {"saisir", "Le 12/06/2026. Vous pouvez saisir le tribunal judiciaire dans un délai de deux mois.", 2, "months"},
      {"quarante-cinq", "Le 12/06/2026. Délai de recours : quarante-cinq jours.", 45, "days"},
      {"capitals and accents fold", "LE 12/06/2026. DÉLAI DE RECOURS : DEUX MOIS.", 2, "months"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppealDeadline got = readAppealDeadline(c.text, std::nullopt);
    // The starting day is read whether or not a delay is found, so it is checked for the rows
    // without one too.
    EXPECT_EQ(got.notificationDate.value_or("null"), "2026-06-12");
    // Fatal on purpose: the branch below depends on whether a delay was read, and a mismatch would
    // have it check the wrong side.
    ASSERT_EQ(got.delay.has_value(), c.count != 0);
    if (got.delay) {
      EXPECT_EQ(got.delay->count, c.count);
      EXPECT_EQ(toString(got.delay->unit), c.unit);
      // With a date and a delay both present, a deadline must follow.
      EXPECT_TRUE(got.deadline);
    } else {
      EXPECT_FALSE(got.deadline || got.extendedFrom) << "never a deadline without a stated delay";
    }
  }
}

// Calendar days in Paris are counted, not periods of 24 hours. From 20 June to 12 August there are
// 10 + 31 + 12 = 53. In summer Paris is two hours ahead of UTC, so the count drops from 1 to 0
// between 21:30Z and 22:30Z on 11 August. The last day itself is 0, and a passed deadline goes
// negative rather than stopping at zero.
TEST(AppealDeadline, DaysLeftCountFromTodayInParis) {
  const std::string text = notified("12/06/2026", "deux mois");  // deadline 2026-08-12
  const struct {
    const char* now;
    int daysLeft;
  } cases[] = {
      {"2026-06-20T10:00:00Z", 53},
      {"2026-08-11T21:30:00Z", 1},   // 23:30 in Paris, still the 11th
      {"2026-08-11T22:30:00Z", 0},   // 00:30 in Paris: the last day
      {"2026-08-12T21:59:00Z", 0},
      {"2026-08-15T09:00:00Z", -3},  // passed
  };
  for (const auto& c : cases) {
    AppealDeadline got = appealDeadline(text, std::nullopt, at(c.now));
    ASSERT_TRUE(got.daysLeft) << c.now;
    EXPECT_EQ(*got.daysLeft, c.daysLeft) << c.now;
  }
  // Without a deadline the value stays absent, since 0 would announce that today is the last day.
  EXPECT_FALSE(appealDeadline("Vous pouvez contester.", std::nullopt, at("2026-06-20T10:00:00Z")).daysLeft);
}

// The output is compared as text, so the order of the members counts as well as their values, and
// a member without a value is written as null rather than left out.
TEST(AppealDeadline, JsonKeepsEveryMemberInOrderWithNulls) {
  const TimePoint now = at("2026-08-15T09:00:00Z");
  // Days left are counted to the moved deadline: 17 August minus 15 August is 2, where the unmoved
  // day would give 0.
  EXPECT_EQ(toJson(appealDeadline(notified("15/06/2026", "deux mois"), std::nullopt, now)).dump(),
            R"({"notificationDate":"2026-06-15","dateSource":"notification","delay":{"count":2,"unit":"months"},)"
            R"("deadline":"2026-08-17","extendedFrom":"2026-08-15","daysLeft":2})");
  EXPECT_EQ(toJson(appealDeadline("Vous pouvez contester cette décision.", std::nullopt, now)).dump(),
            R"({"notificationDate":null,"dateSource":null,"delay":null,"deadline":null,"extendedFrom":null,)"
            R"("daysLeft":null})");
  // The text has no date, so the receipt day starts the count: 10 June plus 15 days is 25 June,
  // which is 5 + 31 + 15 = 51 days before 15 August.
  EXPECT_EQ(toJson(appealDeadline("Recours sous 15 jours.", day("2026-06-10"), now)).dump(),
            R"({"notificationDate":"2026-06-10","dateSource":"received","delay":{"count":15,"unit":"days"},)"
            R"("deadline":"2026-06-25","extendedFrom":null,"daysLeft":-51})");
}

// Results come back one per document and in the same order, even for a certificate that states no
// delay. Both the text and the receipt day decide a reading, so a kept one may be reused only
// while neither has changed.
TEST(AppealDeadline, KeptPerDocumentUntilItsTextOrReceiptChanges) {
  DossierDocument letter = testing::textDocument(notified("12/06/2026", "deux mois"), "notification.pdf");
  DossierDocument other = testing::textDocument("Certificat médical du 02/05/2026.", "certificat.pdf");
  auto first = appealDeadlinesOf({letter, other});
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->deadline.value_or("null"), "2026-08-12");
  EXPECT_FALSE(first[1]->delay);
  // More than equal days is asked for here: the second call has to hand back the entry made by the
  // first.
  EXPECT_EQ(appealDeadlinesOf({letter, other})[0], first[0]) << "an unchanged document is not read again";

  letter.receivedOn = "2026-06-20";
  auto received = appealDeadlinesOf({letter, other});
  EXPECT_EQ(received[0]->deadline.value_or("null"), "2026-08-20");
  // Changing one document must leave the kept reading of the others in place.
  EXPECT_EQ(received[1], first[1]);
  letter.receivedOn = "20/06/2026";  // hand-edited: read as not given
  // An unreadable receipt day falls back to the next source, the notification date, instead of
  // failing or leaving the letter without a start.
  EXPECT_EQ(appealDeadlinesOf({letter})[0]->dateSource, DeadlineSource::notification);
}

}  // namespace
}  // namespace ombrivel
