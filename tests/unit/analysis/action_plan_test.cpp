/*
 * Checks what a dossier's documents and score turn into: numbered packs, action cards, the next
 * actions and the dossier map. Most tests build a small vault, score it with dossierScore and hand
 * both to the function under test, since these functions read the two together. Others write the
 * score by hand, so that limits, duplicates and odd entries can be set exactly. The demo dossiers
 * then serve for rules that must hold on fuller data, and the last test compares the combined
 * assistant plan with the separate calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/demo_dossiers.h"
#include "analysis/action_plan.h"

namespace ombrivel {
namespace {

using testing::doc;
using testing::vaultOf;

// Shared by the tests that expect pack 5, the MDPH appeal, to come first. Changing its intents or
// wording can move that pack, so check those tests as well.
DossierDocument refusal() {
  return doc("Refus MDPH - recours.pdf", "Décision / recours", "MDPH", {"APPEAL_DEADLINE", "REFUSAL_DECISION"},
             "Decision MDPH de refus. Recours MDPH : delais, pieces et reponse prudente. Date limite de recours.");
}

TEST(ActionPlan, EmptyVault) {
  Vault empty;
  DossierScore score = dossierScore(empty);
  EXPECT_TRUE(packActionCards(empty, score).empty());
  EXPECT_TRUE(packGuidanceLines(empty, score).empty());
  DossierMap map = dossierMap(empty, score);
  EXPECT_EQ(map.root, "Dossier usager");
  EXPECT_EQ(map.limitations, std::vector<std::string>{"documents à classer"});
  EXPECT_TRUE(map.rights.empty());
  // The map keeps at most five missing points; an empty vault has three, so the list comes through
  // whole.
  EXPECT_EQ(map.missing, score.missing);
  // The three points to treat, then the same three as "À vérifier" alerts.
  std::vector<std::string> next = nextActions(empty, score);
  ASSERT_EQ(next.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(next.begin(), next.begin() + 3), score.missing);

  // Only the role differs from the empty vault above, and the same score is reused, so the new
  // root can come only from the role.
  Vault pro;
  pro.role = Role::pro;
  EXPECT_EQ(dossierMap(pro, score).root, "Dossier patient");
}

TEST(ActionPlan, PackNumbersComeFromTheScoreFirst) {
  DossierScore score;
  // Order of appearance is kept, not numeric order. Case and doubled spaces don't matter, the
  // second 12 is dropped, and the number too large for an int and the entry without a number are
  // skipped. That leaves 12, 5, 7, 10, and 11 falls past the limit of four.
  score.strengths = {"pack 12  MOBILISÉ : Titre", "Pack 5 mobilisé : Recours", "Pack 12 mobilisé : encore",
                     "Pack 99999999999 mobilisé : trop grand", "Pack mobilisé sans numéro", "Pack 7 mobilisé : CPAM",
                     "Pack 10 mobilisé : MDPH", "Pack 11 mobilisé : au-delà des quatre"};
  EXPECT_EQ(packNumbersForDossier(Vault{}, score), (std::vector<int>{12, 5, 7, 10}));

  // Numbers without a pack (there is no pack 6) give no card.
  score.strengths = {"Pack 6 mobilisé : absent", "Pack 5 mobilisé : Recours"};
  std::vector<PackActionCard> cards = packActionCards(Vault{}, score);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].title, "Recours MDPH : délais et pièces");
}

TEST(ActionPlan, CardOfTheAppealPack) {
  Vault v = vaultOf({refusal()});
  DossierScore score = dossierScore(v);
  std::vector<int> numbers = packNumbersForDossier(v, score);
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers[0], 5);
  EXPECT_LE(numbers.size(), 4u);
  std::vector<PackActionCard> cards = packActionCards(v, score);
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards[0].title, "Recours MDPH : délais et pièces");
  EXPECT_EQ(cards[0].avoid, "réponse impulsive");
  for (const PackActionCard& c : cards) {
    EXPECT_FALSE(c.verify.empty());
    EXPECT_FALSE(c.prepare.empty());
  }
}

TEST(ActionPlan, FirstPieceToPrepare) {
  PackView pack;
  pack.documentsRequired = {"justificatif domicile", "avis imposition"};
  pack.checklist = {"Premier", "Second"};
  struct Case {
    std::string what, text;
    std::vector<std::string> pieces, checklist;
    std::string expected;
  };
  // An empty name in first place leads to the checklist, not to the next piece: the last case
  // expects "Second" and never "autre".
  std::vector<Case> cases = {
      {"all present: the first piece", "domicile et imposition", pack.documentsRequired, pack.checklist,
       "justificatif domicile"},
      {"the first piece not found", "domicile seulement", pack.documentsRequired, pack.checklist, "avis imposition"},
      {"a recent certificate is always reviewed", "certificat et domicile",
       {"justificatif domicile", "certificat medical recent"}, pack.checklist,
       "Date/récence du certificat médical à vérifier"},
      {"no pieces: the second checklist entry", "", {}, pack.checklist, "Second"},
      {"no pieces, one checklist entry", "", {}, {"Premier"}, "Pièce utile à confirmer selon le dossier."},
      {"an empty piece name falls back", "", {"", "autre"}, pack.checklist, "Second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackView p;
    p.documentsRequired = c.pieces;
    p.checklist = c.checklist;
    EXPECT_EQ(firstPieceToPrepare(p, vaultOf({doc("d.pdf", "", "", {}, c.text)})), c.expected);
  }
}

TEST(ActionPlan, NextActionsSkipDangerAndStopAtEight) {
  DossierScore score;
  score.alerts = {{"t", "D1", AlertLevel::danger}, {"t", "I1", AlertLevel::info}, {"t", "W1", AlertLevel::warning},
                  {"t", "D2", AlertLevel::danger}, {"t", "I2", AlertLevel::info}, {"t", "", AlertLevel::info},
                  {"t", "I3", AlertLevel::info},   {"t", "I4", AlertLevel::info}};
  // The empty message takes one of the four alert places, then is dropped.
  EXPECT_EQ(nextActions(Vault{}, score), (std::vector<std::string>{"I1", "W1", "I2"}));

  // Five of the six missing points are kept, then the three alerts left from the four places: 5 +
  // 3 = 8.
  score.missing = {"M1", "M2", "M3", "M4", "M5", "M6"};
  EXPECT_EQ(nextActions(Vault{}, score), (std::vector<std::string>{"M1", "M2", "M3", "M4", "M5", "I1", "W1", "I2"}));
  // Index 5 is the alert with the empty message. Without it I3 gets the fourth place, while I4
  // still falls outside. Adding or moving alerts above means changing this index.
  score.alerts.erase(score.alerts.begin() + 5);
  score.missing.clear();
  EXPECT_EQ(nextActions(Vault{}, score), (std::vector<std::string>{"I1", "W1", "I2", "I3"}));

  for (const testing::DemoDossier& demo : testing::demoDossiers()) {
    SCOPED_TRACE(demo.id);
    Vault v = vaultOf(demo.documents);
    DossierScore s = dossierScore(v);
    std::vector<std::string> next = nextActions(v, s);
    EXPECT_LE(next.size(), 8u);
    for (const DossierAlert& a : s.alerts) {
      if (a.level != AlertLevel::danger) continue;
      // The search is by text, so a missing point worded exactly like a danger alert would fail
      // here too.
      EXPECT_EQ(std::find(next.begin(), next.end(), a.message), next.end()) << a.message;
    }
  }
}

TEST(ActionPlan, DossierMapCountsIntentsBeforeRemovingDuplicates) {
  DossierDocument a = doc("a.pdf", "", "", {"A", "B", "A", "C"});
  DossierDocument b = doc("b.pdf", "", "", {"D", "E", "F", "G", "H"});
  DossierScore score;
  score.missing = {"1", "2", "3", "4", "5", "6"};
  DossierMap map = dossierMap(vaultOf({a, b}), score);
  // The two documents hold nine intents. The first eight are A, B, A, C, D, E, F, G, and removing
  // the second A leaves seven. Removing duplicates first would have let H in.
  EXPECT_EQ(map.limitations, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));
  EXPECT_EQ(map.missing, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

  // This score has no strengths, so pack 5 has to be found from the document itself.
  DossierMap appeal = dossierMap(vaultOf({refusal()}), score);
  ASSERT_FALSE(appeal.rights.empty());
  EXPECT_EQ(appeal.rights[0], "Pack 5 - Recours MDPH : delais, pieces et reponse prudente");
  EXPECT_LE(appeal.rights.size(), 5u);
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// The dossier screen draws the assistant from one combined call; it must list exactly
// what the three separate engines give.
TEST(ActionPlan, AssistantPlanEqualsTheSeparateCalls) {
  // The empty vault comes first so that the plan is also compared where there are no documents and
  // no cards.
  std::vector<Vault> vaults = {Vault{}};
  for (const testing::DemoDossier& demo : testing::demoDossiers()) vaults.push_back(testing::vaultOf(demo.documents));
  for (const Vault& v : vaults) {
    const DossierScore score = dossierScore(v);
    const AssistantPlan plan = assistantPlan(v, score);
    EXPECT_EQ(toJson(plan.cards), toJson(packActionCards(v, score)));
    EXPECT_EQ(plan.nextActions, nextActions(v, score));
    const std::vector<DossierCheck> checks = dossierChecks(v);
    // Stops the test on a length mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(plan.checks.size(), checks.size());
    for (std::size_t i = 0; i < checks.size(); ++i) {
      EXPECT_EQ(plan.checks[i].title, checks[i].title);
      EXPECT_EQ(plan.checks[i].detail, checks[i].detail);
      EXPECT_EQ(plan.checks[i].level, checks[i].level);
    }
  }
  // Guards against a comparison of nothing but empty lists. If there were no demo dossier, the
  // last vault would be the empty one, which has no cards, and this would fail.
  EXPECT_FALSE(assistantPlan(vaults.back(), dossierScore(vaults.back())).cards.empty());
}

}  // namespace
}  // namespace ombrivel
