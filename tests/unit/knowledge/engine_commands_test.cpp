/*
 * Runs engine commands by name on JSON text and checks the exit code, the JSON answer and the
 * error text. A lookup that finds nothing still ends with code 0, whereas a missing or wrongly
 * typed argument ends with code 2 and a message. The expected counts, scores and ids depend on the
 * pack data behind the commands, so a change to that data can change them.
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

TEST(KnowledgeEngines, AnswerWithTheirRecordShapes) {
  EngineRun list = run("listPackViews", "{}");
  ASSERT_EQ(list.code, 0);
  EXPECT_EQ(list.out.size(), 31u);

  // Pack 6 is not in the base, yet asking for it is no error: the code stays 0 and the answer is
  // null.
  EngineRun six = run("findPackView", R"({"pack": 6})");
  ASSERT_EQ(six.code, 0);
  EXPECT_TRUE(six.out.is_null());
  EngineRun seven = run("findPackView", R"({"pack": 7})");
  EXPECT_EQ(seven.out["type"], "invalidite_cpam");

  EngineRun search = run("searchPacks", R"({"query": "recours MDPH délai", "limit": 2})");
  ASSERT_EQ(search.code, 0);
  ASSERT_EQ(search.out.size(), 2u);
  EXPECT_EQ(search.out[0]["pack"], 5);
  EXPECT_EQ(search.out[0]["score"], 171);
  // The keys are gathered by iteration and compared as a list, so their order in the answer counts
  // as well as their names.
  std::vector<std::string> keys;
  for (auto it = search.out[0].begin(); it != search.out[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"pack", "title", "matchedTerms", "missingDocuments", "cautions", "score"}));
  EXPECT_EQ(run("searchPacks", R"({"query": "MDPH"})").out.size(), 5u);

  EngineRun scenarios = run("matchScenarios", R"({"query": "Recours MDPH délai"})");
  EXPECT_EQ(scenarios.out, Json::parse(R"([{"id":"mdph_recourse_deadline","matchedGroupCount":3}])"));
}

TEST(KnowledgeEngines, RefuseBadArguments) {
  for (auto [name, input] : std::vector<std::pair<std::string, std::string>>{
           {"findPackView", "{}"},
           {"findPackView", R"({"pack": "5"})"},
           {"searchPacks", R"({"query": 5})"},
           {"searchPacks", R"({"query": "x", "limit": "8"})"},
           {"matchScenarios", "{}"},
       }) {
    EngineRun r = run(name, input);
    EXPECT_EQ(r.code, 2) << name << " " << input;
    EXPECT_FALSE(r.err.empty());
  }
  // 5.5 is a number but names no pack: the answer must be null, not pack 5 reached by truncation.
  EXPECT_TRUE(run("findPackView", R"({"pack": 5.5})").out.is_null());
}

}  // namespace
}  // namespace ombrivel
