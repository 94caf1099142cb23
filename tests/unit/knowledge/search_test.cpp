#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/text/fold.h"
#include "core/text/folded_pieces.h"
#include "knowledge/search.h"

namespace ombrivel {
namespace {

std::optional<PackSearchResult> resultFor(const std::vector<PackSearchResult>& results, int pack) {
  for (const auto& r : results)
    if (r.pack == pack) return r;
  return std::nullopt;
}

bool lists(const std::vector<PackSearchResult>& results, int pack) { return resultFor(results, pack).has_value(); }

// Scores worked out by hand from packs 5 and 7 of the base: an edit of those packs'
// scored fields changes them.
TEST(SearchPacks, WorkedScores) {
  struct Case {
    const char* query;
    int pack;
    int score;
  } cases[] = {
      {"recours MDPH délai", 5, 171},      // 130 from fields + 41 from mdph_recourse_deadline
      {"refus AAH", 5, 61},                // 24 of them from aah_rsdae_refusal
      {"CMI", 5, 4},                       // «cmi/rqth» twice, contained word, no scenario
      {"invalidité catégorie 2", 7, 101},  // tag "catégorie 2" 12, "catégorie 1" 4
  };
  for (const auto& c : cases) {
    auto r = resultFor(searchPacks(c.query, 40), c.pack);
    ASSERT_TRUE(r) << c.query;
    EXPECT_EQ(r->score, c.score) << c.query;
  }
}

TEST(SearchPacks, ScenarioBoostAddsItsLabelAfterTheFieldTerms) {
  auto r = resultFor(searchPacks("recours MDPH délai", 40), 5);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->matchedTerms.front(), "Recours MDPH : delais, pieces et reponse prudente");
  EXPECT_EQ(r->matchedTerms.back(),
            "Recours MDPH : delai, notification et pieces nouvelles (recours MDPH, delais et pieces)");
  EXPECT_EQ(r->missingDocuments.size(), 11u);
  EXPECT_EQ(r->cautions.size(), 10u);
  EXPECT_EQ(r->cautions.front(), "Ne jamais promettre l obtention d un droit, d une aide ou d une decision favorable.");
}

TEST(ScoreFieldValue, ContainmentAndWordMatching) {
  struct Case {
    const char* query;  // already folded
    const char* value;  // raw
    int weight;
    int score;
  } cases[] = {
      {"invalidite categorie 2", "catégorie 2", 4, 12},  // contained phrase
      {"invalidite categorie 2", "catégorie 1", 4, 4},   // one word in common
      {"ij", "IJ", 4, 4},                                // 2 units: never contained, equal word
      {"delai", "delais, pieces", 2, 2},                 // «delais,» contains «delai»
      {"mdph,", "decision mdph", 3, 0},                  // the comma stays on the query word
      {"mdph", "decision mdph", 3, 3},
      {"a b", "a", 5, 0},                                // value under 2 units
      {"refus refus", "refus MDPH", 2, 4},               // a repeated query word counts twice
      {"auto ecole specialisee", "auto-école spécialisée", 4, 12},  // dashes fold to blanks
      {"cap", "Cap emploi", 4, 4},
      {"emploi", "", 4, 0},
      {"x y", "xy", 2, 0},                               // query words under 2 units are dropped
  };
  for (const auto& c : cases)
    EXPECT_EQ(scoreFieldValue(c.query, c.value, c.weight), c.score) << c.query << " / " << c.value;
}

TEST(SearchPacks, QueriesWithoutUsableWordsGiveNothing) {
  for (const char* q : {"", "   ", "a", "é", "-", "\t\n"}) EXPECT_TRUE(searchPacks(q, 8).empty()) << q;
}

TEST(SearchPacks, TwoLetterWordMatchesEqualValueWithoutScenario) {
  EXPECT_TRUE(matchScenarios("ij").empty());
  auto r = resultFor(searchPacks("ij", 40), 7);
  ASSERT_TRUE(r);
  EXPECT_NE(std::find(r->matchedTerms.begin(), r->matchedTerms.end(), "IJ"), r->matchedTerms.end());
}

TEST(SearchPacks, GatesKeepSeniorAndRetirementPacksOut) {
  struct Case {
    const char* query;
    int pack;
    bool listed;
  } cases[] = {
      {"aide domicile chutes aidant", 15, false},
      {"aide domicile chutes aidant APA", 15, true},
      {"chutes", 15, false},
      {"capacité chutes", 15, true},  // «capacite» contains «apa»
      {"perte d'autonomie chutes", 15, true},
      {"invalidite carriere", 34, false},
      {"invalidite carriere pension", 34, true},
      {"Médecine du travail carriere", 34, true},
  };
  for (const auto& c : cases) EXPECT_EQ(lists(searchPacks(c.query, 40), c.pack), c.listed) << c.query;
}

TEST(SearchPacks, OrderAndLimit) {
  auto results = searchPacks("MDPH", 40);
  ASSERT_GT(results.size(), 8u);
  for (std::size_t i = 1; i < results.size(); ++i) {
    const auto& a = results[i - 1];
    const auto& b = results[i];
    EXPECT_TRUE(a.score > b.score || (a.score == b.score && a.pack < b.pack)) << a.pack << " " << b.pack;
  }
  EXPECT_EQ(searchPacks("MDPH").size(), 5u);
  EXPECT_EQ(searchPacks("MDPH", 8).size(), 8u);
  EXPECT_TRUE(searchPacks("MDPH", 0).empty());
  EXPECT_TRUE(searchPacks("MDPH", -3).empty());
  EXPECT_TRUE(searchPacks("zzzz qqqq").empty());
}

KnowledgePack fixturePack(int number, const std::string& title) {
  KnowledgePack p;
  p.pack = number;
  p.title = title;
  p.tags = {"refus"};
  p.criteria = {"refus"};
  p.documentsRequired = {"piece"};
  p.guardrails = {"prudence"};
  return p;
}

TEST(PackSearchIndex, EqualScoresListTheLowerPackFirst) {
  // Base order deliberately not ascending: the tie-break is the number, not the position.
  PackSearchIndex index({fixturePack(9, "Neuf"), fixturePack(3, "Trois")}, {});
  auto results = index.search("refus", 5);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].pack, 3);
  EXPECT_EQ(results[1].pack, 9);
  EXPECT_EQ(results[0].score, results[1].score);
  EXPECT_EQ(index.search("refus", 1).size(), 1u);
}

TEST(PackSearchIndex, IdenticalTermsAreListedOnceButScoredEachTime) {
  SearchScenario s;
  s.id = "fixture";
  s.label = "Refus a relire";
  s.minGroups = 1;
  s.groups = {{"refus"}, {"absent du texte"}};
  s.packBoosts = {{3, 10, "pack trois"}, {3, 5, "encore trois"}};
  PackSearchIndex index({fixturePack(3, "Trois")}, {s});
  auto results = index.search("Refus", 5);
  ASSERT_EQ(results.size(), 1u);
  // tag 3×4 + criterion 3×2 + two boosts (10+1, 5+1)
  EXPECT_EQ(results[0].score, 12 + 6 + 11 + 6);
  EXPECT_EQ(results[0].matchedTerms,
            (std::vector<std::string>{"refus", "Refus a relire (pack trois)", "Refus a relire (encore trois)"}));
}

TEST(MatchScenarios, CountsGroupsByPhraseContainment) {
  struct Case {
    const char* query;
    std::vector<std::pair<std::string, int>> active;
  } cases[] = {
      {"MDPH refus AAH RSDAE taux incapacité recours notification",
       {{"aah_rsdae_refusal", 4}, {"mdph_recourse_deadline", 2}, {"missing_documents_global", 2}}},
      {"invalidité CPAM catégorie 1 catégorie 2 pension fin IJ médecin conseil",
       {{"cpam_invalidity_path", 3}, {"retirement_inaptitude_focus", 2}}},
      {"invalidite ij", {}},  // "ij" alone is under 3 units; one group is not enough
      {"invalidite fin ij", {{"cpam_invalidity_path", 2}}},
      {"recours MDPH délai", {{"mdph_recourse_deadline", 3}}},
      {"refus AAH", {{"aah_rsdae_refusal", 2}}},
      {"CMI", {}},
      {"cmi rqth aah refus", {{"mixed_mdph_decisions", 4}, {"aah_rsdae_refusal", 2}, {"cmi_stationnement_focus", 2}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, int>> got;
    for (const auto& m : matchScenarios(foldTextDashes(c.query))) got.emplace_back(m.scenario->id, m.matchedGroupCount);
    EXPECT_EQ(got, c.active) << c.query;
  }
}

TEST(MatchScenarios, TableIsComplete) {
  const auto& table = searchScenarios();
  ASSERT_EQ(table.size(), 13u);
  EXPECT_EQ(table.front().id, "mixed_mdph_decisions");
  EXPECT_EQ(table.front().minGroups, 3);
  EXPECT_EQ(table.front().packBoosts.size(), 8u);
  EXPECT_EQ(table.back().id, "prepare_mdph_focus");
  for (const auto& s : table) {
    EXPECT_FALSE(s.groups.empty()) << s.id;
    for (const auto& g : s.groups)
      for (const auto& t : g) EXPECT_EQ(t, foldTextDashes(t)) << s.id;
  }
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// The index reads a query as the counts of its words that are parts of value words,
// and long queries in one pass; every way must agree with scoreFieldValue on every pack.
TEST(PackSearchIndex, AgreesWithTheReferenceScoring) {
  std::string longQuery;
  for (int i = 0; i < 70; ++i) longQuery += i % 2 ? "refus " : "recours mdph delai ";
  // A dossier-length query (read in one pass for all phrases): pieces of many pack
  // values, so that many phrases occur whole, among words that match nothing.
  std::string dossierQuery;
  int n = 0;
  for (const KnowledgePack& p : knowledgePacks())
    for (const auto& [raw, weight] : scoredFieldValues(p))
      if (++n % 9 == 0) dossierQuery += raw + " — courrier reçu, pièces jointes, suite à donner. ";
  ASSERT_GT(dossierQuery.size(), 8000u);
  // The same with scenario terms, which a long query also finds in its one pass.
  const std::string scenarioQuery = dossierQuery + " MDPH refus AAH RSDAE taux incapacité recours notification";
  ASSERT_FALSE(matchScenarios(foldTextDashes(scenarioQuery)).empty());
  for (const std::string query : {std::string("recours MDPH délai"), std::string("aidant répit épuisement de"),
                                  std::string("ij cmi pch, logement-adapté"), longQuery, dossierQuery,
                                  scenarioQuery}) {
    const std::string folded = foldTextDashes(query);
    auto active = matchScenarios(folded);
    std::map<int, int> expected;
    for (const KnowledgePack& p : knowledgePacks()) {
      int score = 0;
      for (const auto& [raw, weight] : scoredFieldValues(p)) score += scoreFieldValue(folded, raw, weight);
      for (const auto& m : active)
        for (const auto& b : m.scenario->packBoosts)
          if (b.pack == p.pack) score += b.score + m.matchedGroupCount;
      if (score > 0) expected[p.pack] = score;
    }
    for (const auto& r : searchPacks(query, 40))
      EXPECT_EQ(r.score, expected[r.pack]) << query.substr(0, 80) << " pack " << r.pack;
    EXPECT_FALSE(searchPacks(query, 40).empty()) << query;
  }
}

// A dossier searched from its documents' digests finds what the search of its joined
// text finds: short and long dossiers, phrases and gate words across documents, empty
// documents.
TEST(PackSearchIndex, DigestsOfThePiecesSearchAsTheJoinedText) {
  std::vector<std::string> values;
  for (const KnowledgePack& p : knowledgePacks())
    for (const auto& [raw, weight] : scoredFieldValues(p)) values.push_back(foldTextDashes(raw));
  std::string longText;
  for (std::size_t i = 0; i < values.size(); i += 7) longText += values[i] + " suite a donner ";
  ASSERT_GT(longText.size(), 8000u);
  const std::vector<std::vector<std::string>> dossiers = {
      {},
      {"", ""},
      {"recours mdph delai", "", "aidant repit epuisement"},
      // The seniors gate opens on a phrase that only the join makes.
      {"aide a domicile pour une personne", "agee de 80 ans", "apl"},
      {"aide a domicile pour une personne agee de 80 ans"},
      // A phrase cut between two documents of a long dossier, and one cut mid-word (no phrase).
      {longText.substr(0, 4000), longText.substr(4000, 3000), longText.substr(7000)},
      {longText.substr(0, longText.size() / 2), "", longText.substr(longText.size() / 2)},
  };
  const PackSearchIndex& index = packSearchIndex();
  for (const auto& dossier : dossiers) {
    std::vector<std::shared_ptr<const std::string>> pieces;
    std::vector<std::shared_ptr<const PackSearchIndex::Digest>> digests;
    for (const std::string& piece : dossier) {
      pieces.push_back(std::make_shared<const std::string>(piece));
      digests.push_back(std::make_shared<const PackSearchIndex::Digest>(index.digest(piece)));
    }
    const std::string joined = joinFoldedPieces(pieces);
    const auto expected = index.searchFolded(joined, 40);
    const auto got = index.searchDigests(digests, 40);
    ASSERT_EQ(got.size(), expected.size()) << joined.substr(0, 80);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].pack, expected[i].pack) << joined.substr(0, 80);
      EXPECT_EQ(got[i].score, expected[i].score) << joined.substr(0, 80);
      EXPECT_EQ(got[i].matchedTerms, expected[i].matchedTerms) << joined.substr(0, 80);
    }
  }
  // The gate case above must really open only through the join.
  auto packs = [&](const std::vector<std::string>& texts) {
    std::vector<std::shared_ptr<const PackSearchIndex::Digest>> digests;
    for (const auto& t : texts) digests.push_back(std::make_shared<const PackSearchIndex::Digest>(index.digest(t)));
    std::vector<int> out;
    for (const auto& r : index.searchDigests(digests, 40)) out.push_back(r.pack);
    return out;
  };
  const auto joinedGate = packs({"aide a domicile pour une personne", "agee de 80 ans"});
  const auto apartGate = packs({"aide a domicile pour une personne", "apl", "agee de 80 ans"});
  EXPECT_NE(std::find(joinedGate.begin(), joinedGate.end(), 15), joinedGate.end());
  EXPECT_EQ(std::find(apartGate.begin(), apartGate.end(), 15), apartGate.end());
}

}  // namespace
}  // namespace ombrivel
