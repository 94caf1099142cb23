// The professional dashboard and welcome: their blocks in order, the figures the
// dossier drives, and the welcome never reading the open dossier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/shell/html.h"
#include "ui/practitioner/dashboard_screens.h"
#include "ui/shell/view.h"
#include "support/app_fixture.h"
#include "demo/demo_scenarios.h"

namespace ombrivel {
namespace {

// First character that tells expectInOrder to search a text as raw markup. A text that starts with
// it is looked up with this character cut off and nothing escaped; one without it goes through
// escapeMarkup first. A control character works as the flag because no visible text in these lists
// starts with one.
constexpr char kMarkup = '\x01';

// A key figure's value as drawn, matched as markup rather than as text.
std::string figure(const std::string& value) { return kMarkup + std::string("big-number\">") + value + "</p>"; }

// Every text (escaped as the page shows it) appears, each after the one before.
void expectInOrder(const std::string& html, const std::vector<std::string>& texts) {
  // Lowest position where the next text may start. It moves forward after each match, which is
  // what turns a list of searches into a check of order.
  std::size_t from = 0;
  for (const auto& t : texts) {
    const bool markup = !t.empty() && t[0] == kMarkup;
    // Searching from the last match onwards means a text that is present, but earlier in the page,
    // fails like a missing one. Lists can therefore repeat a value: the two figure("0") entries of
    // the empty vault need two separate places in the page.
    std::size_t at = html.find(markup ? t.substr(1) : escapeMarkup(t), from);
    // A fatal failure leaves this helper, not the test that called it, so the caller's later
    // checks still run. The macro also needs the helper to return void.
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << t;
    // One past the start of the match, not past its end: starts must strictly increase, but a text
    // may begin inside the one before it. A match at 500 makes the next search start at 501.
    from = at + 1;
  }
}

// Counts by moving one character past each match, so overlapping matches count too: "aa" is found
// twice in "aaa". The class attributes counted in this file can't overlap themselves, so for them
// it is the plain number of occurrences.
std::size_t count(const std::string& html, const std::string& text) {
  std::size_t n = 0;
  for (auto at = html.find(text); at != std::string::npos; at = html.find(text, at + 1)) ++n;
  return n;
}

// Professional role already chosen and no vault set. The tests build on this state and add a vault
// or the demo flags where they need them.
AppState proState() {
  AppState s;
  s.role = Role::pro;
  s.roleStored = true;
  return s;
}

// An open vault with no documents. The role is held both by the state and by the vault, so the two
// are given the same value here.
AppState openEmpty() {
  AppState s = proState();
  Vault v;
  v.role = Role::pro;
  s.vault = v;
  return s;
}

// Both demo flags are set along with the vault of the "appeal" scenario, built for the
// professional role. This describes the state directly, without going through the application's
// actions.
AppState presentation() {
  AppState s = proState();
  s.demoMode = true;
  s.presentationMode = true;
  s.vault = demoScenarioVault("appeal", Role::pro);
  return s;
}

std::string dashboard(const AppState& s) { return drawProDashboard(View{s, true, {}}).str(); }

TEST(ProDashboard, EmptyLocalVaultShowsOneDossierAndImportTrends) {
  // Without a single document the open vault still counts as one followed patient, while the
  // dossier and certificate figures stay at 0.
  const std::string html = dashboard(openEmpty());
  expectInOrder(html, {"Dossier local", "Cabinet Démo", "Dossiers", "42 actifs", "Alertes", "5 à relire",
                       "Analyse IA", "il y a 12 min",
                       "Patients suivis", figure("1"), "dossier local actif", "+1 aujourd'hui",
                       "Dossiers MDPH", figure("0"), "pièces, décisions, demandes", "à importer",
                       "Certificats", figure("0"), "à relire ou préparer", "cas phare CERFA",
                       "Recours à traiter", "refus, décisions, délais",
                       "Solidité du dossier", "/100", "non garanti"});
  // A second call searches from the top of the page again, so this list is ordered within itself
  // but says nothing about its place relative to the first list.
  expectInOrder(html, {"Dossiers à traiter", "Dossier local actif", "0 document(s) · "});
  // The ordered lists above would also pass with extra rows, so the number of rows is checked
  // separately.
  EXPECT_EQ(count(html, "class=\"case-row\""), 1u);
  // Neither demo flag is set in this state, so the notice about fictitious data must not appear.
  EXPECT_EQ(html.find("Données fictives"), std::string::npos);
  EXPECT_EQ(html.find("arrivent bientôt"), std::string::npos);
}

TEST(ProDashboard, PresentationShowsEveryBlockInOrderWithFourCaseRows) {
  // The figure of 4 followed patients agrees with the four case rows counted below: the active
  // demonstration dossier and three fictitious profiles.
  const std::string html = dashboard(presentation());
  expectInOrder(html, {
                          "Données fictives", "Cabinet Démo",
                          "Patients suivis", figure("4"), "inclut des dossiers fictifs",
                          "Action prioritaire", "Pré-évaluer un dossier en 3 minutes", "Analyser un dossier",
                          "Préparer un certificat médical",
                          "Pré-évaluation rapide", "À quoi ce patient peut-il prétendre ?", "non décisionnel",
                          "0–1 min", "Situation patient", "1–2 min", "Pistes à vérifier", "2–3 min",
                          "Sortie professionnelle", "Règle visible", "Pièces à préparer",
                          "Choisir le CERFA adapté", "Préparer une synthèse imprimable",
                          "Ombrivel ne décide pas, ne diagnostique pas",
                          "Nouveau document", "Aggravation possible", "Contradiction", "Échéance proche",
                          "Parcours dossier", "Dossiers à traiter", "Charger présentation Pro",
                          "Dossier démo actif", "3 document(s)", "Profil fictif mobilité / MDPH", "72/100",
                          "Profil fictif invalidité CPAM", "68/100", "Profil fictif aidant familial", "54/100",
                          "Analyse intelligente", "Lecture du dossier",
                          "Préparer un export professionnel clair avant partage ou rendez-vous.",
                          "Analyse IA en cours", "Lecture active du dossier", "Lecture certificat médical...",
                          "Synthèse prête", "Documents lus", "Score dossier", "Export prêt",
                          "Activité récente", "Le logiciel travaille sur les dossiers", "14:32",
                          "Dossier Martin importé", "14:51",
                          "Importer dossier", "Synthèse rendez-vous", "CERFA & Formulaires", "Exports pro",
                      });
  EXPECT_EQ(count(html, "class=\"case-row\""), 4u);
  // Looked up as raw markup: passed through expectInOrder without the flag character, the quotes
  // would be escaped and the attribute would not match.
  EXPECT_NE(html.find("data-action=\"startProPresentation\""), std::string::npos);
  // The score counter starts at 42 and ends at 86 %.
  EXPECT_NE(html.find("data-count-from=\"42\" data-count-to=\"86\" data-count-duration=\"1600\" "
                      "data-count-suffix=\"%\""),
            std::string::npos);
}

TEST(ProWelcome, ShowsTheFictitiousCabinetThenTheVaultCard) {
  AppState s = proState();
  // The state holds no vault, so figures such as 127 and 42 can't come from a dossier: they belong
  // to the fictitious practice that the welcome displays.
  const std::string html = drawProWelcome(View{s, false, {}}).str();
  expectInOrder(html, {"Mode présentation", "Cabinet Démo",
                       "Patients suivis", figure("127"), "dossiers fictifs cabinet", "+2 aujourd'hui",
                       "Dossiers MDPH", figure("42"), "9 prioritaires",
                       "Certificats à relire", figure("34"), "-4 traités",
                       "Recours à traiter", figure("5"), "2 critiques",
                       "Pré-évaluer un dossier en 3 minutes", "À quoi ce patient peut-il prétendre ?",
                       "Nouveau document",
                       "Un accueil professionnel avant le coffre", "Lancer la présentation Pro",
                       "Dossier de démonstration", "Synthèse rendez-vous", "Note dossier", "Plan d'action",
                       "Les chiffres affichés ici sont fictifs",
                       "Lecture active du dossier",
                       "Priorités à traiter", "données fictives", "3 dossiers", "2 recours", "1 contradiction",
                       "Le logiciel travaille sur les dossiers",
                       "Dossiers par type", "82 %", "58 %", "44 %", "MDPH, CPAM, aidants.",
                       "Pièces à renforcer", "incomplets", "à actualiser", "contradictoires", "Ouvrir l'assistant",
                       "Semaine cabinet", "Imports, synthèses et exports fictifs.",
                       "Coffre local sécurisé", "Créer le coffre local du cabinet", "Mot de passe maître",
                       "Garde-fous Pro", "Données fictives en présentation."});
  // The two class names show that at least one figure is drawn with emphasis and one as urgent;
  // which figure carries which is not checked.
  EXPECT_NE(html.find("key-figure emphasis"), std::string::npos);
  EXPECT_NE(html.find("key-figure urgent"), std::string::npos);
  EXPECT_EQ(html.find("pas encore affichés"), std::string::npos);
  EXPECT_EQ(html.find("Choisir votre espace Ombrivel"), std::string::npos) << "role already stored";

  // The second draw changes two things at once: the role is no longer stored, which brings back
  // the choice of space, and the second value of the View is true, with which the card offers to
  // unlock the vault instead of creating it.
  s.roleStored = false;
  expectInOrder(drawProWelcome(View{s, true, {}}).str(),
                {"Choisir votre espace Ombrivel", "Mode présentation", "Déverrouiller le coffre du cabinet"});
}

TEST(ProWelcome, PreEvaluatesAnEmptyVaultEvenWhenADossierIsInMemory) {
  // The appeal dossier would lead with MDPH rights; the welcome must not read it.
  AppState s = presentation();
  // Control for the check below: the dashboard does find these rights in the same dossier, so
  // their absence from the welcome means that it did not read the dossier. Without this, a
  // scenario that lost them would let the test pass for nothing.
  const std::string dashboardHtml = dashboard(s);
  ASSERT_NE(dashboardHtml.find("AAH / droits MDPH"), std::string::npos);
  // The same state with its vault still set; just the screen and the View's second value differ
  // from the dashboard drawn above.
  const std::string html = drawProWelcome(View{s, false, {}}).str();
  EXPECT_NE(html.find("Orientation générale handicap / autonomie"), std::string::npos);
  EXPECT_EQ(html.find("AAH / droits MDPH"), std::string::npos);
}

// Through the application: the frame draws the dashboard for home with a vault open
// and the welcome once the vault is locked on a protected section.
TEST(ProScreensInApp, PresentationDashboardThenWelcomeAfterLocking) {
  // Declared before the launch, and so destroyed after it: the folder object outlives the
  // application that was given its path.
  testing::TempDir dir;
  testing::Launch l(dir.path());
  l.action("chooseRole", Json{{"role", "pro"}});
  // The folder is new, so this first call creates the vault. The later call must give the same
  // password to open it again.
  l.action("unlockOrCreate", Json{{"password", "motdepasse-cabinet"}});
  ASSERT_TRUE(l.app.state().hasVault());
  EXPECT_TRUE(l.htmlHas("Dossier local actif"));
  // One row, for the local dossier. The presentation below must bring this to four, so the two
  // counts tell the real dossier from the demonstration.
  EXPECT_EQ(count(l.app.html(), "class=\"case-row\""), 1u);

  l.action("startProPresentation");
  EXPECT_TRUE(l.htmlHas("Données fictives"));
  EXPECT_EQ(count(l.app.html(), "class=\"case-row\""), 4u);

  // Leaving the presentation is followed by a new unlock, so that the vault locked below is the
  // local one and not the demonstration's.
  l.action("leaveDemo");
  l.action("unlockOrCreate", Json{{"password", "motdepasse-cabinet"}});
  ASSERT_TRUE(l.app.state().hasVault());
  // The section is chosen before locking because the welcome is expected when the lock happens on
  // this section.
  l.section("vault");
  l.action("lockVault");
  EXPECT_TRUE(l.htmlHas("Un accueil professionnel avant le coffre"));
  // The card speaks of unlocking, not creating, since this folder already received a vault at the
  // start of the test.
  EXPECT_TRUE(l.htmlHas("Déverrouiller le coffre du cabinet"));
}

}  // namespace
}  // namespace ombrivel
