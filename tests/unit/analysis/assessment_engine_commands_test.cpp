/*
 * Runs the assessment engines by command name with a JSON text as input and checks the exit code,
 * the JSON answer and the error text. Calls go through run, and keys turns an answered object into
 * its ordered key list so that the shape of a record can be compared whole. The first test covers
 * record shapes and a few values, the second refusals with code 2, the third documents whose
 * fields have the wrong type.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/json.h"
#include "host/engine_command.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

using testing::EngineRun;

EngineRun run(const std::string& name, const std::string& input) { return testing::runEngine(name, input); }

// Keys come out in iteration order and are compared with lists that are not alphabetical, so Json
// has to keep insertion order and an engine that writes its fields in another order fails.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
  return out;
}

TEST(AssessmentEngines, AnswerWithTheirRecordShapes) {
  EngineRun score = run("dossierScore", R"({"vault": {}})");
  ASSERT_EQ(score.code, 0) << score.err;
  EXPECT_EQ(keys(score.out), (std::vector<std::string>{"status", "score", "completenessScore", "defensibilityScore",
                                                       "explanation", "missing", "strengths", "alerts"}));
  // The blend for an empty vault: 0.55 × 5 + 0.45 × 20 = 11.75, rounded to 12.
  EXPECT_EQ(score.out["score"], 12);

  EngineRun assessment = run("assessDossier", R"({"documents": []})");
  ASSERT_EQ(assessment.code, 0);
  EXPECT_EQ(keys(assessment.out),
            (std::vector<std::string>{"completenessScore", "defensibilityScore", "commissionScore", "status",
                                      "explanation", "strengths", "missing", "alerts"}));

  EngineRun packs = run("packsForDossier", R"({"documents": [{"name": "Refus MDPH recours.pdf"}]})");
  ASSERT_EQ(packs.code, 0);
  EXPECT_EQ(keys(packs.out), (std::vector<std::string>{"strengths", "missing", "alerts", "relevantPacks"}));
  EXPECT_FALSE(packs.out["relevantPacks"].empty());

  // The score is computed from the vault when not given, and taken as given otherwise.
  EXPECT_EQ(run("scoreExplanationLines", R"({"vault": {}})").out[0],
            "Prêt au dépôt = 55 % dossier complet (5/100) + 45 % solidité (20/100) = 12/100.");
  EXPECT_EQ(run("scoreExplanationLines", R"({"vault": {}, "score": {"completenessScore": 95, "defensibilityScore": 53}})")
                .out[0],
            "Prêt au dépôt = 55 % dossier complet (95/100) + 45 % solidité (53/100) = 76/100.");

  // The status in the input decides here. Without it the score comes from the empty vault, which
  // is red, and the same engine answers fragile below.
  EngineRun share = run("shareReadiness", R"({"vault": {}, "score": {"status": "green"}})");
  ASSERT_EQ(share.code, 0);
  EXPECT_EQ(keys(share.out), (std::vector<std::string>{"level", "label", "detail", "documentsToReview",
                                                       "contradictions", "readingRisk"}));
  EXPECT_EQ(share.out["level"], "complete");
  EXPECT_EQ(run("shareReadiness", R"({"vault": {}})").out["level"], "fragile");
  // With no import report in the vault the key is left out, not written as null.
  EXPECT_FALSE(share.out["readingRisk"].contains("lastImport"));

  EngineRun groups = run("versionGroups", R"({"vault": {"documents": [
      {"name": "a.pdf", "type": "Certificat", "addedAt": "2026-01-01T00:00:00.000Z"},
      {"name": "b.pdf", "type": "Certificat médical", "addedAt": "2026-02-01T00:00:00.000Z"}]}})");
  ASSERT_EQ(groups.code, 0);
  // The two types differ in wording but both name a certificate, so they share one group.
  ASSERT_EQ(groups.out.size(), 1u);
  EXPECT_EQ(keys(groups.out[0]), (std::vector<std::string>{"label", "docs", "versionChanges"}));
  EXPECT_EQ(keys(groups.out[0]["docs"][0]), (std::vector<std::string>{"doc", "date", "upperLimb"}));

  EngineRun map = run("dossierMap", R"({"vault": {"role": "pro"}})");
  EXPECT_EQ(map.out["root"], "Dossier patient");
  // These four are held only to success and an array answer, which may be empty.
  for (const char* name : {"dossierChecks", "walkingPerimeterChecks", "packActionCards", "nextActions"}) {
    EngineRun r = run(name, R"({"vault": {}})");
    EXPECT_EQ(r.code, 0) << name;
    EXPECT_TRUE(r.out.is_array()) << name;
  }
  EXPECT_EQ(run("readingRisk", R"({"vault": {}})").out["level"], "ok");
}

TEST(AssessmentEngines, RefuseBadArguments) {
  // A missing, null, array or string vault, an object in place of the document list and a number
  // as score must end in code 2 with a message, not in a default answer.
  for (auto [name, input] : std::vector<std::pair<std::string, std::string>>{
           {"dossierScore", "{}"},
           {"dossierScore", R"({"vault": []})"},
           {"dossierScore", R"({"vault": "x"})"},
           {"assessDossier", R"({"documents": {}})"},
           {"packsForDossier", "{}"},
           {"nextActions", R"({"vault": {}, "score": 3})"},
           {"shareReadiness", R"({"vault": null})"},
       }) {
    EngineRun r = run(name, input);
    EXPECT_EQ(r.code, 2) << name << " " << input;
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(AssessmentEngines, ToleratesOddDocuments) {
  // Bad entries inside a well-formed vault are no refusal: null or 3 instead of a document, a
  // numeric name, a text in place of the intent list. Only the exit code is checked, not the
  // actions returned.
  EngineRun r = run("nextActions", R"({"vault": {"documents": [null, 3, {"name": 4, "intents": "X", "ocrText": null},
      {"name": "x", "notes": [1, "note"], "ocrStatus": "unsupported", "needsReview": true}]}})");
  EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace ombrivel
