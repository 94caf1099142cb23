// Appeal deadlines on screen and in the actions: the card of the appeal demonstration's
// refusal (from the letter's date, moved off a Saturday that is also a holiday), the
// sentences for each starting day, the urgent alert from 14 days before and only then
// (home cards, alerts, "Je suis perdu"), the timeline entry, a letter without a date or
// without a delay, escaping; then "Reçu le" refused, kept, saved and cleared, and the
// calendar file offered for download.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include "core/clock.h"
#include "demo/demo_scenarios.h"
#include "support/app_fixture.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/rights/appeal_deadlines.h"
#include "ui/rights/decision_screen.h"
#include "ui/shell/view.h"

namespace ombrivel {
namespace {

// The clock of the whole program at one instant, for the test's length.
class PinnedClock {
 public:
  // The instant is captured by value, so the clock stays valid once the constructor has returned.
  // The parse is checked with EXPECT because the fatal form can't be used in a constructor.
  explicit PinnedClock(const char* iso) {
    TimePoint t;
    EXPECT_TRUE(parseIsoTime(iso, t)) << iso;
    setClockForTesting([t] { return t; });
  }
  // Without this the pinned time would carry over into the tests that follow. It clears the clock
  // and does not restore an earlier pin, so two of these must not overlap.
  ~PinnedClock() { setClockForTesting(nullptr); }
};

bool contains(const std::string& html, const std::string& text) { return html.find(text) != std::string::npos; }

// Moves past the whole match each time, so matches never overlap. The text must not be empty: the
// search would then stay at the same place and never end.
std::size_t count(const std::string& html, const std::string& text) {
  std::size_t n = 0;
  for (auto at = html.find(text); at != std::string::npos; at = html.find(text, at + text.size())) ++n;
  return n;
}

// A document marked as completely read, so that its text alone decides what the deadline engine
// finds. The id is built from the name: "sans-delai.pdf" gets "id-sans-delai.pdf", which the
// calendar test relies on, and two letters in one vault need different names.
DossierDocument letter(const std::string& text, const std::string& name) {
  DossierDocument d;
  d.id = "id-" + name;
  d.name = name;
  d.type = "Notification";
  d.ocrText = text;
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  return d;
}

// Two months from 12/06/2026 give 12/08/2026, a Wednesday and no holiday, so the deadline isn't
// moved and the tests can expect that very day.
const char kNotified[] =
    "Décision notifiée le 12/06/2026. Vous pouvez contester cette décision dans un délai de deux mois.";

// The section defaults to the decision screen, where the deadline cards are drawn. No role is set
// here, so the state keeps its default one.
AppState stateWith(Vault vault, const char* section = "decision") {
  AppState s;
  s.activeSection = section;
  s.vault = std::move(vault);
  return s;
}

Vault vaultOf(std::vector<DossierDocument> documents) {
  Vault v;
  v.documents = std::move(documents);
  return v;
}

// The one letter of the appeal demonstration that gives a deadline card. Its name appears in the
// card heading, the alert and the timeline entry.
const char kAppealLetter[] = "Refus MDPH - date limite recours.pdf";

TEST(AppealDeadlineScreens, TheAppealDemonstrationShowsItsEstimatedDeadline) {
  // From 01/07/2026 to 17/08/2026 there are 30 days left in July and 17 in August, hence the 47
  // days below. The letter of 15/06/2026 plus two months falls on Saturday 15/08, a holiday; the
  // 16th is a Sunday, so the deadline moves to Monday the 17th.
  PinnedClock clock("2026-07-01T08:00:00Z");
  AppState s = stateWith(demoScenarioVault("appeal"));
  const std::string html = drawDecisionScreen(View{s, true}).str();
  for (const char* text : {
           "Date limite estimée : 17/08/2026 (2 mois après le courrier du 15/06/2026) — à vérifier sur le courrier",
           "Date calculée à partir de la date du courrier : la notification peut être plus tardive.",
           "Le 15/08/2026 est un samedi et un jour férié (Assomption) : la date limite passe au premier jour ouvré "
           "suivant.",
           "Il reste 47 jours.",
       })
    EXPECT_TRUE(contains(html, escapeMarkup(text))) << text;
  // One card: the certificate and the life project state no delay.
  EXPECT_EQ(count(html, "deadline-card"), 1u);
  EXPECT_TRUE(contains(html, "<h3>" + std::string(kAppealLetter) + "</h3>"));
  EXPECT_TRUE(contains(html, ">Reçu le</label>"));
  EXPECT_TRUE(contains(html, "type=\"date\""));
  // The date field stops at the pinned day, in line with the action, which refuses a reception
  // date after today.
  EXPECT_TRUE(contains(html, "max=\"2026-07-01\""));
  EXPECT_TRUE(contains(html, ">Ajouter au calendrier</button>"));
  EXPECT_TRUE(contains(html, "level-warning")) << "47 days away: not yet urgent";
  // Right after the warnings panels, before the signals read in the decision.
  const auto panel = html.find("Dates limites estimées");
  EXPECT_LT(html.find("Signal de vigilance C005"), panel);
  EXPECT_LT(panel, html.find("Taux, RSDAE, PCH et délais à vérifier"));
  // At 47 days the deadline is shown on its card but is far outside the 14 days in which it also
  // becomes an alert.
  EXPECT_TRUE(appealDeadlineAlerts(s).empty());
}

TEST(AppealDeadlineScreens, SentencesSayWhereTheDeadlineRunsFrom) {
  // A null receivedOn means that the user gave no date. The first two rows share one letter: a
  // reception date of 20/06 takes the place of the notification date and moves the deadline from
  // 12/08 to 20/08. Without either, the date of the letter itself is used. None of these deadlines
  // falls on a weekend or a holiday, so they show the plain count.
  const struct {
    const char* text;
    const char* receivedOn;
    const char* sentence;
  } cases[] = {
      {kNotified, nullptr,
       "Date limite estimée : 12/08/2026 (2 mois après la notification du 12/06/2026) — à vérifier sur le courrier"},
      {kNotified, "2026-06-20",
       "Date limite estimée : 20/08/2026 (2 mois après la réception du 20/06/2026) — à vérifier sur le courrier"},
      {"Courrier du 10/06/2026. Recours sous 1 jour.", nullptr,
       "Date limite estimée : 11/06/2026 (1 jour après le courrier du 10/06/2026) — à vérifier sur le courrier"},
      {"Courrier du 03/03/2026. Recours sous 15 jours.", nullptr,
       "Date limite estimée : 18/03/2026 (15 jours après le courrier du 03/03/2026) — à vérifier sur le courrier"},
      {"Vous pouvez contester dans un délai de deux mois.", nullptr, ""},  // no day to count from
  };
  for (const auto& c : cases) {
    auto received = c.receivedOn ? parseCalendarDay(c.receivedOn) : std::nullopt;
    // A letter that states a delay but no date gives an empty sentence, and not a deadline counted
    // from some assumed day.
    EXPECT_EQ(deadlineSentence(readAppealDeadline(c.text, received)), c.sentence) << c.text;
  }
  // Zero is the last day itself and not yet late; lateness starts at -1. One day, left or late,
  // takes the singular.
  const struct {
    int days;
    const char* sentence;
  } left[] = {{12, "Il reste 12 jours."},
              {1, "Il reste 1 jour."},
              {0, "C'est le dernier jour."},
              {-1, "Date limite estimée dépassée depuis 1 jour."},
              {-3, "Date limite estimée dépassée depuis 3 jours."}};
  for (const auto& c : left) EXPECT_EQ(daysLeftSentence(c.days), c.sentence) << c.days;
}

TEST(AppealDeadlineScreens, UrgentAlertFromFourteenDaysBeforeOnly) {
  // The rows stand on both sides of each limit for the deadline of 17/08/2026: 15 days before
  // gives nothing, 14 days gives the first alert, the day itself still alerts, and the day after
  // no longer does.
  const struct {
    const char* now;
    const char* when;  // nullptr: no alert
  } cases[] = {
      {"2026-08-02T08:00:00Z", nullptr},  // 15 days before 17/08/2026
      {"2026-08-03T08:00:00Z", "dans 14 jours"},
      {"2026-08-16T08:00:00Z", "demain"},
      {"2026-08-17T08:00:00Z", "aujourd'hui"},
      {"2026-08-18T08:00:00Z", nullptr},  // passed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    // Created inside the loop, so each round's pin is cleared before the next one is set.
    PinnedClock clock(c.now);
    AppState s = stateWith(demoScenarioVault("appeal"), "alerts");
    const std::vector<DossierAlert> alerts = appealDeadlineAlerts(s);
    const std::string alertsScreen = drawAlertsScreen(View{s, true}).str();
    const std::string homeCards = drawHomeCards(View{s, true}).str();
    const std::string lost = drawLostScreen(View{s, true}).str();
    const std::string timeline = drawTimelineScreen(View{s, true}).str();
    // Raw markup that joins the end of the title to the date that follows, so the date is proven
    // to belong to this entry and not to appear somewhere else on the screen.
    const std::string entry = "Date limite de recours estimée : " + std::string(kAppealLetter) +
                              " — à vérifier sur le courrier</strong><p class=\"note\">17/08/2026</p>";
    EXPECT_TRUE(contains(timeline, entry)) << "the timeline always shows it";
    // In these rounds the alert is missing from the list, the alerts screen and the home cards.
    // The timeline keeps its entry, just without the danger level.
    if (!c.when) {
      EXPECT_TRUE(alerts.empty());
      EXPECT_FALSE(contains(alertsScreen, "Date limite de recours proche"));
      EXPECT_FALSE(contains(homeCards, "Date limite de recours proche"));
      EXPECT_FALSE(contains(timeline, "level-danger\"><strong>Date limite de recours"));
      continue;
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].level, AlertLevel::danger);
    // Plain text, as the alert carries it. The home and "Je suis perdu" screens are searched for
    // its escaped form, since it holds an apostrophe in "aujourd'hui".
    const std::string message = "« " + std::string(kAppealLetter) + " » : date limite estimée le 17/08/2026, " +
                                c.when + " — à vérifier sur le courrier.";
    EXPECT_EQ(alerts[0].message, message);
    // Before the assessment's own alerts, above every screen of the home role, and as
    // the next thing to do.
    const auto first = alertsScreen.find("alert-item level-");
    // The first title after the start of the first alert item has to be the deadline's. If another
    // alert came before it, the two positions would differ.
    EXPECT_EQ(alertsScreen.find("<strong>Date limite de recours proche</strong>"),
              alertsScreen.find("<strong>", first));
    EXPECT_TRUE(contains(homeCards, escapeMarkup(message)));
    EXPECT_TRUE(contains(lost, escapeMarkup(message)));
    EXPECT_TRUE(contains(timeline, "level-danger\"><strong>Date limite de recours estimée"));
  }
}

TEST(AppealDeadlineScreens, WithoutADateOrADelayNothingIsInvented) {
  PinnedClock clock("2026-07-01T08:00:00Z");
  // No document at all: the panel must say that no written delay was read, since a legal delay
  // taken for granted could mislead the user.
  AppState empty = stateWith(vaultOf({}));
  EXPECT_TRUE(contains(drawDecisionScreen(View{empty, true}).str(),
                       escapeMarkup("Aucun délai de recours écrit n'a été lu dans les documents. Ombrivel ne suppose "
                                    "aucun délai : relire la notification officielle.")));

  // The two halves of a deadline in separate letters: the first states a delay without a date, the
  // second a date without a delay. The first gets a card that asks for the reception date, the
  // second gets none, and the date of one is not lent to the other.
  AppState s = stateWith(vaultOf({letter("Vous pouvez contester cette décision dans un délai de deux mois.",
                                         "<b>sans date</b>.pdf"),
                                  letter("Certificat médical du 02/05/2026.", "certificat.pdf")}));
  const std::string html = drawDecisionScreen(View{s, true}).str();
  EXPECT_EQ(count(html, "deadline-card"), 1u) << "the certificate states no delay";
  EXPECT_TRUE(contains(html, escapeMarkup("Le courrier indique un délai de 2 mois, mais aucune date n'a été lue : "
                                          "indiquez la date de réception pour estimer la date limite.")));
  EXPECT_FALSE(contains(html, "Ajouter au calendrier")) << "no date to put in a calendar";
  EXPECT_TRUE(contains(html, ">Reçu le</label>"));
  // The name doubles as a probe for escaping: its tag must reach the heading as text.
  EXPECT_FALSE(contains(html, "<b>sans date"));
  EXPECT_TRUE(contains(html, "&lt;b&gt;sans date&lt;/b&gt;.pdf"));
  // The dossier screen shows the same panel.
  EXPECT_TRUE(contains(drawDossierScreen(View{s, true}).str(), "&lt;b&gt;sans date&lt;/b&gt;.pdf</h3>"));
}

TEST(AppealDeadlineScreens, NearestDeadlinesFirstAndAShortPanel) {
  PinnedClock clock("2026-07-01T08:00:00Z");
  const auto notifiedOn = [](const std::string& day, const std::string& delay) {
    return "Décision notifiée le " + day + ". Vous pouvez contester cette décision dans un délai de " + delay + ".";
  };
  // Listed neither in the expected order nor in a simple reverse of it. Two of them are also moved
  // to a working day: 01/03 plus two months is 01/05, a holiday before a weekend, so 04/05; 20/06
  // plus fifteen days is Sunday 05/07, so 06/07.
  AppState s = stateWith(vaultOf({
      letter(notifiedOn("12/06/2026", "deux mois"), "a-42-jours.pdf"),           // 12/08/2026
      letter(notifiedOn("01/03/2026", "deux mois"), "d-passee-58-jours.pdf"),    // 04/05/2026
      letter("Recours possible dans un délai de deux mois.", "c-sans-date.pdf"),
      letter(notifiedOn("20/06/2026", "quinze jours"), "b-5-jours.pdf"),         // 06/07/2026
      letter(notifiedOn("01/04/2026", "deux mois"), "e-passee-30-jours.pdf"),    // 01/06/2026
  }));
  const std::string html = drawDecisionScreen(View{s, true}).str();
  std::size_t previous = 0;
  // Expected order on 01/07/2026: deadlines still to come, nearest first (5 days, then 42), then
  // the letter without a date, then the passed ones, most recent first (30 days ago, then 58).
  for (const char* name : {"b-5-jours.pdf", "a-42-jours.pdf", "c-sans-date.pdf", "e-passee-30-jours.pdf",
                           "d-passee-58-jours.pdf"}) {
    const auto at = html.find(std::string("<h3>") + name + "</h3>");
    ASSERT_NE(at, std::string::npos) << name;
    // Each heading must come after the one before it, which checks the order of the cards and not
    // just their presence.
    EXPECT_GT(at, previous) << name;
    previous = at;
  }
  // With five letters nothing is left out, so the notice about a shortened list must not appear.
  EXPECT_FALSE(contains(html, "courriers affichés sur"));

  std::vector<DossierDocument> many;
  // Fourteen letters against a panel that stops at twelve: the notice must give both numbers, so
  // the user knows that two letters are not displayed.
  for (int i = 0; i < 14; ++i) many.push_back(letter(kNotified, "courrier-" + std::to_string(i) + ".pdf"));
  AppState big = stateWith(vaultOf(many));
  const std::string long_ = drawDecisionScreen(View{big, true}).str();
  EXPECT_EQ(count(long_, "deadline-card"), 12u);
  EXPECT_TRUE(contains(long_, escapeMarkup("12 courriers affichés sur 14 : les dates limites les plus proches d'abord.")));
}

using testing::Launch;
using testing::TempDir;

// Used to create the vault and again to reopen it after locking, so both calls must give the same
// text.
constexpr const char* kPassword = "correct horse";

// A vault with one notified letter, created through the screens.
std::string openWithLetter(Launch& l) {
  // The application must have no vault yet, since this call creates it. A failure is noted with
  // EXPECT because the fatal form needs a function that returns void.
  l.action("unlockOrCreate", Json{{"password", kPassword}});
  AppState& s = l.app.state();
  EXPECT_TRUE(s.vault);
  // The letter is put straight into the open vault, without an import, so documentsChanged has to
  // follow to tell the application that the list has changed.
  s.vault->documents.push_back(letter(kNotified, "notification.pdf"));
  documentsChanged(s);
  return s.vault->documents.back().id;
}

TEST(AppealDeadlineActions, ReceivedOnIsCheckedKeptAndMovesTheDeadline) {
  PinnedClock clock("2026-07-01T08:00:00Z");
  TempDir dir;
  Launch l(dir.path());
  const std::string id = openWithLetter(l);
  // Looks the document up again at each use. Locking and reopening the vault replaces the object,
  // so a reference kept from the start would no longer be valid.
  const auto document = [&]() -> const DossierDocument& { return l.app.state().vault->documents.back(); };

  const char* unreadable = "Date de réception non reconnue : indiquez une date comme 20/06/2026.";
  // The refusals cover a day that doesn't exist (30 February), a year of two digits, a word, a
  // year too far back and a stray character after a valid date. The last one reads well but is the
  // day after the pinned today, so it gets a message of its own.
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"2026-02-30", unreadable}, {"20/06/26", unreadable},   {"demain", unreadable},
      {"1999-12-31", unreadable}, {"20/06/2026x", unreadable},
      {"2026-07-02", "La date de réception ne peut pas être après aujourd'hui."},
  };
  for (const auto& c : refused) {
    l.ui.messages.clear();
    l.action("setReceivedOn", Json{{"document", id}, {"text", c.text}});
    EXPECT_EQ(l.ui.messages, std::vector<std::string>{c.message}) << c.text;
    // Checked after each refusal: a refused date must leave the field unset and not half written.
    EXPECT_FALSE(document().receivedOn) << c.text;
  }
  l.ui.messages.clear();
  // An id that no document has is reported with its own message instead of being passed over in
  // silence.
  l.action("setReceivedOn", Json{{"document", "id-inconnu"}, {"text", "2026-06-20"}});
  EXPECT_EQ(l.ui.messages,
            std::vector<std::string>{"Ce document n'est plus dans le coffre : la date de réception n'a pas été enregistrée."});

  l.ui.messages.clear();
  // Spaces around the date, days and months without a leading zero, and the form sent by a date
  // field are all accepted and stored in one shape, year first. The rows run in order on the same
  // letter, so 20/06/2026 is the date left for the checks below.
  const struct {
    const char* text;
    const char* stored;
  } accepted[] = {{" 19/06/2026 ", "2026-06-19"}, {"1/6/2026", "2026-06-01"}, {"2026-06-20", "2026-06-20"}};
  for (const auto& c : accepted) {
    l.action("setReceivedOn", Json{{"document", id}, {"text", c.text}});
    EXPECT_EQ(document().receivedOn.value_or("absent"), c.stored) << c.text;
  }
  // The message part is evaluated only when the check fails, that is when the list has at least
  // one entry, so front() is never called on an empty list.
  EXPECT_TRUE(l.ui.messages.empty()) << l.ui.messages.front();
  // The newest entry stands at the front of the timeline, so this is the one written by the last
  // accepted date.
  EXPECT_EQ(l.app.state().vault->timeline.front().label, "Date de réception indiquée pour notification.pdf : 20/06/2026");
  EXPECT_EQ(l.app.state().lastAction, "Date de réception enregistrée");
  l.section("decision");
  // The letter still says 12/06/2026, but the deadline now runs from the reception date: 20/08
  // instead of 12/08.
  EXPECT_TRUE(l.htmlHas(escapeMarkup(
      "Date limite estimée : 20/08/2026 (2 mois après la réception du 20/06/2026) — à vérifier sur le courrier")));
  EXPECT_TRUE(l.htmlHas("value=\"2026-06-20\""));

  // Saved with the vault.
  l.action("lockVault");
  l.action("unlockOrCreate", Json{{"password", kPassword}});
  // Fatal, because document() reads through the vault on the next line.
  ASSERT_TRUE(l.app.state().vault);
  EXPECT_EQ(document().receivedOn.value_or("absent"), "2026-06-20");

  // An empty field gives the deadline back to the notification date.
  l.action("setReceivedOn", Json{{"document", id}, {"text", ""}});
  // The field is unset again, not stored as an empty text, so the deadline goes back to the
  // notification date in the letter.
  EXPECT_FALSE(document().receivedOn);
  EXPECT_EQ(l.app.state().vault->timeline.front().label, "Date de réception retirée pour notification.pdf");
  l.section("decision");
  EXPECT_TRUE(l.htmlHas(escapeMarkup("(2 mois après la notification du 12/06/2026)")));
}

TEST(AppealDeadlineActions, CalendarFileIsOfferedForALetterWithADeadlineOnly) {
  PinnedClock clock("2026-07-01T08:00:00Z");
  TempDir dir;
  Launch l(dir.path());
  const std::string id = openWithLetter(l);
  // This letter speaks of contesting the decision but gives no delay, so it has no deadline to
  // export. It is refused further down, beside an id that doesn't exist.
  l.app.state().vault->documents.push_back(letter("Vous pouvez contester cette décision.", "sans-delai.pdf"));
  documentsChanged(l.app.state());
  // Empties what opening the vault left behind, so a download found below comes from the calendar
  // action.
  l.app.takeEffects();

  l.action("downloadDeadlineCalendar", Json{{"document", id}});
  // Stays null until a download effect is found, which is what the object check after the loop
  // relies on.
  Json download;
  for (const auto& e : l.app.takeEffects())
    if (e["type"] == "download") download = e;
  ASSERT_TRUE(download.is_object()) << "a download was offered";
  // The name joins the letter's name without its extension and the pinned instant, which is why
  // the clock has to be fixed for this comparison.
  EXPECT_EQ(download["fileName"], "ombrivel-date-limite-notification-2026-07-01-08-00-00.ics");
  EXPECT_EQ(download["mediaType"], "text/calendar;charset=utf-8");
  const std::string text = download["content"].get<std::string>();
  // The file is read back with libical instead of being compared as text, so the test checks that
  // a calendar program can parse it and doesn't depend on line folding or the order of properties.
  // An unreadable text gives a null pointer.
  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  ASSERT_NE(calendar, nullptr) << text;
  icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
  ASSERT_NE(event, nullptr);
  // Eight digits and no time part: the event lies on the whole day of 12/08/2026, not at an hour
  // that a time zone could shift to another day.
  EXPECT_EQ(std::string(icaltime_as_ical_string(icalcomponent_get_dtstart(event))), "20260812");
  EXPECT_EQ(icalcomponent_count_components(event, ICAL_VALARM_COMPONENT), 2);
  // Copied into a string because the characters belong to the calendar, which is freed a few lines
  // below.
  const std::string description = icalcomponent_get_description(event);
  EXPECT_NE(description.find("notification.pdf"), std::string::npos);
  EXPECT_NE(description.find("2 mois après la notification du 12/06/2026"), std::string::npos) << description;
  // Frees the event along with the calendar that holds it, so the event must not be freed on its
  // own or used after this line.
  icalcomponent_free(calendar);
  EXPECT_TRUE(l.ui.messages.empty());

  // One letter that exists but has no deadline, and one id that matches nothing: both get the same
  // message.
  for (const char* other : {"id-sans-delai.pdf", "id-inconnu"}) {
    l.ui.messages.clear();
    l.action("downloadDeadlineCalendar", Json{{"document", other}});
    EXPECT_EQ(l.ui.messages,
              std::vector<std::string>{"Aucune date limite estimée pour ce document : rien à ajouter au calendrier."});
    // The message alone would not prove that no file was sent, so the effects are searched for a
    // download as well.
    for (const auto& e : l.app.takeEffects()) EXPECT_NE(e["type"], "download") << other;
  }
}

}  // namespace
}  // namespace ombrivel
