/*
 * Pins the guidance rule index, the matching of a text against it, and the points a whole dossier
 * earns from the matches. The shape of the index is checked first, because the later expectations
 * spell out rule ids and pack numbers taken from it. Short texts then go through
 * matchGuidanceRules, and the records that come back are compared by id, by field and by JSON key
 * order. guidanceBonus receives small documents built by a local helper, and its bonuses, penalty,
 * strengths, missing points and alerts are held to literal values, so a change to rule data or to
 * weights shows up here.
 */
#include "analysis/guidance_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace ombrivel {
namespace {

// Keeps the order and any repeats of the matches, so comparing the result with a literal list
// checks selection, order and the absence of duplicates at once.
std::vector<std::string> ruleIds(const std::vector<GuidanceRuleMatch>& matches) {
  std::vector<std::string> ids;
  for (const auto& m : matches) ids.push_back(m.ruleId);
  return ids;
}

TEST(GuidanceIndex, SeventeenRulesUnderFivePacks) {
  // A vector, not a set: the packs are expected as 30, 31, 10, 11, 85, which is not numeric order,
  // so sorting the index would fail the test.
  std::vector<int> packIds;
  std::set<std::string> ids;
  std::size_t rules = 0;
  for (const GuidancePack& pack : guidancePacks()) {
    packIds.push_back(pack.packId);
    for (const GuidanceRule& r : pack.rules) {
      ++rules;
      // insert().second is false for an id already seen. The set lives outside both loops, so ids
      // must be unique across packs, not just inside one.
      EXPECT_TRUE(ids.insert(r.id).second) << r.id;
      // A rule's own label closes its list of labels. back() needs a non-empty list, so a rule
      // must carry at least one label.
      EXPECT_EQ(r.labels.back(), r.label) << r.id;
      EXPECT_EQ(r.intents, std::vector<std::string>{r.id});
    }
  }
  EXPECT_EQ(packIds, (std::vector<int>{30, 31, 10, 11, 85}));
  EXPECT_EQ(rules, 17u);
}

// The cases cover a file name split by underscore and hyphen, capitals with an accent, and blank
// text, which yields no record whether it is empty or made of spaces.
TEST(MatchGuidanceRules, IndexOrderOneRecordPerRule) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"Courrier_CAF-CPAM.pdf", {"ORGANISM_IDENTIFICATION", "ADMIN_LETTER_UNDERSTANDING", "ORGANISM_CONFUSION_LETTER"}},
      {"Je suis perdu", {"ADMIN_METHOD_GLOBAL"}},  // two phrases, one record
      {"Projet de vie", {"LIFE_PROJECT_MDPH_DRAFT", "LIFE_PROJECT_MDPH_GUIDED_DRAFT"}},
      {"Évidemment", {"MDPH_CERTIFICATE_TOO_EMPTY"}},  // "vide" inside a longer word
      {"MÉTHODE", {"ADMIN_METHOD_GLOBAL"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ruleIds(matchGuidanceRules(c.text)), c.expected) << c.text;
}

TEST(MatchGuidanceRules, RecordCarriesRuleAndPackFields) {
  auto matches = matchGuidanceRules("le certificat est vide");
  // Asserted rather than expected, because matches[0] below would read past the end of an empty
  // vector.
  ASSERT_EQ(ruleIds(matches), std::vector<std::string>{"MDPH_CERTIFICATE_TOO_EMPTY"});
  const GuidanceRuleMatch& m = matches[0];
  EXPECT_EQ(m.packId, 11);
  EXPECT_EQ(m.packTitle, "Certificat médical MDPH");
  EXPECT_EQ(m.label, "Certificat médical MDPH trop vague");
  EXPECT_EQ(m.urgency, Urgency::attention);
  EXPECT_DOUBLE_EQ(m.confidenceBoost, 0.1);
  EXPECT_EQ(m.scoreHints.completeness, 3);
  EXPECT_EQ(m.scoreHints.defensibility, 4);
  // The notes are built from the rule: its label first, then one line for each guardrail behind a
  // fixed prefix, here 1 + 3 = 4 lines.
  EXPECT_EQ(m.notes, (std::vector<std::string>{"Certificat médical MDPH trop vague",
                                               "Garde-fou : Ne pas accuser le médecin",
                                               "Garde-fou : Ne pas affirmer que le dossier sera refusé",
                                               "Garde-fou : Ne pas modifier un certificat signé"}));
  // Stops the test before index 1 is read if the list is shorter than expected.
  ASSERT_EQ(m.suggestedActions.size(), 4u);
  EXPECT_EQ(m.suggestedActions[1], "Question à poser : Le certificat décrit-il les limitations fonctionnelles ?");
  Json j = toJson(m);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The keys are expected in the order they are written, which is not alphabetical, so Json has to
  // keep insertion order for this to hold.
  EXPECT_EQ(keys, (std::vector<std::string>{"packId", "packTitle", "ruleId", "label", "urgency", "intents", "notes",
                                             "suggestedActions", "guardrails", "confidenceBoost", "scoreHints"}));
}

// The defaults give a document without intents and with normal urgency, so that a test passing
// just two arguments depends on the name and the organisation.
DossierDocument document(const std::string& name, const std::string& organization,
                         std::vector<std::string> intents = {}, Urgency urgency = Urgency::normal) {
  DossierDocument d;
  d.name = name;
  d.organization = organization;
  d.intents = std::move(intents);
  d.urgency = urgency;
  return d;
}

TEST(GuidanceBonus, TwoCertificatesOfPackEleven) {
  GuidanceBonus b = guidanceBonus({document("certificat_mdph.pdf", "MDPH"),
                                   document("Certificat MDPH récent.pdf", "MDPH")});
  EXPECT_EQ(b.completenessBonus, 2);
  EXPECT_EQ(b.defensibilityBonus, 2);  // (4 + 4) / 4
  EXPECT_EQ(b.defensibilityPenalty, 0);
  // Both documents match, yet the strength is listed once: points add up per document, while
  // repeated lines are merged.
  EXPECT_EQ(b.strengths, std::vector<std::string>{"Préparation certificat médical repérée"});
  EXPECT_TRUE(b.missing.empty());
  ASSERT_EQ(b.alerts.size(), 3u);
  EXPECT_EQ(b.alerts[0].title, "Garde-fou métier");
  // An alert message joins a guardrail to a title with a dash; here the title is that of pack 11.
  EXPECT_EQ(b.alerts[1].message, "Ne pas diagnostiquer — Certificat médical MDPH");
  for (const DossierAlert& a : b.alerts) EXPECT_EQ(a.level, AlertLevel::warning);
}

TEST(GuidanceBonus, FlagsPenaltiesAndRounding) {
  // Unresolved organisation: penalty and point even without any rule.
  GuidanceBonus unresolved = guidanceBonus({document("scan.jpg", "À vérifier")});
  EXPECT_EQ(unresolved.defensibilityPenalty, 5);
  EXPECT_EQ(unresolved.missing, std::vector<std::string>{"Organisme exact à confirmer avant toute réponse"});
  // A longer organisation wording that ends in "à vérifier" costs the same 5 points as the bare "À
  // vérifier".
  EXPECT_EQ(guidanceBonus({document("x", "CPAM / assurance à vérifier")}).defensibilityPenalty, 5);

  // Intents read as words; an urgent document asks for the deadline.
  GuidanceBonus urgent = guidanceBonus({document("x", "CAF", {"APPEAL_DEADLINE"}, Urgency::urgent)});
  // The organisation is known here, so no organisation line comes ahead and the deadline is the
  // first missing point.
  EXPECT_EQ(urgent.missing.front(), "Date limite et conséquence du courrier à vérifier précisément");

  // Two pack-30 rules: (5 + 5) / 4 = 2.5 rounds up; proof adds 2 to completeness;
  // pack-30 alerts are informative.
  GuidanceBonus proof = guidanceBonus({document("preuve de depot.pdf", "CAF")});
  EXPECT_EQ(proof.defensibilityBonus, 3);
  // Proof accounts for 2 of these 4 points; the other 2 come from the matched rules.
  EXPECT_EQ(proof.completenessBonus, 4);
  EXPECT_EQ(proof.strengths, (std::vector<std::string>{"Méthode de classement / preuve repérée",
                                                       "Preuve d'envoi à rechercher ou à classer"}));
  EXPECT_EQ(proof.alerts.front().level, AlertLevel::info);

  // Vague certificate: its point to complete and a second penalty ("trop court" also
  // names the short life project).
  GuidanceBonus vague = guidanceBonus({document("certificat trop court", "À vérifier")});
  // 5 for the unresolved organisation plus 5 for the vague certificate. The life project line
  // below adds a missing point but no third penalty.
  EXPECT_EQ(vague.defensibilityPenalty, 10);
  EXPECT_EQ(vague.missing,
            (std::vector<std::string>{
                "Organisme exact à confirmer avant toute réponse",
                "Certificat médical possiblement trop vague : préparer une synthèse, sans modifier le document signé",
                "Projet de vie à enrichir avec des exemples concrets du quotidien"}));

  // Many documents: the bonus is capped at 14.
  std::vector<DossierDocument> many(20, document("preuve classement urgent", "CAF"));
  // Points add up over documents, as with the two certificates above, so twenty copies push the
  // quotient past the cap.
  EXPECT_EQ(guidanceBonus(many).defensibilityBonus, 14);
}

TEST(GuidanceBonus, EmptyDossier) {
  GuidanceBonus b = guidanceBonus({});
  // An empty dossier still writes all six keys, with zeros and empty arrays, so a reader of the
  // JSON need not test for their presence.
  EXPECT_EQ(toJson(b), Json::parse(R"({"completenessBonus":0,"defensibilityBonus":0,"defensibilityPenalty":0,
                                      "strengths":[],"missing":[],"alerts":[]})"));
}

}  // namespace
}  // namespace ombrivel
