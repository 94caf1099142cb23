/*
 * Runs whole dossiers through analyzeDecisions and checks the report from end to end, then calls
 * the scoring, criteria and document-age functions alone with hand-built input so that each term
 * can be seen by itself. Decisions and limitations read from the text lead to warnings, and those
 * warnings in turn weigh on the appeal scores, so a change in one reading shows up in several
 * expectations. Expected lists are mostly compared whole, which fixes their order too. The
 * document-age tests replace the clock that the code shares, and must put it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/clock.h"
#include "rights/decision_analysis.h"
#include "rights_fixtures.h"

namespace ombrivel {
namespace {

using testing::statusOf;
using testing::textDocument;

// One letter that sets off several rules at once: two refusals beside grants, a rate, a walking
// distance short enough for reduced mobility, and an impact on work. The single «Motif» is near
// enough to AAH and PCH for both to have a known reason.
const char kSingleNotification[] =
    "AAH : refus. Motif : taux d'incapacité inférieur à 50 %. PCH : rejet. CMI stationnement : accordée. RQTH "
    "accordée. CMI invalidité accordée. Marche limitée à 150 m. Travail impossible.";

// Keeps the order of the analysis, so comparing the result checks the sequence of warnings and not
// just which are present.
std::vector<std::string> warningIds(const DecisionAnalysis& a) {
  std::vector<std::string> ids;
  for (const auto& w : a.warnings) ids.push_back(toString(w.id));
  return ids;
}

// Compares whole strings: a sentence that differs by one character is not found.
bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(AnalyzeDecisions, SingleNotificationWithMixedDecisions) {
  DecisionAnalysis a = analyzeDecisions({textDocument(kSingleNotification)});

  // C004 is absent because the reason given for AAH is also within reach of PCH.
  EXPECT_EQ(warningIds(a), (std::vector<std::string>{"C001", "C002", "C003", "C005"}));
  EXPECT_EQ(a.summary,
            "Décisions mixtes : accords CMI/RQTH et refus AAH/PCH. Signal de vigilance, pas contradiction automatique.");
  // APA is mentioned inside «incapacité» and reads as refused from the «refus» before it.
  EXPECT_EQ(statusOf(a.decisions, "APA"), "refused");

  ASSERT_EQ(a.recourseScores.size(), 3u);
  // AAH and PCH reach 88 from the base of 28, plus 16 for mobility, 18 for work and 26 for C005.
  // APA gets the same 28 + 16 + 18 = 62 without the last step, as it is not an aid that C005
  // names.
  struct Expected {
    const char* aid;
    int score;
    const char* level;
  } expected[] = {{"AAH", 88, "recours à étudier sérieusement"},
                  {"PCH", 88, "recours à étudier sérieusement"},
                  {"APA", 62, "pertinence moyenne"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a.recourseScores[i].aid, expected[i].aid);
    EXPECT_EQ(a.recourseScores[i].score, expected[i].score) << expected[i].aid;
    EXPECT_EQ(a.recourseScores[i].level, expected[i].level) << expected[i].aid;
  }
  // The reasons follow the order in which the terms are weighed: mobility, work, then the warning.
  EXPECT_EQ(a.recourseScores[0].reasons,
            (std::vector<std::string>{"mobilité fortement réduite mentionnée", "impact professionnel important mentionné",
                                      "contradiction potentielle détectée avec une autre décision"}));
  // The letter says «inférieur à 50 %», but only the number is kept; the comparison in front of it
  // is not.
  EXPECT_EQ(a.decisionSignals.incapacityRates, std::vector<int>{50});
  EXPECT_EQ(toString(a.confidence), "fort");

  // Six aids are mentioned; the simulated reasoning keeps the first five in catalogue order.
  ASSERT_EQ(a.decisions.size(), 6u);
  std::vector<std::string> simulated;
  for (const auto& r : a.simulatedReasoning) simulated.push_back(r.aid);
  EXPECT_EQ(simulated, (std::vector<std::string>{"AAH", "PCH", "CMI_INVALIDITE", "CMI_STATIONNEMENT", "RQTH"}));
  // Indexes rely on the order checked just above: 0 is AAH, a refusal, and 2 is CMI_INVALIDITE, a
  // grant, so both forms of conclusion are covered.
  EXPECT_EQ(a.simulatedReasoning[0].conclusion,
            "AAH semble refusée : recours possible seulement à étudier après lecture du motif officiel.");
  EXPECT_EQ(a.simulatedReasoning[2].conclusion,
            "CMI invalidité semble accordée : vérifier durée, droits associés et conditions.");

  const PrudentReading& p = a.prudentReading;
  EXPECT_EQ(toString(p.recourseLevel), "à étudier");
  // One line for each of the three granted aids.
  EXPECT_EQ(p.coherentDecisions.size(), 3u);
  EXPECT_EQ(p.pointsToReview,
            (std::vector<std::string>{
                "AAH refusée : relire le taux d'incapacité retenu, la RSDAE, les ressources et la capacité de travail "
                "appréciée séparément.",
                "RSDAE non lue clairement : vérifier si la restriction substantielle et durable d'accès à l'emploi est "
                "mentionnée ou écartée.",
                "PCH refusée : relire les critères PCH séparés de l'AAH, des CMI et de la RQTH.",
                "Critères PCH non lus clairement : aide humaine, actes essentiels, surveillance, aides techniques, "
                "véhicule, logement ou surcoûts à vérifier.",
                "Accords CMI/RQTH mais AAH/PCH refusées : signal de vigilance, pas preuve automatique d'erreur.",
                "Délai et voie de recours non lus clairement : relever la date de notification, le RAPO ou recours "
                "gracieux éventuel et la voie contentieuse indiquée."}));
  EXPECT_EQ(p.evidenceToStrengthen.size(), 3u);
}

// An empty dossier still gives a full report. Lists of findings stay empty, but the summary, the
// guardrails and the three lists of the prudent reading carry fallback sentences, so a page
// showing them never has a blank section.
TEST(AnalyzeDecisions, EmptyDossier) {
  DecisionAnalysis a = analyzeDecisions({});
  EXPECT_EQ(a.summary, "Aucune incohérence forte détectée automatiquement, sous réserve de relecture humaine.");
  EXPECT_EQ(toString(a.confidence), "faible");
  EXPECT_TRUE(a.decisions.empty());
  EXPECT_TRUE(a.warnings.empty());
  EXPECT_TRUE(a.recourseScores.empty());
  EXPECT_TRUE(a.detectedLimitations.empty());
  EXPECT_TRUE(a.detectedMedicalEvidence.empty());
  EXPECT_TRUE(a.simulatedReasoning.empty());
  EXPECT_EQ(toString(a.prudentReading.recourseLevel), "faible");
  EXPECT_EQ(a.prudentReading.coherentDecisions,
            std::vector<std::string>{"Aucune décision accordée suffisamment claire pour expliquer une cohérence globale."});
  EXPECT_EQ(a.prudentReading.pointsToReview,
            std::vector<std::string>{"Motifs exacts de refus absents ou peu lisibles : demander/relire la notification "
                                     "détaillée avant tout recours."});
  EXPECT_EQ(a.prudentReading.evidenceToStrengthen,
            std::vector<std::string>{"Renforcer le dossier avec des limitations fonctionnelles concrètes, datées et "
                                     "reliées aux justificatifs."});
  EXPECT_EQ(a.guardrails.size(), 5u);

  Json j = toJson(a);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  // The keys must come out in the order they were written. A JSON type that sorts its keys would
  // put «confidence» before «summary» and fail here.
  EXPECT_EQ(keys, (std::vector<std::string>{"summary", "confidence", "detectedLimitations", "detectedMedicalEvidence",
                                            "decisions", "warnings", "recourseScores", "prudentReading",
                                            "decisionSignals", "simulatedReasoning", "guardrails"}));
}

// The fixed decision letter of the "appeal" demonstration, with its two companions.
TEST(AnalyzeDecisions, AppealDemonstrationDossier) {
  DossierDocument letter = textDocument(testing::appealDemoDecisionText(), "Refus MDPH - date limite recours.pdf");
  letter.type = "Décision / recours";
  letter.organization = "MDPH";
  letter.intents = {"APPEAL_DEADLINE", "REFUSAL_DECISION", "LETTER_DEADLINE_RISK"};
  letter.notes = {"Document fictif de démonstration", "À relire avant toute utilisation réelle"};
  letter.suggestedActions = {"Utiliser uniquement pour démonstration, test ou présentation sans données sensibles"};
  // The two companions hold no decision of their own, but their names and texts are part of what
  // is analysed, so they must not disturb the statuses read from the letter.
  DossierDocument certificate = textDocument(
      "Document fictif pour démonstration Ombrivel. Sujet : Certificat médical MDPH trop court.pdf. Points à "
      "vérifier : MDPH_CERTIFICATE_TOO_EMPTY, MEDICAL_CERTIFICATE.",
      "Certificat médical MDPH trop court.pdf");
  DossierDocument story = textDocument(
      "Document fictif pour démonstration Ombrivel. Sujet : Projet de vie vide - une phrase.txt. Points à "
      "vérifier : LIFE_PROJECT_EMPTY_OR_TOO_SHORT, LIFE_PROJECT.",
      "Projet de vie vide - une phrase.txt");

  DecisionAnalysis a = analyzeDecisions({letter, certificate, story});
  struct Case {
    const char* aid;
    const char* status;
  } cases[] = {{"CMI_INVALIDITE", "granted"}, {"CMI_PRIORITE", "granted"}, {"CMI_STATIONNEMENT", "granted"},
               {"RQTH", "granted"},           {"AAH", "refused"},         {"PCH", "refused"}};
  for (const auto& c : cases) EXPECT_EQ(statusOf(a.decisions, c.aid), c.status) << c.aid;

  // The order is not numeric: C004 comes after C005 when both are raised.
  EXPECT_EQ(warningIds(a), (std::vector<std::string>{"C001", "C002", "C003", "C005", "C004"}));
  // The last warning is the C004 expected above; it gathers in one entry the refused aids whose
  // reason was not read, rather than giving one warning per aid.
  EXPECT_EQ(a.warnings.back().relatedAids, (std::vector<std::string>{"AAH", "PCH"}));
  EXPECT_EQ(a.summary,
            "Décisions mixtes : accords CMI/RQTH et refus AAH/PCH. Signal de vigilance, pas contradiction automatique.");

  const PrudentReading& p = a.prudentReading;
  EXPECT_TRUE(contains(p.coherentDecisions, "EMG repéré : pièce utile à relier explicitement aux limitations "
                                            "fonctionnelles, pas seulement au diagnostic."));
  EXPECT_TRUE(contains(p.pointsToReview, "Conduite manuelle impossible : vérifier si le refus PCH véhicule ou adaptation "
                                         "est motivé et si les justificatifs/devis sont présents."));
  EXPECT_TRUE(contains(p.pointsToReview, "Motifs officiels à retrouver pour : AAH, PCH."));
  // «recours» is in the letter's name: the appeal route counts as written.
  EXPECT_TRUE(a.decisionSignals.recourseDeadlineMentioned);
}

// The grant and the refusal stay the same and only the distance changes: 500 m still raises C003,
// while 1 km, read as 1000 m, does not. With no distance in the text the rule stays silent rather
// than taking it as zero.
TEST(DecisionContradictions, ShortWalkForMotorRecognition) {
  struct Case {
    const char* walking;
    bool c003;
  } cases[] = {{"Marche 150 m.", true}, {"Marche 500 m.", true}, {"Marche 1 km.", false}, {"Marche 2 km.", false},
               {"", false}};
  for (const auto& c : cases) {
    // The stated reason keeps C004 out of the result, so C003 is the warning that depends on the
    // row.
    std::string text = std::string("CMI invalidité accordée. AAH refusée, motif : ressources. ") + c.walking;
    DecisionAnalysis a = analyzeDecisions({textDocument(text)});
    auto ids = warningIds(a);
    EXPECT_EQ(contains(ids, "C003"), c.c003) << text;
    EXPECT_FALSE(contains(ids, "C004")) << text;
  }
}

// PCH is refused first in the text, yet AAH leads both the related aids and the scores, because
// both follow the catalogue.
TEST(DecisionContradictions, UnreadReasonGivesC004InCatalogueOrder) {
  DecisionAnalysis a = analyzeDecisions({textDocument("PCH refusée. AAH refusée.")});
  // Must be fatal, since the first warning is indexed on the next line.
  ASSERT_EQ(warningIds(a), std::vector<std::string>{"C004"});
  EXPECT_EQ(a.warnings[0].relatedAids, (std::vector<std::string>{"AAH", "PCH"}));
  EXPECT_EQ(a.summary, "Décision à relire : certains points nécessitent une vérification.");
  ASSERT_EQ(a.recourseScores.size(), 2u);
  EXPECT_EQ(a.recourseScores[0].score, 36);  // 28 + 18 − 10
  EXPECT_EQ(a.recourseScores[0].reasons,
            (std::vector<std::string>{"contradiction potentielle détectée avec une autre décision",
                                      "motivation officielle inconnue ou non lue"}));
  EXPECT_TRUE(contains(a.prudentReading.pointsToReview, "Motifs officiels à retrouver pour : AAH, PCH."));
}

// Scores are given for refusals only, so two grants leave the list empty and the appeal level at
// its lowest. The advice to find the exact reasons for refusal still appears, just as for an empty
// dossier.
TEST(AnalyzeDecisions, OnlyGrantedAidsStillAskForTheReasons) {
  DecisionAnalysis a = analyzeDecisions({textDocument("RQTH accordée. CMI stationnement accordée.")});
  EXPECT_TRUE(a.recourseScores.empty());
  EXPECT_EQ(toString(a.prudentReading.recourseLevel), "faible");
  EXPECT_TRUE(contains(a.prudentReading.pointsToReview,
                       "Motifs exacts de refus absents ou peu lisibles : demander/relire la notification détaillée "
                       "avant tout recours."));
  EXPECT_EQ(a.prudentReading.coherentDecisions.size(), 2u);
}

// Each row adds to a base of 28: mobility 16, work 18, human help 10, two medical items 14, a
// warning naming the aid 18, or 26 when it is C005; an unread reason takes off 10. So work, help
// and C002 give 28 + 18 + 10 + 18 = 74, and a single medical item adds nothing. The full row sums
// to 28 + 16 + 18 + 10 + 14 + 26 = 112 and is held at 92. Levels change between 44 and 46, and
// again between 62 and 70.
TEST(ScoreAppealRelevance, MovesAndClampsTheScore) {
  const std::string mobility = "Mobilité très réduite possible";
  const std::string work = "Impact professionnel important";
  const std::string help = "Besoin d'aide humaine à vérifier";
  // C005 and C002 have the same severity but weigh 26 and 18, and C004 at medium severity weighs
  // 18 as well, so severity is not what sets the step.
  const DecisionWarning c005{WarningCode::C005, "", "", Severity::high, {"AAH", "PCH"}};
  const DecisionWarning c002{WarningCode::C002, "", "", Severity::high, {"RQTH", "AAH"}};
  const DecisionWarning c004{WarningCode::C004, "", "", Severity::medium, {"AAH"}};
  // Names two other aids, so it must leave the score of AAH untouched.
  const DecisionWarning otherAid{WarningCode::C001, "", "", Severity::high, {"CMI_STATIONNEMENT", "PCH"}};
  struct Case {
    std::vector<std::string> limitations;
    // Only the number of findings is varied; their text is made up in the loop below.
    std::size_t medicalCount;
    std::vector<DecisionWarning> warnings;
    bool reasonKnown;
    int score;
    const char* level;
  } cases[] = {
      {{}, 0, {}, true, 28, "faible pertinence"},
      {{}, 0, {c004}, false, 36, "faible pertinence"},
      {{mobility}, 0, {}, true, 44, "faible pertinence"},
      {{work}, 0, {}, true, 46, "pertinence moyenne"},
      {{}, 2, {}, true, 42, "faible pertinence"},
      {{}, 1, {}, true, 28, "faible pertinence"},
      {{work, help}, 1, {c002}, true, 74, "recours à étudier sérieusement"},
      {{work, help}, 2, {}, true, 70, "recours à étudier sérieusement"},
      {{work}, 0, {c002, c005}, true, 72, "recours à étudier sérieusement"},  // +26 once, not +18 +26
      {{}, 0, {otherAid}, true, 28, "faible pertinence"},                    // names another aid
      {{mobility, work, help}, 2, {c005}, true, 92, "recours à étudier sérieusement"},  // 112 clamped
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    AidDecision d;
    d.aid = "AAH";
    d.label = "AAH";
    // Needed for a score to exist at all: the other statuses checked further down give none.
    d.status = DecisionStatus::refused;
    d.officialReasonKnown = c.reasonKnown;
    std::vector<std::string> medical;
    for (std::size_t m = 0; m < c.medicalCount; ++m) medical.push_back("élément " + std::to_string(m));
    auto s = scoreAppealRelevance(d, c.limitations, medical, c.warnings);
    // Stops before the optional is dereferenced, and prints the row's index.
    ASSERT_TRUE(s.has_value()) << i;
    EXPECT_EQ(s->score, c.score) << "case " << i;
    EXPECT_EQ(s->level, c.level) << "case " << i;
    EXPECT_EQ(s->guardrails.size(), 4u);
  }

  // The members are filled by position, so reordering AidDecision would change what these values
  // mean. The reason is marked as known, which leaves no term to report, and the fallback sentence
  // must then stand in for an empty list of reasons.
  AidDecision bare{"AAH", "AAH", false, DecisionStatus::refused, true, "", ReadingConfidence::faible, {}};
  EXPECT_EQ(scoreAppealRelevance(bare, {}, {}, {})->reasons,
            std::vector<std::string>{"refus détecté, mais éléments insuffisants pour prioriser un recours"});
  // Strong input, with reduced mobility and C005, is passed on purpose: the status alone must rule
  // out a score.
  for (DecisionStatus status : {DecisionStatus::granted, DecisionStatus::pending, DecisionStatus::requested}) {
    bare.status = status;
    EXPECT_FALSE(scoreAppealRelevance(bare, {mobility}, {}, {c005}).has_value()) << toText(status);
  }
}

// AAH has four criteria of its own, followed by a tail of three: the official reason, the
// limitations and the medical items, so 4 + 3 = 7. APA gets a single general criterion before the
// same tail, which makes 4. An empty list does not shorten the tail; its line changes to ask for
// the missing material.
TEST(ReadingCriteria, AidCriteriaThenTheCommonTail) {
  AidDecision aah{"AAH", "AAH", false, DecisionStatus::refused, false, "", ReadingConfidence::faible, {}};
  auto criteria = readingCriteria(aah, {"L1", "L2", "L3", "L4"}, {});
  ASSERT_EQ(criteria.size(), 7u);
  EXPECT_EQ(criteria[0], "taux d'incapacité retenu à extraire de la notification");
  EXPECT_EQ(criteria[4], "motif officiel de la notification à lire en priorité");
  // At most three limitations are quoted, so the fourth one, L4, is dropped.
  EXPECT_EQ(criteria[5], "limitations repérées : L1, L2, L3");
  EXPECT_EQ(criteria[6], "pièces médicales à compléter si nécessaire");

  AidDecision apa{"APA", "APA", false, DecisionStatus::requested, false, "", ReadingConfidence::faible, {}};
  criteria = readingCriteria(apa, {}, {"EMG mentionné"});
  EXPECT_EQ(criteria, (std::vector<std::string>{"critères administratifs à vérifier dans la notification",
                                                "motif officiel de la notification à lire en priorité",
                                                "limitations fonctionnelles à documenter",
                                                "pièces médicales repérées : EMG mentionné"}));
}

// Fixes today at 15 December 2026, because the age of a document is measured against the clock and
// the expectations would otherwise change as time passes.
class OldDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    TimePoint today;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the dates are never judged
    // against a wrong day.
    ASSERT_TRUE(parseIsoTime("2026-12-15T12:00:00.000Z", today));
    // Captured by value, since the local variable is gone by the time the clock is asked.
    setClockForTesting([today] { return today; });
  }
  // Runs even when the test fails; otherwise later tests in the same process would keep the fixed
  // day.
  void TearDown() override { setClockForTesting(nullptr); }
};

// On the fixed day, 1 June is 197 days back and counts as old, while 1 July, at 167 days, does
// not. Without a usable date the reading decides: a partial or failed OCR, or an uncertain or
// metadata-only quality, makes the document incomplete. An unsupported format does not, and
// neither does a document about which nothing is known.
TEST_F(OldDocuments, DatesAndIncompleteReadings) {
  struct Case {
    std::optional<std::string> date;
    std::optional<OcrStatus> ocrStatus;
    std::optional<ReadingQuality> quality;
    bool oldOrIncomplete;
  } cases[] = {
      {"2026-06-01", OcrStatus::success, ReadingQuality::complete, true},
      {"2026-07-01", OcrStatus::success, ReadingQuality::complete, false},
      {"2026-13-45", OcrStatus::success, ReadingQuality::complete, false},  // unparsable: no date
      {std::nullopt, OcrStatus::partial, ReadingQuality::complete, true},
      {std::nullopt, OcrStatus::failed, std::nullopt, true},
      {std::nullopt, OcrStatus::unsupported, std::nullopt, false},
      {std::nullopt, OcrStatus::success, ReadingQuality::uncertain, true},
      {std::nullopt, std::nullopt, ReadingQuality::metadata_only, true},
      {std::nullopt, std::nullopt, std::nullopt, false},
  };
  // Serves both kinds of optional enum and is used only in failure messages, where a dash marks a
  // missing value.
  auto text = [](const auto& value) { return value ? toString(*value) : std::string("-"); };
  for (const auto& c : cases) {
    DossierDocument d;
    d.detectedDate = c.date;
    d.ocrStatus = c.ocrStatus;
    d.readingQuality = c.quality;
    EXPECT_EQ(hasOldOrIncompleteDocument({d}), c.oldOrIncomplete)
        << c.date.value_or("-") << " " << text(c.ocrStatus) << " " << text(c.quality);
  }

  // The partial quality is not among the rows above; here it goes through the whole analysis to
  // show that one such document is enough to bring the advice to replace it.
  DossierDocument partial = textDocument("AAH accordée");
  partial.readingQuality = ReadingQuality::partial;
  DecisionAnalysis a = analyzeDecisions({partial});
  EXPECT_TRUE(contains(a.prudentReading.evidenceToStrengthen,
                       "Remplacer ou compléter les documents anciens/incomplets par des pièces récentes et lisibles."));
}

}  // namespace
}  // namespace ombrivel
