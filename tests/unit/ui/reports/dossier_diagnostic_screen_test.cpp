// Markup of the printable dossier diagnostic: one report box per box with its heading,
// a toolbar the print leaves out, every text escaped, the raw reading folded.
#include <gtest/gtest.h>

#include "analysis/letter_reading.h"
#include "ui/shell/html.h"
#include "demo/demo_scenarios.h"
#include "ui/reports/dossier_diagnostic_screen.h"
#include "support/demo_dossiers.h"

namespace ombrivel {
namespace {

std::size_t count(const std::string& html, const std::string& text) {
  std::size_t n = 0;
  for (auto at = html.find(text); at != std::string::npos; at = html.find(text, at + 1)) ++n;
  return n;
}

// A fixed instant for the report, so its content does not change with the day the test runs.
TimePoint june12() {
  TimePoint t;
  parseIsoTime("2026-06-12T08:30:00.000Z", t);
  return t;
}

TEST(DossierDiagnosticScreen, EveryBoxIsAReportBoxWithItsHeading) {
  // The empty name stands for no scenario: it gives an empty vault and no scenario name to the
  // builder, where the other two load a demonstration.
  for (const char* scenario : {"", "terrain", "appeal"}) {
    const Vault vault = *scenario ? demoScenarioVault(scenario) : Vault{};
    const DossierDiagnostic d =
        buildDossierDiagnostic(vault, *scenario ? std::optional<std::string>(scenario) : std::nullopt, june12());
    const std::string html = drawDossierDiagnostic(d).str();
    // The number of boxes is the same for an empty vault and for a full one: a box with nothing to
    // say stays in the report. The equal count of headings shows that no other h2 is drawn.
    EXPECT_EQ(count(html, "<section class=\"report-box\""), 28u) << scenario;
    EXPECT_EQ(count(html, "<h2>"), 28u) << scenario;
    std::size_t previous = 0;
    for (const DiagnosticBox& b : d.boxes) {
      // Each search starts at the heading found before, so the boxes must be drawn in the order
      // the engine lists them.
      const auto at = html.find("<h2>" + escapeMarkup(b.heading) + "</h2>", previous);
      ASSERT_NE(at, std::string::npos) << scenario << " " << b.heading;
      previous = at;
      // A box without items must show its own empty text, looked for from its heading onwards. A
      // box with neither items nor empty text is not held to this.
      if (b.items.empty() && !b.emptyText.empty()) {
        EXPECT_NE(html.find("<p class=\"empty\">" + escapeMarkup(b.emptyText) + "</p>", at), std::string::npos)
            << b.heading;
      }
    }
  }
}

TEST(DossierDiagnosticScreen, ToolbarIsLeftOutOfThePrint) {
  const std::string html = drawDossierDiagnostic(buildDossierDiagnostic(Vault{}, std::nullopt, june12())).str();
  const auto toolbar = html.find("class=\"report-toolbar no-print\"");
  ASSERT_NE(toolbar, std::string::npos);
  // The toolbar comes before the first box, and its no-print class is what marks it to be left off
  // paper.
  EXPECT_LT(toolbar, html.find("report-box"));
  for (const char* button : {"data-action=\"printPage\">Imprimer / enregistrer en PDF</button>",
                             "data-action=\"copyDossierDiagnosticText\">Copier le texte</button>",
                             "data-action=\"closeDossierDiagnostic\">Retour</button>"})
    EXPECT_NE(html.find(button), std::string::npos) << button;
}

TEST(DossierDiagnosticScreen, DocumentTextsAreEscapedAndTheRawReadingFolded) {
  // Every field the report may quote carries characters that mean something in HTML: angle
  // brackets in the name and the text, quotes in the type, an ampersand in the sender.
  DossierDocument hostile = testing::doc("<img src=x onerror=alert(1)>.pdf", "Courrier \"CAF\"", "CAF & co",
                                         {"REFUSAL_DECISION"},
                                         "Decision de refus <script>alert(2)</script> de la CAF, d3lai de recours.");
  hostile.ocrStatus = OcrStatus::partial;
  const std::string html =
      drawDossierDiagnostic(buildDossierDiagnostic(testing::vaultOf({hostile}), std::nullopt, june12())).str();
  // Searched over the whole report: the screen draws no image or script of its own, so either tag
  // could come only from the document's texts.
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;.pdf - Courrier &quot;CAF&quot; - CAF &amp; co"),
            std::string::npos);
  // The letter's raw reading sits in a folded annex.
  const std::optional<std::string> excerpt = explainDocument(hostile).sourceExcerpt;
  ASSERT_TRUE(excerpt);
  const auto annex = html.find("<details class=\"report-annex\">");
  ASSERT_NE(annex, std::string::npos);
  const auto raw = html.find("<pre class=\"ocr-excerpt\">" + escapeMarkup(*excerpt) + "</pre>");
  ASSERT_NE(raw, std::string::npos);
  // After the opening of the annex and before the first closing tag that follows it: together the
  // two comparisons place the excerpt inside the folded part.
  EXPECT_GT(raw, annex);
  EXPECT_LT(raw, html.find("</details>", annex));
}

}  // namespace
}  // namespace ombrivel
