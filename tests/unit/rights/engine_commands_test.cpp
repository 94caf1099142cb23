/*
 * Calls the rights engines the way an outside caller would, by name, with JSON arguments and a
 * JSON result. Each call goes through run, so a wrong name, a changed field or a lost check shows
 * up here even if the C++ functions underneath still work. The first test hands the output of one
 * engine to the next and expects the same decisions by both routes. The others pin the appeal
 * dates against a fixed "now" and the refusal of malformed arguments.
 */
#include <gtest/gtest.h>

#include "core/engine_registry.h"
#include "rights_fixtures.h"

namespace ombrivel {
void registerRightsEngines(EngineRegistry& r);
namespace {

// The registry is rebuilt at each call, so no test depends on an earlier one. A missing engine
// throws a plain runtime_error, which EXPECT_THROW for EngineInputError does not accept: a
// misspelt name cannot pass for refused arguments.
Json run(const char* name, const Json& args) {
  EngineRegistry r;
  registerRightsEngines(r);
  const EngineFunction* fn = r.find(name);
  if (!fn) throw std::runtime_error(std::string("missing engine ") + name);
  return (*fn)(args);
}

TEST(RightsEngineCommands, RecordsInRecordsOut) {
  // CMI comes first in the text, yet PCH is expected first in the result: decisions do not follow
  // the order of the letter.
  Json docs = Json::array({toJson(testing::textDocument("CMI stationnement : accordée. PCH : rejet."))});
  Json analysis = run("analyzeDecisions", {{"documents", docs}});
  ASSERT_EQ(analysis["decisions"].size(), 2u);
  Json first = analysis["decisions"][0];
  EXPECT_EQ(first["aid"], "PCH");
  std::vector<std::string> keys;
  // The vector comparison is sensitive to order, so moving a field in the record fails here just
  // as removing one does.
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"aid", "label", "requested", "status", "officialReasonKnown",
                                            "explanation", "confidence", "evidence"}));

  std::string text = run("rightsDossierText", {{"documents", docs}}).get<std::string>();
  Json decisions = run("detectAidDecisions", {{"text", text}});
  EXPECT_EQ(decisions, analysis["decisions"]);
  // This text names no aid, so "PCH" can only come from the decisions passed in. The granted CMI
  // is among them too but is not listed.
  Json signals = run("readDecisionSignals", {{"text", "taux 80 % recours"}, {"decisions", decisions}});
  EXPECT_EQ(signals["incapacityRates"], Json::array({80}));
  EXPECT_EQ(signals["missingOfficialReasons"], Json::array({"PCH"}));
  EXPECT_EQ(run("detectLimitations", {{"text", "marche 150 m"}}).size(), 2u);
  EXPECT_EQ(run("detectMedicalEvidence", {{"text", "emg"}}), Json::array({"EMG mentionné"}));

  Json pre = run("preEvaluateRights",
                 {{"vault", Json::object()}, {"dossierScore", {{"missing", Json::array({"a", "b", "c"})}}}});
  ASSERT_EQ(pre.size(), 2u);
  EXPECT_EQ(pre[0]["label"], "Dossier incomplet à consolider");
  // Without a score, the vault's own assessment gives the points to treat: an empty
  // dossier has enough of them to be "incomplet".
  Json own = run("preEvaluateRights", {{"vault", Json::object()}});
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own[0]["label"], "Dossier incomplet à consolider");
}

TEST(RightsEngineCommands, AppealDeadlineTakesTheDayOfReceiptAndNow) {
  const std::string text = "Décision notifiée le 12/06/2026. Vous pouvez contester cette décision dans un délai de "
                           "deux mois.";
  Json fromLetter = run("appealDeadline", {{"text", text}, {"now", "2026-08-01T08:00:00.000Z"}});
  // Two months from 12 June give 12 August, 11 days after 1 August. Comparing the dump also fixes
  // the key order and requires extendedFrom to be present as null.
  EXPECT_EQ(fromLetter.dump(),
            R"({"notificationDate":"2026-06-12","dateSource":"notification","delay":{"count":2,"unit":"months"},)"
            R"("deadline":"2026-08-12","extendedFrom":null,"daysLeft":11})");
  // The day of receipt wins over the date in the letter. 15 June plus two months is 15 August
  // 2026, a Saturday, so the deadline moves to Monday 17 August, 16 days from "now".
  Json received = run("appealDeadline", {{"text", text}, {"receivedOn", "2026-06-15"}, {"now", "2026-08-01T08:00:00Z"}});
  EXPECT_EQ(received["dateSource"], "received");
  EXPECT_EQ(received["deadline"], "2026-08-17");
  EXPECT_EQ(received["extendedFrom"], "2026-08-15");
  EXPECT_EQ(received["daysLeft"], 16);
  // null is "not given", like an absent member.
  EXPECT_EQ(run("appealDeadline", {{"text", text}, {"receivedOn", nullptr}, {"now", "2026-08-01T08:00:00Z"}}),
            fromLetter);
}

TEST(RightsEngineCommands, BadArgumentsAreRefused) {
  struct Case {
    const char* name;
    Json args;
  } cases[] = {
      {"analyzeDecisions", Json::object()},
      {"analyzeDecisions", {{"documents", "texte"}}},
      {"detectAidDecisions", {{"text", 12}}},
      {"readDecisionSignals", {{"text", "x"}, {"decisions", Json::object()}}},
      {"preEvaluateRights", {{"vault", Json::array()}, {"dossierScore", Json::object()}}},
      {"preEvaluateRights", {{"vault", Json::object()}, {"dossierScore", "score"}}},
      {"appealDeadline", Json::object()},
      {"appealDeadline", {{"text", Json::array()}}},
      {"appealDeadline", {{"text", "x"}, {"receivedOn", "20/06/2026"}}},
      {"appealDeadline", {{"text", "x"}, {"receivedOn", "2026-02-30"}}},
      {"appealDeadline", {{"text", "x"}, {"receivedOn", 20260620}}},
      {"appealDeadline", {{"text", "x"}, {"now", "hier"}}},
  };
  for (const auto& c : cases) EXPECT_THROW(run(c.name, c.args), EngineInputError) << c.name << " " << c.args.dump();
  // Odd but well-formed records are read tolerantly.
  EXPECT_NO_THROW(run("analyzeDecisions", {{"documents", Json::array({1, "x", Json::object()})}}));
}

}  // namespace
}  // namespace ombrivel
