// The decision screen drawn from a vault: its empty texts, the C005 panel only when the
// analysis raises C005, the panel order, and escaping of document texts.
#include <gtest/gtest.h>

#include "ui/frame/interface.h"
#include "ui/shell/view.h"
#include "ui/rights/decision_screen.h"
#include "support/screens_fixture.h"

namespace ombrivel {
namespace {

using screens_testing::contains;

// The decision letter of the appeal demonstration: CMI and RQTH granted, AAH and PCH refused.
const char kMixedDecisions[] =
    "CMI Priorité/Invalidité - Première demande : Décision d'accord. CMI Stationnement - Première demande : "
    "Décision d'accord. RQTH - Révision : Décision d'accord. PCH - Prestation de Compensation du Handicap - "
    "Première demande : Décision de rejet. Allocation adulte handicapé - Première demande : Décision de rejet. "
    "Contexte : neuropathie, EMG sévère, marche 100 m, station debout 5 minutes, conduite manuelle impossible, "
    "emploi habituel impossible, douleurs neuropathiques.";

// Builds a letter already read in full, so no import or OCR is needed. The name also serves as the
// id: give letters different names if one vault is to hold several.
DossierDocument letter(const std::string& text, const std::string& name = "notification.pdf") {
  DossierDocument d;
  d.id = name;
  d.name = name;
  d.type = "Notification";
  d.ocrText = text;
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  return d;
}

// An open vault held in memory only: setting vault directly avoids the password and storage steps.
AppState openState(std::vector<DossierDocument> documents) {
  AppState s;
  s.activeSection = "decision";
  s.vault = Vault{};
  s.vault->documents = std::move(documents);
  return s;
}

// Draws the decision section alone. The markup test below uses drawPage to cover the frame around
// it as well.
std::string draw(const AppState& s) { return drawDecisionScreen(View{s, true}).str(); }

const char* const kEmptyTexts[] = {
    "Aucun taux clairement lu.",
    "Mention RSDAE non repérée clairement.",
    "Critères PCH non lus clairement.",
    "Délai ou voie de recours non lu clairement.",
    "Aucune décision MDPH/CDAPH lisible détectée. Importez une notification ou collez un extrait OCR pour analyser.",
    "Aucune limitation suffisamment lisible détectée.",
    "Aucun élément médical précis détecté automatiquement.",
    "Aucune incohérence forte détectée automatiquement. Cela ne valide pas la décision : relire reste nécessaire.",
    "Aucun refus suffisamment documenté pour prioriser un recours. Chercher le motif officiel et la date de "
    "notification.",
    "Pas encore assez d'éléments pour simuler un raisonnement prudent.",
};

TEST(DecisionScreen, EmptyVaultShowsEveryEmptyTextAndNoC005Panel) {
  std::string html = draw(openState({}));
  // The page holds escaped text, so the expected one must be escaped too: "d'éléments" appears
  // there as "d&#039;éléments" and a plain search would miss it.
  for (const char* text : kEmptyTexts) EXPECT_TRUE(contains(html, escapeMarkup(text))) << text;
  EXPECT_FALSE(contains(html, "Signal de vigilance C005"));
  EXPECT_FALSE(contains(html, "Motifs à retrouver :"));
  EXPECT_TRUE(contains(html, "Fiabilité de lecture : faible"));
  EXPECT_TRUE(contains(html, "Recours possible : faible"));
}

// Refusals alone or grants alone must not raise the warning; it takes at least one of each in the
// dossier.
TEST(DecisionScreen, C005PanelOnlyWhenGrantedAndRefusedAidsMeet) {
  struct Case {
    const char* name;
    std::string text;
    bool c005;
  } cases[] = {
      {"mixed decisions", kMixedDecisions, true},
      {"refusals only", "AAH : refus. PCH : rejet. Marche limitée à 150 m.", false},
      {"grants only", "CMI stationnement : accordée. RQTH accordée.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh state, so nothing derived from the previous letter can leak into this
    // one.
    std::string html = draw(openState({letter(c.text)}));
    // Comparing with the expected flag checks presence and absence alike: a panel shown for
    // "grants only" fails as surely as one missing for "mixed decisions".
    EXPECT_EQ(contains(html, "Signal de vigilance C005"), c.c005);
    EXPECT_EQ(contains(html, "Pourquoi des accords et des refus peuvent coexister"), c.c005);
    EXPECT_EQ(contains(html, "C005 · "), c.c005);  // the same warning in the list of inconsistencies
  }
}

TEST(DecisionScreen, MixedDecisionsFillThePanelsInOrder) {
  std::string html = draw(openState({letter(kMixedDecisions)}));
  const char* order[] = {"Analyseur de décision MDPH / CDAPH", "Garde-fous obligatoires", "Signal de vigilance C005",
                         "Taux, RSDAE, PCH et délais à vérifier", "Lecture prudente de la décision",
                         "Décisions / aides détectées", "Limitations et pièces repérées", "Incohérences potentielles",
                         "Pertinence recours à étudier", "Raisonnement MDPH simulé"};
  // Each heading's first occurrence must lie beyond the previous one's. Since the search restarts
  // from the top, quoting a later heading's exact words in an earlier panel would break this test.
  std::size_t last = 0;
  for (const char* heading : order) {
    std::size_t at = html.find(heading);
    // Stop here when a heading is missing: npos is the largest value, and storing it in last would
    // make each later comparison fail too.
    ASSERT_NE(at, std::string::npos) << heading;
    EXPECT_GT(at, last) << heading;
    last = at;
  }
  // Refused and granted aids are told apart by style and by words.
  EXPECT_TRUE(contains(html, "level-danger\"><strong>AAH</strong><p class=\"decision-status\">refusée · fiabilité "));
  // Style, name and status are matched as one string, so the class is proved to sit on this aid
  // and not on a neighbour. The letter's "CMI Priorité/Invalidité" is shown as "CMI invalidité".
  EXPECT_TRUE(contains(html, "level-ok\"><strong>CMI invalidité</strong><p class=\"decision-status\">accordée · "));
  // The same pill reads "faible" for an empty vault; the two refusals raise it.
  EXPECT_TRUE(contains(html, "<p class=\"pill orange\">Recours possible : à étudier</p>"));
  EXPECT_TRUE(contains(html, "<strong>AAH · "));
  // Refusals without a reason read are listed for the person to find.
  EXPECT_TRUE(contains(html, "<strong>Motifs à retrouver :</strong> AAH, PCH</p>"));
  // The beginnings of two empty texts are enough here, and they hold no apostrophe to escape.
  for (const char* text : {"Aucune décision MDPH/CDAPH lisible détectée.", "Aucune limitation suffisamment lisible"})
    EXPECT_FALSE(contains(html, text)) << text;
}

TEST(DecisionScreen, DocumentTextsNeverReachThePageAsMarkup) {
  // Hostile markup comes in by three routes: the OCR text, the file name (also the id, through
  // letter) and, below, the last action message.
  AppState s = openState({letter(std::string("<script>alert(1)</script> ") + kMixedDecisions,
                                 "<img src=x onerror=alert(2)>.pdf")});
  s.lastAction = "<script>last</script>";
  std::string page = drawPage(View{s, true});
  // The tag is left open in the search to catch any script element, with or without attributes.
  // The page drawn here must therefore contain none of its own.
  EXPECT_FALSE(contains(page, "<script"));
  EXPECT_FALSE(contains(page, "<img src=x"));
  // Shows that the analysis still ran on this letter and its panel was drawn; without it, an empty
  // page would pass the checks above.
  EXPECT_TRUE(contains(page, "Signal de vigilance C005"));
}

}  // namespace
}  // namespace ombrivel
