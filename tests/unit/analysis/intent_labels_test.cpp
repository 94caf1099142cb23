// Every intent code the program attaches reads as French words on a person's screen.
#include "analysis/intent_labels.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "analysis/classifier.h"
#include "analysis/guidance_rules.h"
#include "demo/demo_scenarios.h"
#include "mobile/packet_document.h"

namespace ombrivel {
namespace {

// Looks for two or more capitals touching an underscore, on either side: "MDPH_CASE" matches,
// while a plain acronym such as "MDPH" in a label does not.
const std::regex kCodeLike("[A-Z]{2,}_|_[A-Z]{2,}");

TEST(IntentLabels, EveryCodeTheProgramAttachesHasWords) {
  // These codes are written out by hand and the loops below add those held in tables. A code
  // attached elsewhere is covered once it is added here. The set checks a shared code one time.
  std::set<std::string> codes = {"DOCUMENT_TO_CLASSIFY",        "INVALIDITY_CPAM",          "INSURANCE_CLAIM",
                                 "MOBILE_DOCUMENT_TRANSFER",    "MOBILE_DICTATION_TO_DESKTOP",
                                 "MOBILE_FUNCTIONAL_REALITY",   "MOBILE_VOICE_DOSSIER_FIELDS",
                                 "MOBILE_COHERENCE_ALERTS",     "MEDICAL_REPORT",           "APPEAL_DEADLINE"};
  for (const ClassifierRule& rule : classifierRules()) codes.insert(rule.intents.begin(), rule.intents.end());
  for (const GuidancePack& pack : guidancePacks())
    for (const GuidanceRule& rule : pack.rules) codes.insert(rule.intents.begin(), rule.intents.end());
  for (const DemoScenario& scenario : demoScenarios())
    for (const DossierDocument& d : scenario.documents) codes.insert(d.intents.begin(), d.intents.end());
  for (const std::string& code : codes) {
    const std::string label = intentLabel(code);
    // This wording is the fallback for a code without a label, so meeting it means the code has no
    // entry.
    EXPECT_NE(label, "Situation à préciser") << code;
    EXPECT_FALSE(std::regex_search(label, kCodeLike)) << code << " -> " << label;
  }
}

TEST(IntentLabels, PacksTagsAndUnknownCodes) {
  struct Case {
    std::string code, label;
  };
  // A bare prefix falls back like an unknown code. 99999999999 is above 2147483647, the largest
  // 32-bit int, so the number must be parsed without overflowing.
  const std::vector<Case> cases = {
      {"MDPH_CASE", "Dossier MDPH"},
      {"LIFE_PROJECT_EMPTY_OR_TOO_SHORT", "Projet de vie vide ou trop court"},  // a guidance rule
      {tagIntent("douleur dos"), "Étiquette du téléphone : douleur dos"},
      {"TAG_", "Situation à préciser"},
      {"PACK_", "Situation à préciser"},
      {"PACK_99999999999", "Situation à préciser"},  // not a number we could look up
      {"PACK_4000", "Pack 4000"},                     // no such pack: its number still reads
      {"SOME_FUTURE_CODE", "Situation à préciser"},
      {"", "Situation à préciser"},
  };
  for (const Case& c : cases) EXPECT_EQ(intentLabel(c.code), c.label) << c.code;
  // rfind with position 0 can match only at the start, which makes it a prefix test; the pack's
  // title after the colon stays free to change.
  EXPECT_EQ(intentLabel("PACK_5").rfind("Pack 5 : ", 0), 0u) << intentLabel("PACK_5");
  // Duplicates are dropped by label, not by code: "PACK_" and "X_Y" differ but share the fallback,
  // so four codes give two labels, in order of first appearance.
  EXPECT_EQ(intentLabels({"MDPH_CASE", "PACK_", "MDPH_CASE", "X_Y"}),
            (std::vector<std::string>{"Dossier MDPH", "Situation à préciser"}));
}

}  // namespace
}  // namespace ombrivel
