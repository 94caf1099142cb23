#include <gtest/gtest.h>

#include <set>

#include "knowledge/quick_queries.h"
#include "knowledge/search.h"

namespace ombrivel {
namespace {

const QuickQueryEntry& entry(const std::string& id) {
  const auto& d = quickQueryDocument();
  for (const auto* list : {&d.quickQueries, &d.situationModes})
    for (const auto& e : *list)
      if (e.id == id) return e;
  throw std::runtime_error("no entry " + id);
}

bool lists(const std::string& query, int pack, int limit) {
  for (const auto& r : searchPacks(query, limit))
    if (r.pack == pack) return true;
  return false;
}

TEST(QuickQueryDocument, HoldsTheTwoRowsOfDistinctEntries) {
  const auto& d = quickQueryDocument();
  EXPECT_EQ(d.schema, "ombrivel.rights-quick-queries.v1");
  EXPECT_EQ(d.quickQueries.size(), 10u);
  EXPECT_EQ(d.situationModes.size(), 7u);
  std::set<std::string> queries;
  for (const auto* list : {&d.quickQueries, &d.situationModes})
    for (const auto& e : *list) {
      queries.insert(e.query);
      EXPECT_FALSE(e.label.empty() || e.explanation.empty() || e.expectedPacks.empty()) << e.id;
      EXPECT_TRUE(forbiddenPhrasesIn(e.explanation).empty()) << e.id;
    }
  EXPECT_EQ(queries.size(), 17u);
  EXPECT_TRUE(forbiddenPhrasesIn(d.warning).empty());

  auto chips = rightsChips();
  ASSERT_EQ(chips.size(), 17u);
  EXPECT_EQ(chips[0].label, "MDPH refus AAH");
  EXPECT_FALSE(chips[9].situation);
  EXPECT_TRUE(chips[10].situation);
  EXPECT_EQ(chips[10].label, "Je prépare un dossier MDPH");
}

TEST(ExplanationBox, ShownOnlyForTheExactTrimmedQuery) {
  const std::string refus = entry("mdph_refus_aah").query;
  const std::string arret = entry("long_sick_leave").query;
  struct Case {
    std::string typed;
    const char* label;  // nullptr: no box
  } cases[] = {
      {refus, "MDPH refus AAH"},
      {refus + " ", "MDPH refus AAH"},
      {"\t" + refus + "\n", "MDPH refus AAH"},
      {refus.substr(0, refus.size() - 1), nullptr},  // one character less
      {refus + "s", nullptr},
      {arret, "Je suis en arrêt long"},  // typed by hand, same as the chip
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const auto& c : cases) {
    auto box = explanationForQuery(c.typed);
    if (!c.label) {
      EXPECT_FALSE(box) << c.typed;
      continue;
    }
    ASSERT_TRUE(box) << c.typed;
    EXPECT_EQ(box->label, c.label);
    EXPECT_EQ(box->warning, quickQueryDocument().warning);
  }
  EXPECT_EQ(explanationForQuery(refus)->explanation,
            "Permet de relire prudemment un refus AAH : taux, RSDAE, motifs de la notification, ressources et pièces "
            "médicales à renforcer.");
}

// The gates win over an entry's expected packs: the chips below name a gated pack
// whose public their query never mentions.
TEST(ChipSearch, GatesOverrideExpectedPacks) {
  struct Case {
    const char* id;
    int pack;
    bool listed;
  } cases[] = {
      {"long_sick_leave", 34, false},
      {"aidant_familial", 15, false},
      {"logement_adapte", 15, false},
      {"retraite_inaptitude", 34, true},
      {"mdph_refus_aah", 15, true},  // «incapacite» contains «apa»: the gate opens
  };
  for (const auto& c : cases) EXPECT_EQ(lists(entry(c.id).query, c.pack, 40), c.listed) << c.id;
}

// Each chip was written to bring its packs forward; with the texts of the base, every
// expected pack that its gate lets through must be among the chip's 8 results.
TEST(ChipSearch, ExpectedPacksAppearAmongTheEightResults) {
  const auto& d = quickQueryDocument();
  for (const auto* list : {&d.quickQueries, &d.situationModes})
    for (const auto& e : *list) {
      auto all = searchPacks(e.query, 40);
      auto eight = searchPacks(e.query, 8);
      for (int pack : e.expectedPacks) {
        bool passes = false, shown = false;
        for (const auto& r : all) passes |= r.pack == pack;
        for (const auto& r : eight) shown |= r.pack == pack;
        if (passes) EXPECT_TRUE(shown) << e.id << " pack " << pack;
      }
    }
}

}  // namespace
}  // namespace ombrivel
