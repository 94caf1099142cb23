// The printable dossier diagnostic through the real App: it takes the place of the
// section area alone (no drawing of the page), its toolbar prints, copies and goes
// back, and nothing happens without an open dossier.
#include "support/app_fixture.h"

#include "ui/shell/html.h"
#include "demo/demo_scenarios.h"
#include "reports/dossier_diagnostic.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// Plain search with no escaping: callers pass markup as it stands and wrap visible texts in
// escapeMarkup where characters such as apostrophes may be changed.
bool has(const std::string& html, const std::string& text) { return html.find(text) != std::string::npos; }

// The motor demonstration open on the given section, with the effects and the drawn
// flag of the opening taken.
struct Demo {
  // Must stay before the launch: members are initialised in the order they are declared, and the
  // launch reads this folder's path.
  TempDir dir;
  Launch l{dir.path()};
  explicit Demo(const char* section = "export") {
    l.action("chooseRole", Json{{"role", "home"}});
    l.action("loadDemo", Json{{"scenario", "motor"}});
    l.section(section);
    // Opening the demonstration leaves effects, a drawn flag and perhaps messages behind. They are
    // emptied here so that what a test reads afterwards comes from its own action.
    l.app.takeEffects();
    l.app.takeDrawn();
    l.ui.messages.clear();
  }
};

TEST(DossierDiagnosticActions, ReplacesTheSectionAreaWithoutDrawingThePage) {
  // The two sections whose screens offer the diagnostic. Each round opens a new demonstration, so
  // the report shown in one can't affect the other.
  for (const char* section : {"export", "summary"}) {
    Demo d(section);
    // Copied before the action, to compare the page text itself and not just the flag: the report
    // must travel in the effect and leave the stored page as it was.
    const std::string before = d.l.app.html();
    d.l.action("showDossierDiagnostic");
    EXPECT_FALSE(d.l.app.takeDrawn()) << section;
    EXPECT_EQ(d.l.app.html(), before) << section;
    Json effects = d.l.app.takeEffects();
    // Fatal, because the lines below index both entries. The order matters too: the report has to
    // be in place before its title can take the focus.
    ASSERT_EQ(effects.size(), 2u) << section;
    EXPECT_EQ(effects[0]["type"], "replace");
    EXPECT_EQ(effects[1]["type"], "focusSection") << "the report's title takes the focus";
    EXPECT_EQ(effects[0]["target"], "section-area");
    const std::string markup = effects[0]["html"];
    // The whole element, so the morph keeps its id and class.
    EXPECT_EQ(markup.rfind("<div class=\"content\" id=\"section-area\">", 0), 0u) << markup.substr(0, 80);
    EXPECT_TRUE(has(markup, "<h2>Rapport de démonstration Ombrivel</h2>")) << section;
    EXPECT_TRUE(has(markup, escapeMarkup("Mobilité / MDPH / PCH"))) << "the scenario's profile";
    EXPECT_TRUE(has(markup, "Certificat médical MDPH.pdf"));
    EXPECT_TRUE(d.l.ui.messages.empty());
  }
}

TEST(DossierDiagnosticActions, TheFrameHoldsTheSectionInTheReplacedElement) {
  Demo d("export");
  // Counterpart of the replacement above: the drawn page has to contain the same opening tag, or
  // the effect's target would not be found.
  EXPECT_TRUE(d.l.htmlHas("<div class=\"content\" id=\"section-area\">"));
}

TEST(DossierDiagnosticActions, DoNothingWithoutAVault) {
  for (const char* action : {"showDossierDiagnostic", "copyDossierDiagnosticText"}) {
    TempDir dir;
    Launch l(dir.path());
    // Starting the application may leave effects or a drawn flag of its own; they are taken so
    // that the checks below see the action alone.
    l.app.takeEffects();
    l.app.takeDrawn();
    l.action(action);
    EXPECT_TRUE(l.app.takeEffects().empty()) << action;
    EXPECT_FALSE(l.app.takeDrawn()) << action;
    EXPECT_TRUE(l.ui.clipboard.empty()) << action;
    EXPECT_TRUE(l.ui.messages.empty()) << action;
  }
}

TEST(DossierDiagnosticActions, CopyPutsThePlainTextOnTheClipboard) {
  Demo d;
  d.l.action("copyDossierDiagnosticText");
  ASSERT_EQ(d.l.ui.clipboard.size(), 1u);
  const std::string& text = d.l.ui.clipboard[0];
  // The copied text carries no date, so the engine gives the same for this dossier.
  const Vault& vault = *d.l.app.state().vault;
  // The expected text is built again from the open vault, which ties the action to the report
  // engine. The check after it pins the opening words, which this comparison alone would not
  // notice changing.
  EXPECT_EQ(text, dossierDiagnosticText(buildDossierDiagnostic(vault, std::string("motor"), now())));
  EXPECT_EQ(text.rfind("Rapport de démonstration Ombrivel\nPrototype labo ", 0), 0u);
  // Comparing the whole list also rules out a second message.
  EXPECT_EQ(d.l.ui.messages, std::vector<std::string>{"Export copié dans le presse-papiers."});
  EXPECT_EQ(d.l.app.state().lastError, "");
  EXPECT_FALSE(d.l.app.takeDrawn());
}

TEST(DossierDiagnosticActions, ARefusedCopySaysSo) {
  Demo d;
  // Makes the test's clipboard refuse the text. The same sentence must then reach both the user's
  // messages and lastError, which a successful copy leaves empty.
  d.l.ui.clipboardWorks = false;
  d.l.action("copyDossierDiagnosticText");
  EXPECT_TRUE(d.l.ui.clipboard.empty());
  EXPECT_EQ(d.l.ui.messages, std::vector<std::string>{"Copie impossible : le presse-papiers n'est pas disponible."});
  EXPECT_EQ(d.l.app.state().lastError, "Copie impossible : le presse-papiers n'est pas disponible.");
}

TEST(DossierDiagnosticActions, PrintAsksThePageAndReturnGoesBackToExport) {
  Demo d("summary");
  d.l.action("showDossierDiagnostic");
  // Takes the replacement and focus effects of showing the report, so the comparison below sees
  // printing alone.
  d.l.app.takeEffects();
  d.l.action("printPage");
  // Comparing the whole array proves that printing asks for this one effect and nothing else.
  EXPECT_EQ(d.l.app.takeEffects(), Json::array({Json{{"type", "print"}}}));
  // The report lives in the replaced area and not in the stored page, so drawing the page here
  // would put the section back before it is printed.
  EXPECT_FALSE(d.l.app.takeDrawn());

  d.l.action("closeDossierDiagnostic");
  // The report was opened from the summary, yet closing leads to the export section: the way back
  // is fixed and does not depend on where the user came from.
  EXPECT_EQ(d.l.app.state().activeSection, "export");
  // Unlike showing the report, closing does draw the page, which puts the ordinary section back in
  // place of the report.
  EXPECT_TRUE(d.l.app.takeDrawn());
  EXPECT_TRUE(d.l.htmlHas("<h2>Export diagnostic dossier</h2>"));
}

TEST(DossierDiagnosticActions, ExportAndSummaryScreensOfferTheDiagnostic) {
  Demo d("export");
  const std::string exportHtml = d.l.app.html();
  EXPECT_TRUE(has(exportHtml, escapeMarkup(
                                  "L'export génère un diagnostic imprimable : documents lus, contradictions détectées, "
                                  "pièces manquantes, packs ou droits à vérifier, et avertissements prudents. Vérifiez "
                                  "avant partage : il peut contenir des données sensibles.")));
  EXPECT_TRUE(has(exportHtml, "data-action=\"showDossierDiagnostic\">Générer diagnostic imprimable</button>"));
  EXPECT_TRUE(has(exportHtml, "data-action=\"copyBugReport\">Copier rapport bug</button>"));

  d.l.section("summary");
  const std::string summary = d.l.app.html();
  const auto cautions = summary.find("Ombrivel ne remplace pas une décision MDPH, CPAM, CAF, médicale ou juridique.");
  const auto button = summary.find("data-action=\"showDossierDiagnostic\">Exporter diagnostic PDF</button>");
  // Both positions are checked before they are compared: a missing button gives npos, the largest
  // value, and the comparison below would then pass.
  ASSERT_NE(cautions, std::string::npos);
  ASSERT_NE(button, std::string::npos);
  EXPECT_LT(cautions, button);
}

}  // namespace
}  // namespace ombrivel
