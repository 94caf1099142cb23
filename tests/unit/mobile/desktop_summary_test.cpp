// The summary sent from the desktop to the phone: its members and their order, the
// short lists, the coherence block and the engine command.
#include <gtest/gtest.h>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "core/version.h"
#include "mobile/desktop_summary.h"
#include "practitioner/coherence.h"
#include "support/demo_dossiers.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

using testing::doc;
using testing::vaultOf;

// Fixed clock handed to the builder, so createdAt and checkedAt can be compared exactly and two
// separate builds of the same summary come out equal.
const char* kNow = "2026-06-12T08:30:00.000Z";
// Claims 500 m without help or particular pain. Against the certificate in
// CarriesTheDraftsCoherenceBlock (100 m with a cane, pain 7/10) it must give two findings and the
// level strong_contradiction.
const char* kPlaceholder = "la personne marche 500 m sans aide, sans douleur particulière.";

// Gives the keys in iteration order, and the callers compare whole vectors: a member that moves
// fails the test just like a missing or added one. The expected lists are not alphabetical, so
// Json has to keep insertion order.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

std::vector<std::string> firstOf(const std::vector<std::string>& items, std::size_t n) {
  return {items.begin(), items.begin() + std::min(n, items.size())};
}

// The motor demonstration dossier: 14 strengths and more points to treat than the phone
// receives.
Vault motorDossier() { return vaultOf(testing::demoDossiers().at(0).documents); }

TEST(DesktopSummary, MembersInOrder) {
  const Json s = buildDesktopSummary(motorDossier(), "home", kPlaceholder, kNow);
  EXPECT_EQ(keysOf(s), (std::vector<std::string>{"schema", "source", "appVersion", "createdAt", "role", "dossier",
                                                 "coherence", "coherenceFindings", "guardrails", "privacy"}));
  EXPECT_EQ(keysOf(s["dossier"]),
            (std::vector<std::string>{"documentsCount", "status", "score", "completenessScore", "defensibilityScore",
                                      "explanation", "missing", "strengths", "nextActions"}));
  EXPECT_EQ(s["schema"], "ombrivel.desktop-summary.v1");
  EXPECT_EQ(s["source"], "Ombrivel Logiciel");
  // Written out as a literal, while the engine test below compares with kAppVersion: a new version
  // number has to be changed here as well.
  EXPECT_EQ(s["appVersion"], "0.1.159-lab");
  EXPECT_EQ(s["createdAt"], kNow);
  EXPECT_EQ(s["role"], "home");
  EXPECT_EQ(s["guardrails"], Json::parse(R"({"human_review_required":true,"no_right_guarantee":true,
                                             "coherence_alerts_non_blocking":true})"));
  EXPECT_EQ(keysOf(s["guardrails"]),
            (std::vector<std::string>{"human_review_required", "no_right_guarantee", "coherence_alerts_non_blocking"}));
  EXPECT_EQ(keysOf(s["privacy"]), (std::vector<std::string>{"localExport", "userMustReview", "noRightsPromise"}));
  for (const char* key : {"localExport", "userMustReview", "noRightsPromise"}) EXPECT_EQ(s["privacy"][key], true);
}

// Expected values come from dossierScore and nextActions on the same vault, so what is checked is
// which value lands in which member and where the lists stop, not the scoring itself.
TEST(DesktopSummary, DossierListsAreCut) {
  const Vault vault = motorDossier();
  const DossierScore score = dossierScore(vault);
  const std::vector<std::string> actions = nextActions(vault, score);
  // The fixture must overflow the lists, or the cuts below prove nothing. nextActions
  // gives at most 8 itself: the summary passes them all.
  ASSERT_EQ(score.strengths.size(), 14u);
  ASSERT_GT(score.missing.size(), 10u);
  ASSERT_FALSE(actions.empty());

  const Json d = buildDesktopSummary(vault, "home", "", kNow)["dossier"];
  EXPECT_EQ(d["documentsCount"], vault.documents.size());
  EXPECT_EQ(d["status"], dossierStatusLabel(score.status));
  EXPECT_EQ(d["score"], score.score);
  EXPECT_EQ(d["completenessScore"], score.completenessScore);
  EXPECT_EQ(d["defensibilityScore"], score.defensibilityScore);
  EXPECT_EQ(d["explanation"], score.explanation);
  EXPECT_EQ(d["strengths"], Json(firstOf(score.strengths, 10)));
  EXPECT_EQ(d["missing"], Json(firstOf(score.missing, 10)));
  EXPECT_EQ(d["nextActions"], Json(actions));
}

// Strengths and findings must be empty arrays, not null or absent, while missing is still filled:
// a dossier without documents lacks things but has nothing in its favour.
TEST(DesktopSummary, EmptyVault) {
  const Vault empty = vaultOf({});
  const DossierScore score = dossierScore(empty);
  const Json s = buildDesktopSummary(empty, "pro", "", kNow);
  EXPECT_EQ(s["role"], "pro");
  EXPECT_EQ(s["dossier"]["documentsCount"], 0);
  EXPECT_EQ(s["dossier"]["status"], "Dossier fragile");
  EXPECT_EQ(s["dossier"]["strengths"], Json::array());
  EXPECT_FALSE(score.missing.empty());
  EXPECT_EQ(s["dossier"]["missing"], Json(firstOf(score.missing, 10)));
  EXPECT_EQ(s["coherence"]["findings"], Json::array());
  EXPECT_EQ(s["coherenceFindings"], Json::array());
}

TEST(DesktopSummary, CarriesTheDraftsCoherenceBlock) {
  const Vault vault = vaultOf(
      {doc("Certificat.pdf", "Certificat médical", "Médecin", {}, "Marche limitée à 100 m avec une canne. Douleur 7/10.")});
  // One certificate, three drafts: 500 m without help against 100 m with a cane is a strong
  // contradiction, 200 m against 100 m a light divergence, and an empty draft states nothing that
  // could diverge.
  struct Case {
    const char* draft;
    std::size_t findings;
    const char* level;
  } cases[] = {{kPlaceholder, 2, "strong_contradiction"}, {"marche 200 m", 1, "light_divergence"},
               {"", 0, "coherent"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draft);
    const Json s = buildDesktopSummary(vault, "home", c.draft, kNow);
    EXPECT_EQ(s["coherence"], coherenceSummary(vault, c.draft, kNow));
    EXPECT_EQ(s["coherence"]["checkedAt"], kNow);
    EXPECT_EQ(s["coherence"]["level"], c.level);
    EXPECT_EQ(s["coherence"]["findings"].size(), c.findings);
    EXPECT_EQ(s["coherenceFindings"], s["coherence"]["findings"]);
  }
}

// Searches the whole serialised summary, so the number is found in whichever member it turns up.
// Looking for its last digits alone also catches an excerpt that begins in the middle of it.
TEST(DesktopSummary, NoDocumentTextLeavesTheComputer) {
  DossierDocument secret = doc("Courrier.pdf", "Courrier", "CPAM", {}, "Numéro de sécurité sociale 1 84 12 75 123 456");
  const std::string dump = buildDesktopSummary(vaultOf({secret}), "home", "je conduis", kNow).dump();
  EXPECT_EQ(dump.find("123 456"), std::string::npos);
}

// The arguments cross as JSON text, so this also covers toJson and the command's reading of them.
// Passing now is what makes the two summaries comparable in full.
TEST(DesktopSummaryEngineCommand, ResultMatchesTheFunction) {
  const Vault vault = motorDossier();
  const Json args = {{"vault", toJson(vault)}, {"role", "pro"}, {"liveCoherenceDraft", kPlaceholder}, {"now", kNow}};
  testing::EngineRun run = testing::runEngine("buildDesktopSummary", args.dump());
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, buildDesktopSummary(vault, "pro", kPlaceholder, kNow));
  EXPECT_EQ(run.out["appVersion"], kAppVersion);
}

// Each input leaves out or spoils a single argument, and the message must name that one. The last
// case has an empty draft and is refused for its date: an empty draft counts as given, a missing
// one does not.
TEST(DesktopSummaryEngineCommand, RefusedArguments) {
  struct Case {
    const char* input;
    const char* error;
  } cases[] = {
      {R"({"role":"home","liveCoherenceDraft":""})", "argument manquant : vault"},
      {R"({"vault":{},"liveCoherenceDraft":""})", "argument manquant : role"},
      {R"({"vault":{},"role":"admin","liveCoherenceDraft":""})", "argument attendu : role (home ou pro)"},
      {R"({"vault":{},"role":"home"})", "argument manquant : liveCoherenceDraft"},
      {R"({"vault":{},"role":"home","liveCoherenceDraft":"","now":"demain"})", "argument date ISO attendu : now"},
  };
  for (const auto& c : cases) testing::expectRefused("buildDesktopSummary", c.input, c.error);
}

}  // namespace
}  // namespace ombrivel
