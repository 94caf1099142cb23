/*
 * Checks how a list of documents becomes scores, strengths, missing points and alerts, working
 * directly on typed documents. The tests go from single-document predicates and the
 * walking-distance cross-check up to assessDossier, where a contradiction also changes the scores,
 * and to dossierScore, which works on a vault and returns reworded texts. Exact boundaries are
 * pinned by pairs of inputs that differ in one value, so a moved threshold fails on one side. The
 * French messages are compared in full because they are part of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/assessment.h"
#include "support/demo_dossiers.h"

namespace ombrivel {
namespace {

using testing::doc;
using testing::vaultOf;

// The three points an empty vault must report, in this order: medical piece, MDPH piece, story.
// The order matters because the test compares the whole list.
const std::string kMedicalMissing = "Certificat médical récent ou document médical utile à vérifier";
const std::string kMdphMissing = "Document MDPH ou formulaire principal non détecté";
const std::string kStoryMissing = "Projet de vie ou récit de situation à préparer";

// Matches the title exactly and ignores message and level, so tests that care about those look the
// alert up themselves.
bool hasAlert(const std::vector<DossierAlert>& alerts, const std::string& title) {
  return std::any_of(alerts.begin(), alerts.end(), [&](const DossierAlert& a) { return a.title == title; });
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

TEST(Assessment, EmptyVaultScoresRedWithTheThreeMissingPieces) {
  DossierScore s = dossierScore(Vault{});
  EXPECT_TRUE(s.strengths.empty());
  EXPECT_EQ(s.missing, (std::vector<std::string>{kMedicalMissing, kMdphMissing, kStoryMissing}));
  EXPECT_EQ(s.completenessScore, 5);
  EXPECT_EQ(s.defensibilityScore, 20);
  // (11 × 5 + 9 × 20) / 20 = 235 / 20 = 11.75, rounded to 12, which lies under the orange
  // threshold of 45 and gives red.
  EXPECT_EQ(s.score, 12);
  EXPECT_EQ(toText(s.status), "red");
  EXPECT_EQ(s.explanation,
            "Le dossier paraît fragile ou incomplet. Il faut compléter les pièces et clarifier la situation avant envoi.");
  ASSERT_EQ(s.alerts.size(), 3u);
  // Each missing point comes back as one warning at the same index, with the point itself as
  // message. The size check above must stop the test first, or the indexing could run past the
  // end.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.alerts[i].title, "À vérifier");
    EXPECT_EQ(s.alerts[i].message, s.missing[i]);
    EXPECT_EQ(s.alerts[i].level, AlertLevel::warning);
  }
  std::vector<std::string> lines = scoreExplanationLines(s);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Prêt au dépôt = 55 % dossier complet (5/100) + 45 % solidité (20/100) = 12/100.");
  EXPECT_EQ(lines[3],
            "Ces scores sont indicatifs : ils aident à préparer la relecture, sans prédire une décision administrative.");
}

TEST(Assessment, DocumentTestsReadNotesAndFoldedIntents) {
  // The four flags are the expected answers of the four predicates for one document. All four are
  // checked on each case, so a predicate that starts matching too much fails as well as one that
  // misses.
  struct Case {
    DossierDocument d;
    bool medical, mdph, story, unresolved;
  };
  // The only medical word here is in a note, and a guardrail note at that: being told not to write
  // in the doctor's place is still enough to count the document as medical.
  DossierDocument guardrail = doc("lettre.pdf");
  guardrail.notes = {"Garde-fou : ne pas écrire à la place du médecin"};
  // Underscore and hyphen fold to blanks, so this text reads as "projet de vie" although neither
  // the name nor the intents say so.
  DossierDocument dashed = doc("x.pdf", "", "", {}, "Projet_de-vie de Paul");
  // Intents alone decide the MEDICAL_CERTIFICATE, MDPH_CASE and MOBILE_DICTATION_TO_DESKTOP cases,
  // since "a.pdf" says nothing. The organisation is compared folded too: "A-verifier" counts as
  // unresolved like "À vérifier", while a named body such as CPAM does not.
  std::vector<Case> cases = {
      {guardrail, true, false, false, false},
      {doc("a.pdf", "", "", {"MEDICAL_CERTIFICATE"}), true, false, false, false},
      {doc("a.pdf", "", "", {"MDPH_CASE"}), false, true, false, false},
      {doc("a.pdf", "", "", {"MOBILE_DICTATION_TO_DESKTOP"}), false, false, true, false},
      {dashed, false, false, true, false},
      {doc("Demande RQTH.pdf"), false, true, false, false},
      {doc("scan.pdf", "", "À vérifier"), false, false, false, true},
      {doc("scan.pdf", "", "A-verifier"), false, false, false, true},
      {doc("scan.pdf", "", "CPAM"), false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d.name + " / " + c.d.organization);
    EXPECT_EQ(mentionsCertificateOrDoctor(c.d), c.medical);
    EXPECT_EQ(isMdphDocument(c.d), c.mdph);
    EXPECT_EQ(isLifeProjectDocument(c.d), c.story);
    EXPECT_EQ(hasUnresolvedOrganization(c.d), c.unresolved);
  }
}

TEST(Assessment, WalkingPerimeterNeedsAGapOfHundredMetresAndARatioOfThree) {
  // Both conditions have to hold, and both limits are inclusive: 50 m against 150 m gives a gap of
  // 100 and a ratio of 3 and is reported, whereas 20 m against 100 m has a ratio of 5 but a gap of
  // only 80 and is not.
  struct Case {
    std::string certificate, story;
    bool contradiction;
  };
  std::vector<Case> cases = {
      {"marche 100 m", "marche 500 m", true},   // gap 400, ratio 5
      {"marche 500 m", "marche 100 m", true},   // either side may be the larger
      {"marche 100 m", "marche 250 m", false},  // ratio 2.5
      {"marche 20 m", "marche 100 m", false},   // gap 80
      {"marche 50 m", "marche 150 m", true},    // both thresholds reached exactly
      {"marche 0 m", "marche 500 m", false},    // 0 is no distance
      {"pas de distance", "marche 500 m", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.certificate + " / " + c.story);
    // The intents put the first document on the medical side and the second on the story side. The
    // check compares across these two sides, so only the distances vary from case to case.
    std::vector<DossierDocument> docs = {
        doc("Certificat.pdf", "Certificat", "Médecin", {"MEDICAL_CERTIFICATE"}, c.certificate),
        doc("Projet de vie.txt", "Projet de vie", "Utilisateur", {"LIFE_PROJECT"}, c.story)};
    std::vector<std::string> found = crossCheckWalkingPerimeter(docs);
    EXPECT_EQ(found.size(), c.contradiction ? 1u : 0u);
  }
  std::vector<std::string> found = crossCheckWalkingPerimeter(
      {doc("Certificat.pdf", "Certificat", "Médecin", {"MEDICAL_CERTIFICATE"}, "marche 100 m"),
       doc("Projet de vie.txt", "Projet de vie", "Utilisateur", {"LIFE_PROJECT"}, "marche 500 m")});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0],
            "Périmètre de marche à vérifier : Certificat.pdf indique environ 100 m, alors que Projet de vie.txt "
            "indique environ 500 m.");

  // The distance is read on the name, a line break and the text: it may straddle them.
  EXPECT_EQ(crossCheckWalkingPerimeter({doc("Certificat - marche", "", "", {"MEDICAL_CERTIFICATE"}, "- 100 m"),
                                        doc("Récit.txt", "", "", {"LIFE_PROJECT"}, "marche 500 m")})
                .size(),
            1u);

  // A document that is both medical and a story meets itself; the same pair read
  // twice (a duplicated import) gives its message once.
  DossierDocument both = doc("Certificat et récit.pdf", "", "", {"MEDICAL_CERTIFICATE", "LIFE_PROJECT"}, "marche 100 m");
  // Compared with itself it has 100 m on both sides, a gap of 0, hence no message.
  EXPECT_TRUE(crossCheckWalkingPerimeter({both}).empty());
  DossierDocument story = doc("Récit.txt", "", "", {"LIFE_PROJECT"}, "marche 900 m");
  // 100 m against 900 m is a contradiction for each copy of the story, but the two messages are
  // identical and only one is kept.
  EXPECT_EQ(crossCheckWalkingPerimeter({both, story, story}).size(), 1u);
}

// Core pieces and an anchor lift weak scores to the floors 68 / 48 (commission at
// least 59); a walking contradiction takes the floors away.
TEST(Assessment, FloorsHoldOnlyWithoutWalkingContradiction) {
  // A dossier with both core pieces but as many weaknesses as possible: unresolved organisation,
  // unsupported reading, an urgent document and a partial story. The certificate always says 100
  // m, so the story text alone decides whether there is a contradiction.
  auto dossier = [](const std::string& storyText) {
    DossierDocument certificate =
        doc("Certificat.pdf", "Certificat", "À vérifier", {"MEDICAL_CERTIFICATE", "MDPH_CASE"}, "marche 100 m");
    certificate.ocrStatus = OcrStatus::unsupported;
    certificate.urgency = Urgency::urgent;
    DossierDocument story = doc("Projet de vie.txt", "Projet de vie", "Utilisateur", {"LIFE_PROJECT"}, storyText);
    story.readingQuality = ReadingQuality::partial;
    return std::vector<DossierDocument>{certificate, story};
  };
  // 250 m against 100 m has a gap of 150 but a ratio of 2.5, so there is no contradiction and the
  // floors apply. Defensibility sits exactly on its floor. The commission minimum follows from
  // both floors: (11 × 68 + 9 × 48) / 20 = 59.
  DossierAssessment steady = assessDossier(dossier("marche 250 m"));
  EXPECT_EQ(steady.defensibilityScore, 48);
  EXPECT_GE(steady.completenessScore, 68);
  EXPECT_GE(steady.commissionScore, 59);
  EXPECT_FALSE(hasAlert(steady.alerts, "Contradiction possible"));

  // 500 m against 100 m has a ratio of 5. The contradiction shows in three places: a score under
  // the floor, a general missing point, and an alert that carries the message of the cross-check
  // word for word.
  DossierAssessment torn = assessDossier(dossier("marche 500 m"));
  EXPECT_LT(torn.defensibilityScore, 48);
  EXPECT_TRUE(contains(torn.missing, "Incohérence possible entre documents : relire les éléments avant export ou envoi"));
  auto it = std::find_if(torn.alerts.begin(), torn.alerts.end(),
                         [](const DossierAlert& a) { return a.title == "Contradiction possible"; });
  ASSERT_NE(it, torn.alerts.end());
  EXPECT_EQ(it->level, AlertLevel::warning);
  EXPECT_EQ(it->message,
            "Périmètre de marche à vérifier : Certificat.pdf indique environ 100 m, alors que Projet de vie.txt "
            "indique environ 500 m.");
}

TEST(Assessment, ARichPhoneStoryCountsAsTheSecondDocument) {
  // Builds a phone transfer whose text is exactly the given number of characters. The prefix takes
  // 24 of them, so 1200 adds 1176 fillers. The argument must be at least 24, because the
  // subtraction is unsigned and would wrap round.
  auto phone = [](std::size_t units) {
    std::string text = "certificat medical mdph ";
    text += std::string(units - text.size(), 'x');
    DossierDocument d = doc("paquet.json", "", "À vérifier",
                            {"MOBILE_DOCUMENT_TRANSFER", "MOBILE_FUNCTIONAL_REALITY"}, text);
    d.readingQuality = ReadingQuality::metadata_only;
    d.urgency = Urgency::urgent;
    return d;
  };
  // A single document reaches the floor of 48 once its text has 1200 characters. With one
  // character less it counts as one document only and the score stays below.
  EXPECT_EQ(assessDossier({phone(1200)}).defensibilityScore, 48);
  EXPECT_LT(assessDossier({phone(1199)}).defensibilityScore, 48);
}

TEST(Assessment, AttentionIsAVigilanceNotAnUrgency) {
  DossierDocument attention = doc("courrier.pdf");
  attention.urgency = Urgency::attention;
  attention.notes = {"Relire la date"};
  // The copy differs only in urgency, so a difference between the two assessments can come from
  // nothing else.
  DossierDocument urgent = attention;
  urgent.urgency = Urgency::urgent;
  const std::string urgentPoint = "Un document urgent ou un refus nécessite une vérification rapide";

  DossierAssessment a = assessDossier({attention});
  EXPECT_FALSE(contains(a.missing, urgentPoint));
  EXPECT_TRUE(hasAlert(a.alerts, "Point de vigilance"));
  EXPECT_FALSE(hasAlert(a.alerts, "Urgent"));

  DossierAssessment u = assessDossier({urgent});
  EXPECT_TRUE(contains(u.missing, urgentPoint));
  auto it = std::find_if(u.alerts.begin(), u.alerts.end(), [](const DossierAlert& x) { return x.title == "Urgent"; });
  ASSERT_NE(it, u.alerts.end());
  // The note becomes the message and the document name is appended after a dash, so the reader
  // knows which file to open.
  EXPECT_EQ(it->message, "Relire la date — courrier.pdf");
  EXPECT_EQ(it->level, AlertLevel::danger);
}

TEST(Assessment, DocumentAlertsFollowPointsThenDocumentsThenTheGreenReminder) {
  // One document that triggers all the per-document alerts at once: a note, an action, an unread
  // content and an uncertain reading. This lets a single list show their order.
  DossierDocument scan = doc("scan.pdf");
  scan.notes = {"Note"};
  scan.suggestedActions = {"Action"};
  scan.ocrStatus = OcrStatus::unsupported;
  scan.readingQuality = ReadingQuality::uncertain;
  // The points and the status are passed in by the caller, so the order can be tested without
  // going through the scoring.
  std::vector<DossierAlert> alerts = documentAlerts({scan}, {"Point"}, DossierStatus::green);
  std::vector<std::pair<std::string, AlertLevel>> got;
  for (const DossierAlert& a : alerts) got.emplace_back(a.title, a.level);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, AlertLevel>>{{"À vérifier", AlertLevel::warning},
                                                                   {"Point de vigilance", AlertLevel::warning},
                                                                   {"Action proposée", AlertLevel::info},
                                                                   {"Lecture insuffisante", AlertLevel::warning},
                                                                   {"Relire le texte reconnu", AlertLevel::warning},
                                                                   {"Relecture conseillée", AlertLevel::info}}));
  EXPECT_EQ(alerts[2].message, "Action — scan.pdf");
  EXPECT_EQ(alerts[3].message,
            "Le document scan.pdf est classé prudemment, mais son contenu n'a pas encore été lu. Importer une image "
            "lisible, convertir le PDF en texte ou coller un extrait avant de conclure.");
  EXPECT_EQ(alerts[4].message,
            "Le document scan.pdf contient un texte reconnu partiel ou incertain. Corriger le texte avant export si "
            "une information importante manque.");
  // The closing reminder belongs to the green status. The same document under orange must not get
  // it.
  EXPECT_FALSE(hasAlert(documentAlerts({scan}, {}, DossierStatus::orange), "Relecture conseillée"));
}

TEST(Assessment, CommissionScoreRoundsHalvesUp) {
  struct Case {
    int completeness, defensibility, expected;
  };
  // The blend is (11 × completeness + 9 × defensibility) / 20. For 8 and 18 that is 250 / 20 =
  // 12.5 and must give 13, where rounding halves to the even number would give 12. For 20 and 10
  // it is 15.5, which gives 16.
  for (const Case& c : std::vector<Case>{{5, 20, 12}, {68, 48, 59}, {20, 10, 16}, {8, 18, 13}, {95, 53, 76}, {95, 95, 95}})
    EXPECT_EQ(commissionScoreOf(c.completeness, c.defensibility), c.expected) << c.completeness << "/" << c.defensibility;
}

TEST(Assessment, StatusThresholdsLabelsAndClasses) {
  struct Case {
    int score;
    std::string status, label, cssClass;
  };
  // The scores sit on both sides of each limit: green starts at 72 and orange at 45, both
  // inclusive.
  for (const Case& c : std::vector<Case>{{72, "green", "Dossier prêt au dépôt", "status-green"},
                                         {71, "orange", "Améliorable", "status-orange"},
                                         {45, "orange", "Améliorable", "status-orange"},
                                         {44, "red", "Dossier fragile", "status-red"}}) {
    EXPECT_EQ(toText(statusOfScore(c.score)), c.status);
    // The optional can be dereferenced here because the table holds only the three known status
    // texts.
    EXPECT_EQ(dossierStatusLabel(*enumFromText<DossierStatus>(c.status)), c.label);
    EXPECT_EQ(dossierStatusClass(*enumFromText<DossierStatus>(c.status)), c.cssClass);
  }
  // A status text that is not one of the three reads as red, so a damaged record shows the most
  // cautious label instead of failing.
  EXPECT_EQ(dossierStatusLabel(dossierScoreFromJson(Json{{"status", "bleu"}}).status), "Dossier fragile");
  EXPECT_EQ(dossierStatusClass(dossierScoreFromJson(Json{{"status", ""}}).status), "status-red");
}

TEST(Assessment, ScoreRestoresAccentsAndExplanationRecomputesTheBlend) {
  DossierDocument letter = doc("lettre.pdf");
  letter.notes = {"Decision a verifier apres depot"};
  DossierAssessment raw = assessDossier({letter});
  // The same letter goes through both functions: assessDossier keeps the note as typed, and
  // dossierScore returns it with its accents restored, here also with a small first letter.
  DossierScore score = dossierScore(vaultOf({letter}));
  EXPECT_TRUE(std::any_of(raw.alerts.begin(), raw.alerts.end(), [](const DossierAlert& a) {
    return a.message == "Decision a verifier apres depot — lettre.pdf";
  }));
  EXPECT_TRUE(std::any_of(score.alerts.begin(), score.alerts.end(), [](const DossierAlert& a) {
    return a.message == "décision à vérifier après dépôt — lettre.pdf";
  }));

  DossierScore stale;
  stale.completenessScore = 95;
  stale.defensibilityScore = 53;
  stale.score = 0;  // a score from elsewhere never contradicts its own line
  // The total in the line is worked out again from the two parts, 52.25 + 23.85 = 76.1, and the
  // stored 0 is ignored.
  EXPECT_EQ(scoreExplanationLines(stale)[0],
            "Prêt au dépôt = 55 % dossier complet (95/100) + 45 % solidité (53/100) = 76/100.");
}

TEST(Assessment, ScoreSurvivesAbsentAndEmptyFields) {
  // A document with only a name, an empty one, and one with a null intent list and a number as
  // text. The count must still be three: damaged entries are kept, not dropped.
  Json vault = Json::parse(R"({"documents": [{"name": "x"}, {}, {"intents": null, "ocrText": 5}]})");
  DossierScore s = dossierScore(vaultFromJson(vault));
  EXPECT_EQ(s.strengths.front(), "3 document(s) importé(s)");
  EXPECT_GE(s.score, 0);
}

}  // namespace
}  // namespace ombrivel
