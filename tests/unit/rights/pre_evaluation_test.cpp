/*
 * Pins which families of rights preEvaluateRights proposes for a vault and a list of points to
 * treat, with their order, level, verdict and documents. Most cases build a vault from one text,
 * then compare the result as "label | level" strings, so a wrong order fails like a wrong level.
 * The later tests spread the signals over several documents and expect them to count as they would
 * in a single text.
 */
#include <gtest/gtest.h>

#include "rights/pre_evaluation.h"
#include "rights_fixtures.h"

namespace ombrivel {
namespace {

// An empty text gives a vault with no document at all, not one holding an empty document. Callers
// that take documents.front() must therefore pass some text.
Vault vaultWithText(const std::string& text) {
  Vault v;
  if (!text.empty()) {
    DossierDocument d;
    d.ocrText = text;
    v.documents.push_back(d);
  }
  return v;
}

// Keeps the order of the items but drops verdict, family and documents, which need their own
// checks.
std::vector<std::string> labelsAndLevels(const std::vector<RightsPreEvaluation>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.label + " | " + toString(i.level));
  return out;
}

// Three points bring in the incomplete-dossier item; the table repeats its first text with two
// points, and the item disappears.
const std::vector<std::string> kThreePoints = {
    "Certificat médical récent ou document médical utile à vérifier",
    "Document MDPH ou formulaire principal non détecté", "Projet de vie ou récit de situation à préparer"};

// Strong items come before medium ones, and medium before weak. Within a level the families keep a
// fixed order: with "CPAM, douleur, employeur, marche", the two strong families lead, then AAH,
// PCH and CMI follow as they do in the row where six families are strong. The weak general
// orientation appears only in rows where no family matches.
TEST(PreEvaluateRights, FamiliesStrongestFirst) {
  struct Case {
    const char* text;
    std::vector<std::string> points;
    std::vector<std::string> expected;
  } cases[] = {
      {"MDPH refus AAH, marche limitée", kThreePoints,
       {"AAH / droits MDPH | strong", "CMI priorité / invalidité / stationnement | strong",
        "Recours administratif à étudier | strong", "PCH aide humaine / logement / véhicule | medium",
        "Dossier incomplet à consolider | medium"}},
      {"MDPH refus AAH, marche limitée", {"a", "b"},
       {"AAH / droits MDPH | strong", "CMI priorité / invalidité / stationnement | strong",
        "Recours administratif à étudier | strong", "PCH aide humaine / logement / véhicule | medium"}},
      // An empty vault has three points to treat.
      {"", kThreePoints,
       {"Dossier incomplet à consolider | medium", "Orientation générale handicap / autonomie | weak"}},
      {"", {}, {"Orientation générale handicap / autonomie | weak"}},
      // «ij» is a plain substring: «bijou» is a CPAM signal.
      {"un bijou", {}, {"Invalidité CPAM / ALD / arrêt long | medium"}},
      // Five families: the incomplete-dossier item needs fewer than five.
      {"CPAM, douleur, employeur, marche", kThreePoints,
       {"Invalidité CPAM / ALD / arrêt long | strong", "Inaptitude travail / retraite pour inaptitude | strong",
        "AAH / droits MDPH | medium", "PCH aide humaine / logement / véhicule | medium",
        "CMI priorité / invalidité / stationnement | medium"}},
      {"MDPH, marche, toilette, employeur, CPAM, douleur, retraite, refus, logement", kThreePoints,
       {"AAH / droits MDPH | strong", "PCH aide humaine / logement / véhicule | strong",
        "CMI priorité / invalidité / stationnement | strong", "Invalidité CPAM / ALD / arrêt long | strong",
        "Inaptitude travail / retraite pour inaptitude | strong", "Recours administratif à étudier | strong"}},
      {"Retraite CARSAT", {}, {"Inaptitude travail / retraite pour inaptitude | medium"}},
      {"Logement à adapter", {}, {"PCH aide humaine / logement / véhicule | medium"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(labelsAndLevels(preEvaluateRights(vaultWithText(c.text), c.points)), c.expected) << c.text;
}

TEST(PreEvaluateRights, VerdictsAndIncompleteDocuments) {
  // Five points go in and the incomplete item lists the first four, so p5 is cut. The general
  // orientation ignores the points and carries its own list of documents.
  std::vector<std::string> points = {"p1", "p2", "p3", "p4", "p5"};
  auto items = preEvaluateRights(vaultWithText(""), points);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].verdict, "à documenter");
  EXPECT_EQ(items[0].family, "Qualité dossier");
  EXPECT_EQ(items[0].documents, (std::vector<std::string>{"p1", "p2", "p3", "p4"}));
  EXPECT_EQ(items[1].verdict, "signal fragile");
  EXPECT_EQ(items[1].documents,
            (std::vector<std::string>{"courrier principal", "certificat médical", "résumé de situation",
                                      "organisme concerné"}));

  items = preEvaluateRights(vaultWithText("MDPH marche"), {});
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].verdict, "à vérifier en priorité");
}

TEST(PreEvaluateRights, ReadsEveryFieldOfEveryDocument) {
  // Neither document has any ocrText: the words to find are in the name of one and the notes of
  // the other.
  Vault v;
  DossierDocument a;
  a.name = "Notification.pdf";
  DossierDocument b;
  b.notes = {"Dossier MDPH"};
  v.documents = {a, b};
  EXPECT_EQ(labelsAndLevels(preEvaluateRights(v, {})),
            (std::vector<std::string>{"Recours administratif à étudier | strong", "AAH / droits MDPH | medium"}));
}

// Each document is read on its own (and kept), yet a signal phrase cut between two
// documents still counts, as in the dossier's joined text: every cut of a letter
// between two documents gives the verdict of the whole letter.
TEST(PreEvaluateRights, APhraseCutBetweenTwoDocumentsStillCounts) {
  // The filler has no blank, so the cuts fall only around the words of the sentence, the first at
  // offset 300. It also leaves text on both sides of each cut, so both halves become real
  // documents.
  const std::string filler(300, 'x');
  const std::string letter = filler + " suite a votre arret de travail la fin ij est notee " + filler;
  const auto whole = labelsAndLevels(preEvaluateRights(vaultWithText(letter), {}));
  // If the letter gave the same result as bare filler, the loop would pass without testing a
  // phrase at all.
  ASSERT_NE(whole, labelsAndLevels(preEvaluateRights(vaultWithText(filler), {}))) << "the letter holds no signal";
  for (std::size_t cut = letter.find(' '); cut != std::string::npos; cut = letter.find(' ', cut + 1)) {
    Vault v = vaultWithText(letter.substr(0, cut));
    // The blank at the cut is dropped from both halves. Cutting after "arret" leaves "de travail"
    // to open the second document, so the phrase is whole only if the texts are read as joined by
    // a blank.
    v.documents.push_back(vaultWithText(letter.substr(cut + 1)).documents.front());
    EXPECT_EQ(labelsAndLevels(preEvaluateRights(v, {})), whole) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace ombrivel
