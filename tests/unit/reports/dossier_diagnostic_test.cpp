// The 28 boxes of the dossier diagnostic: every box of an empty dossier says what would
// fill it; a demonstration dossier fills them from the engines that own their content;
// the entries are written as the report lays them out.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/assessment.h"
#include "analysis/classifier.h"
#include "analysis/letter_reading.h"
#include "demo/demo_scenarios.h"
#include "mobile/example_packet.h"
#include "mobile/packet_document.h"
#include "reports/dossier_diagnostic.h"
#include "rights/decision_analysis.h"
#include "support/demo_dossiers.h"
#include "support/zone_test.h"

namespace ombrivel {
namespace {

using Id = DiagnosticBoxId;
using testing::doc;
using testing::vaultOf;

// 12 June 2026, 08:30 UTC.
TimePoint june12() {
  // A fixed instant handed over as the current time, so the generation date written into the title
  // box comes out the same on every run.
  TimePoint t;
  parseIsoTime("2026-06-12T08:30:00.000Z", t);
  return t;
}

// Leaving demo out means a diagnostic built outside a demonstration, which changes the title and
// drops the fictitious profile. Tests that give just a vault therefore see the plain title.
DossierDiagnostic of(const Vault& vault, std::optional<std::string> demo = std::nullopt) {
  return buildDossierDiagnostic(vault, demo, june12());
}

// Keeps the headline text of the items in their order and drops the paragraphs nested under them,
// so a comparison on this result says nothing about those details.
std::vector<std::string> itemTexts(const DiagnosticBox& b) {
  std::vector<std::string> out;
  for (const auto& i : b.items) out.push_back(i.text);
  return out;
}

std::vector<std::string> paragraphTexts(const DiagnosticBox& b) {
  std::vector<std::string> out;
  // A lead and its text are joined by one space: "Vérifier :" and "les actes" give "Vérifier : les
  // actes". With an empty lead the text stands alone, without a leading space. A list attached to
  // the paragraph is left out of the result.
  for (const auto& p : b.paragraphs) out.push_back(p.lead.empty() ? p.text : p.lead + " " + p.text);
  return out;
}

TEST(DossierDiagnostic, TwentyEightBoxesInPrintedOrderEachWithItsHeading) {
  const DossierDiagnostic d = of(Vault{});
  const char* headings[] = {"Diagnostic Ombrivel - Dossier intelligent",
                            "Parcours Mobile vers Logiciel vers IA métier vers PDF",
                            "Solidité du dossier",
                            "Synthèse du dossier",
                            "Scores IA métier locale",
                            "Explique-moi ce courrier",
                            "Pré-évaluation rapide droits / aides à vérifier",
                            "Réalité quotidienne détectée",
                            "Éléments issus du mobile",
                            "Informations issues de la dictée mobile",
                            "Signaux de dictée à confirmer",
                            "Documents lus",
                            "Documents à relire",
                            "Fiabilité import / OCR",
                            "Contradictions détectées",
                            "Évolution documentaire",
                            "Analyse décision MDPH / CDAPH",
                            "Lecture prudente de la décision",
                            "Signaux de décision",
                            "Incohérences décisionnelles potentielles",
                            "Recours à étudier",
                            "Points solides",
                            "Pièces manquantes / points à compléter",
                            "Packs / droits à vérifier",
                            "Alertes prudentes",
                            "Documents du dossier",
                            "Actions guidées par les packs",
                            "Avertissements prudents"};
  // The loop below uses one index for both sequences, so a difference in length must stop the test
  // before headings is read past its end.
  ASSERT_EQ(d.boxes.size(), std::size(headings));
  for (std::size_t i = 0; i < d.boxes.size(); ++i) {
    // The numeric value of a box's id is its position in the printed order, counting from 0 for
    // the title box. Moving a box without moving its enumerator, or the reverse, fails here even
    // when the headings still look right.
    EXPECT_EQ(static_cast<std::size_t>(d.boxes[i].id), i) << d.boxes[i].heading;
    EXPECT_EQ(d.boxes[i].heading, headings[i]);
  }
}

TEST(DossierDiagnostic, AnEmptyDossierShowsEveryEmptyText) {
  const DossierDiagnostic d = of(Vault{});
  const struct {
    Id id;
    const char* empty;
  } cases[] = {
      {Id::letters, "Aucun courrier difficile identifié automatiquement."},
      {Id::dailyReality,
       "Aucune réalité quotidienne structurée détectée. À préciser si utile : marche, courses, toilette, habillage, "
       "transport, sorties, aide humaine."},
      {Id::mobileElements, "Aucun import mobile présent dans ce dossier."},
      {Id::dictationFields, "Aucune rubrique structurée issue de la dictée mobile dans ce dossier."},
      {Id::dictationSignals, "Aucun signal voix structuré détecté."},
      {Id::documentsRead, "Aucun document lu complètement pour le moment."},
      {Id::documentsToReview, "Aucun document marqué à relire."},
      {Id::contradictions, "Aucune contradiction simple détectée pour le moment."},
      {Id::versions, "Pas encore assez de versions comparables pour détecter une évolution documentaire."},
      {Id::decisionAnalysis, "Aucune décision lisible détectée automatiquement."},
      {Id::decisionWarnings, "Aucune incohérence forte détectée automatiquement."},
      {Id::appeals, "Aucun refus suffisamment documenté pour prioriser un recours."},
      {Id::strengths, "Aucun point solide détecté pour le moment."},
      {Id::packsRights, "Aucun pack prioritaire détecté automatiquement. À rechercher manuellement si nécessaire."},
      {Id::documents, "Aucun document. Importez un PDF ou chargez le mode démo."},
      {Id::packActions, "Relire le dossier et vérifier les dates, pièces et organismes avant partage."},
  };
  // An empty box is checked on two sides: it holds no item, and it carries the sentence to show in
  // that case. The sentence lives in emptyText and is not inserted as an item, so code that counts
  // items sees zero.
  for (const auto& c : cases) {
    const DiagnosticBox& b = diagnosticBox(d, c.id);
    EXPECT_TRUE(b.items.empty()) << toString(c.id) << ": " << (b.items.empty() ? "" : b.items[0].text);
    EXPECT_EQ(b.emptyText, c.empty) << toString(c.id);
  }
  // The journey box speaks in paragraphs instead of items, so its empty sentences are found by
  // position: index 1 for the mobile import, index 2 for the actions. at() throws when a paragraph
  // is absent, where operator[] would read out of bounds.
  EXPECT_EQ(paragraphTexts(diagnosticBox(d, Id::journey)).at(1), "Aucun import mobile présent dans ce dossier.");
  EXPECT_EQ(paragraphTexts(diagnosticBox(d, Id::journey)).at(2),
            "Aucune action métier prioritaire détectée pour le moment.");
  // The lists that are never empty still say something about an empty dossier.
  EXPECT_EQ(itemTexts(diagnosticBox(d, Id::decisionSignals)),
            (std::vector<std::string>{"Taux repérés : non lu clairement", "RSDAE : non repérée clairement",
                                      "Critères PCH : non lus clairement", "Recours / délai : non lu clairement",
                                      "Motifs à retrouver : aucun motif manquant majeur détecté"}));
  // These four sentences come without any document in the vault. The comparison covers the
  // complete list, so adding, removing or reordering a caution has to be reflected here.
  EXPECT_EQ(itemTexts(diagnosticBox(d, Id::cautions)),
            (std::vector<std::string>{
                "À vérifier avec les organismes ou professionnels compétents.",
                "À préparer avant partage : dates, pièces, preuves et cohérence.",
                "À demander confirmation pour toute aide, tout droit ou tout organisme concerné.",
                "Ombrivel aide à comprendre et préparer, sans remplacer une décision officielle."}));
}

using DiagnosticClock = testing::ZoneTest;

TEST_F(DiagnosticClock, TitleBoxOutsideAndInsideADemonstration) {
  // In a POSIX zone string the sign is reversed: CET-1 is one hour ahead of UTC. No summer rule is
  // given, so 08:30 UTC in June reads 09:30:00, not 10:30:00, in the title box.
  useZone("CET-1");
  const struct {
    std::optional<std::string> demo;
    const char* title;
    bool profile;
  } cases[] = {
      {std::nullopt, "Diagnostic Ombrivel - Dossier intelligent", false},
      {std::string("motor"), "Rapport de démonstration Ombrivel", true},
      {std::string("ancien-scenario"), "Rapport de démonstration Ombrivel", false},
  };
  // Two decisions are separated by the cases. The title depends on whether a demo name is given,
  // while the profile also needs the name to be recognised: "ancien-scenario" gets the
  // demonstration title but no profile, and does not fail.
  for (const auto& c : cases) {
    const DossierDiagnostic d = of(Vault{}, c.demo);
    const DiagnosticBox& title = diagnosticBox(d, Id::title);
    // The title is held twice, on the diagnostic and as the heading of its first box, and the two
    // must agree.
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(title.heading, c.title);
    // The expected paragraphs are built in printed order: the generation line, then the profile
    // when there is one, then the warning. The profile sits between two fixed paragraphs, so the
    // warning is second or third depending on the case.
    std::vector<std::string> expected = {"Prototype labo 0.1.159-lab. Export local généré le 12/06/2026 09:30:00."};
    if (c.profile)
      expected.push_back("Profil fictif : Mobilité / MDPH / PCH - Personne avec mobilité fortement réduite, marche "
                         "limitée et besoin d'aménagement. Dossier MDPH fictif avec PCH à vérifier, courrier de "
                         "pièces, certificat médical, devis et projet de vie à relire.");
    expected.push_back("Important : ce document peut contenir des données sensibles. Relisez avant partage. Ombrivel "
                       "ne garantit aucune acceptation, aucun droit et aucune décision favorable.");
    EXPECT_EQ(paragraphTexts(title), expected) << c.title;
    EXPECT_EQ(d.demoProfile.has_value(), c.profile);
  }
}

// The phone's example packet, imported as the mobile screen imports it.
DossierDocument examplePacketDocument() {
  // One timestamp serves both as the packet's own time and as the time of its import. The
  // classifier is passed in as a function, so the import gives the document its type without
  // choosing a classifier itself.
  const std::string at = "2026-06-12T08:30:00.000Z";
  return mobilePacketToDocument(exampleMobilePacket(at), at, classifyDocument);
}

// Each dossier fills the boxes its documents speak to, from the engine that owns them;
// a box left on its empty text here would mean it reads the wrong thing.
TEST(DossierDiagnostic, DossiersFillTheBoxesTheirDocumentsSpeakTo) {
  // Starts from a separate copy of the motor dossier, so the plain "motor" case below keeps its
  // own vault without the phone's document.
  Vault withPhone = demoScenarioVault("motor");
  withPhone.documents.push_back(examplePacketDocument());
  const struct {
    const char* name;
    Vault vault;
    std::vector<Id> filled;
  } cases[] = {
      {"motor", demoScenarioVault("motor"),
       {Id::letters, Id::documentsRead, Id::documentsToReview, Id::strengths, Id::missing, Id::packsRights,
        Id::alerts, Id::documents, Id::packActions}},
      {"terrain", demoScenarioVault("terrain"), {Id::letters, Id::mobileElements, Id::versions, Id::documents}},
      {"appeal", demoScenarioVault("appeal"),
       {Id::letters, Id::decisionAnalysis, Id::decisionWarnings, Id::appeals, Id::documents, Id::packActions}},
      {"motor and the phone's example packet", withPhone,
       {Id::dailyReality, Id::mobileElements, Id::dictationFields, Id::dictationSignals, Id::decisionAnalysis}},
  };
  for (const auto& c : cases) {
    const DossierDiagnostic d = of(c.vault);
    // The list names boxes that must hold something. A box absent from it is not claimed to be
    // empty, so a dossier may fill others without failing the test.
    for (Id id : c.filled) EXPECT_FALSE(diagnosticBox(d, id).items.empty()) << c.name << ": " << toString(id);
  }
}

TEST(DossierDiagnostic, BoxesFollowTheirEnginesOnEveryDemonstrationDossier) {
  for (const auto& dossier : testing::demoDossiers()) {
    const Vault vault = vaultOf(dossier.documents);
    const DossierDiagnostic d = of(vault, dossier.id);
    // The engines run here on the same vault as the diagnostic, and their results serve as the
    // expected values. A change of rule inside an engine therefore passes, while a box that
    // filters, reorders or recomputes what the engine gave fails.
    const DossierScore score = dossierScore(vault);
    const DecisionAnalysis decisions = analyzeDecisions(vault.documents);

    EXPECT_EQ(diagnosticBox(d, Id::documents).items.size(), vault.documents.size()) << dossier.id;
    const auto letters = explainDocuments(vault.documents, 8);
    // The letters box must agree with explainDocuments called with 8, in count and in order. A
    // mismatch in size stops the test, since the loop indexes the box's items by the engine's
    // positions.
    ASSERT_EQ(diagnosticBox(d, Id::letters).items.size(), letters.size()) << dossier.id;
    for (std::size_t i = 0; i < letters.size(); ++i)
      EXPECT_EQ(diagnosticBox(d, Id::letters).items[i].text, letters[i].title + " : " + letters[i].sourceName);
    // The summary is read from the first paragraph, apart from the items, so it must be there even
    // for a dossier without any decision, where the item count checked next is 0.
    EXPECT_EQ(diagnosticBox(d, Id::decisionAnalysis).paragraphs.at(0).text, decisions.summary) << dossier.id;
    EXPECT_EQ(diagnosticBox(d, Id::decisionAnalysis).items.size(), decisions.decisions.size()) << dossier.id;
    EXPECT_EQ(diagnosticBox(d, Id::appeals).items.size(), decisions.recourseScores.size()) << dossier.id;
    // The score's missing pieces are taken over word for word and in order, so an empty list in
    // the score must also give an empty box.
    EXPECT_EQ(itemTexts(diagnosticBox(d, Id::missing)), score.missing) << dossier.id;
    EXPECT_EQ(paragraphTexts(diagnosticBox(d, Id::synthesis)).at(0),
              dossierStatusLabel(score.status) + " - " + std::to_string(score.score) + "/100")
        << dossier.id;
    // Six is an upper bound on the guided actions and not an expected count; a dossier with fewer
    // passes.
    EXPECT_LE(diagnosticBox(d, Id::packActions).items.size(), 6u) << dossier.id;
  }
}

TEST(DossierDiagnostic, DocumentEntriesAreWrittenAsTheReportLaysThemOut) {
  // No reading status is set on this document, and the defaults must count as fully read. Its
  // confidence of 0.876 is 87.6 percent and has to print as 88%, where cutting the decimals would
  // give 87%.
  DossierDocument read = doc("Notification.pdf", "Décision", "MDPH");
  read.extractedChars = 1560;
  read.confidence = 0.876;
  DossierDocument failed = doc("Scan flou.jpg", "Courrier", "À vérifier");
  failed.ocrStatus = OcrStatus::failed;
  // The error text is carried into the entry to review, after the state: "à relire - image
  // illisible". The partial document below has no error, so its entry ends with the state and no
  // dangling separator.
  failed.ocrError = "image illisible";
  failed.readingQuality = ReadingQuality::uncertain;
  failed.confidence = 0.4;
  DossierDocument partial = doc("Projet de vie.txt", "Projet de vie", "Utilisateur");
  partial.ocrStatus = OcrStatus::partial;
  partial.readingQuality = ReadingQuality::partial;
  // A value on the half percent: 85.5 must be written 86%.
  partial.confidence = 0.855;
  const DossierDiagnostic d = of(vaultOf({read, failed, partial}));

  // A partial reading does not count as read. The three documents are split between this box and
  // the next one, and none appears in both.
  EXPECT_EQ(itemTexts(diagnosticBox(d, Id::documentsRead)),
            std::vector<std::string>{"Notification.pdf - Décision - MDPH - 1560 caractères extraits"});
  EXPECT_EQ(itemTexts(diagnosticBox(d, Id::documentsToReview)),
            (std::vector<std::string>{"Scan flou.jpg - à relire - image illisible",
                                      "Projet de vie.txt - lecture partielle"}));
  // The documents box lists the three whatever their reading state, in the order of the vault,
  // with the state written into the entry.
  EXPECT_EQ(itemTexts(diagnosticBox(d, Id::documents)),
            (std::vector<std::string>{
                "Notification.pdf - Décision - MDPH - lecture : texte lu - confiance IA 88%",
                "Scan flou.jpg - Courrier - À vérifier - lecture : à relire - confiance IA 40%",
                "Projet de vie.txt - Projet de vie - Utilisateur - lecture : lecture partielle - confiance IA 86%"}));
}

TEST(DossierDiagnostic, DangerAlertsFirstAtMostFiveThenTenOthers) {
  // Each urgent document adds its notes as alerts; enough of them overflow both caps.
  std::vector<DossierDocument> documents;
  for (int i = 0; i < 12; ++i) {
    DossierDocument d = doc("Courrier " + std::to_string(i) + ".pdf", "Courrier", "CPAM");
    // Odd numbers are urgent, so the twelve documents give six urgent ones (1, 3, 5, 7, 9, 11)
    // mixed with six normal ones. The alternation matters: danger alerts have to be pulled ahead
    // of others instead of already standing first.
    d.urgency = i % 2 ? Urgency::urgent : Urgency::normal;
    d.notes = {"Note " + std::to_string(i)};
    documents.push_back(d);
  }
  const Vault vault = vaultOf(documents);
  const DossierScore score = dossierScore(vault);
  std::vector<std::string> danger, others;
  // Splits the alerts into two lists while keeping the engine's order within each. The parentheses
  // select which vector receives the text.
  for (const auto& a : score.alerts) (a.level == AlertLevel::danger ? danger : others).push_back(a.title + " : " + a.message);
  // With no more than five danger alerts, nothing would be cut and the cap would go untested.
  // Stopping here also protects the iterator arithmetic below, which needs at least five and ten
  // elements.
  ASSERT_GT(danger.size(), 5u) << "the fixture must overflow the danger cap";
  ASSERT_GT(others.size(), 10u) << "the fixture must overflow the other cap";

  std::vector<std::string> expected(danger.begin(), danger.begin() + 5);
  // The result is fifteen entries: five danger, then ten others. Danger alerts beyond the fifth
  // are dropped and do not take places among the others.
  expected.insert(expected.end(), others.begin(), others.begin() + 10);
  EXPECT_EQ(itemTexts(diagnosticBox(of(vault), Id::alerts)), expected);
}

}  // namespace
}  // namespace ombrivel
