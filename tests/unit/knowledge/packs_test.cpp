/*
 * Guards the embedded pack base and the code that reads it. Some tests go through the typed packs
 * and views, others walk the raw JSON document, so that a field the reader would tolerate as
 * missing is still noticed. The expected counts, ranges and numbers describe the current data and
 * must be updated along with it. The last tests cover damaged input, the JSON form of a view, and
 * the mapping from risk to urgency and alert level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/embedded.h"
#include "knowledge/packs.h"
#include "knowledge/quick_queries.h"

namespace ombrivel {
namespace {

// The document is parsed once and shared by the tests that read it raw. Missing data becomes an
// empty object and malformed JSON a discarded value instead of an exception, so the size checks
// are what report a broken base.
const Json& packDocument() {
  static const Json doc = Json::parse(readEmbeddedData("/packs/packs.json").value_or("{}"), nullptr, false);
  return doc;
}

TEST(PackBase, ListsThirtyOnePacksInBaseOrder) {
  const auto& views = listPackViews();
  ASSERT_EQ(views.size(), 31u);
  // Pack numbers have gaps, so a number is not a position: pack 7 sits at index 5. Code that needs
  // a given pack has to look it up by number.
  const int firstEight[] = {1, 2, 3, 4, 5, 7, 8, 10};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(views[i].pack, firstEight[i]);
  // Strictly ascending numbers also rule out two packs with the same number.
  for (std::size_t i = 1; i < views.size(); ++i) EXPECT_LT(views[i - 1].pack, views[i].pack);
  EXPECT_EQ(views.back().pack, 85);
}

TEST(PackBase, LookupSkipsPacksOutsideTheBase) {
  // A number without a pack, zero and negatives included, gives a null pointer, so callers must
  // test the result before using it.
  EXPECT_FALSE(findPackView(6));
  EXPECT_FALSE(findPackView(44));
  EXPECT_FALSE(findPackView(0));
  EXPECT_FALSE(findPackView(-5));
  ASSERT_TRUE(findPackView(31));
  ASSERT_TRUE(findPackView(14));

  // Pack 14 recommends 7, 44, 45 and 46: only 7 resolves.
  std::vector<int> resolved;
  const PackView* p14 = findPackView(14);
  for (int n : p14->recommendedNext)
    if (findPackView(n)) resolved.push_back(n);
  EXPECT_EQ(resolved, std::vector<int>{7});
}

TEST(PackBase, KeepsAccentVariantsAsSeparateOrganisations) {
  const PackView* p12 = findPackView(12);
  ASSERT_TRUE(p12);
  // "médecin" and "medecin" would be equal once folded, but both stay, in stored order: merging
  // them would change what the base says.
  EXPECT_EQ(p12->organisms, (std::vector<std::string>{"médecin", "CPAM", "MDPH", "médecine du travail", "medecin",
                                                       "medecine du travail"}));
}

TEST(PackBase, RiskAndLevelCounts) {
  std::map<std::string, int> risks, levels;
  // The risks add up to 31 (3 + 19 + 1 + 8) and so do the levels (26 + 5), so no pack lacks either
  // value.
  for (const auto& p : knowledgePacks()) {
    ++risks[toString(p.risk)];
    ++levels[p.level];
  }
  EXPECT_EQ(risks, (std::map<std::string, int>{{"critical", 3}, {"high", 19}, {"low", 1}, {"medium", 8}}));
  EXPECT_EQ(levels, (std::map<std::string, int>{{"A", 26}, {"B", 5}}));
}

// Every pack of the document carries every field, in document order, with list sizes
// inside the ranges below: a hand edit that drops or empties a field shows here.
TEST(PackBase, EveryPackHasEveryField) {
  // The keys are compared as a whole list, so an added, renamed or moved field fails just like a
  // dropped one. A new field has to be entered here at its place in the document.
  const std::vector<std::string> order = {
      "schema_version", "status",         "updated_at",    "pack",          "pack_id",
      "level",          "title",          "slug",          "metadata",      "public_target",
      "purpose",        "criteria",       "documents_required", "common_errors", "ai_advice",
      "checklist",      "guardrails",     "related_packs", "prerequisites", "recommended_next",
      "scoring_dimensions", "relation_map", "risk",        "guardrail"};
  // Smallest and largest size allowed for each list, both included. A pack edited beyond its range
  // needs the range widened here.
  const std::map<std::string, std::pair<std::size_t, std::size_t>> sizes = {
      {"public_target", {3, 6}},   {"criteria", {5, 13}},        {"documents_required", {5, 13}},
      {"common_errors", {4, 11}},  {"ai_advice", {3, 10}},       {"checklist", {4, 12}},
      {"guardrails", {4, 10}},     {"related_packs", {3, 9}},    {"prerequisites", {3, 7}},
      {"recommended_next", {3, 6}}, {"scoring_dimensions", {4, 11}}, {"relation_map", {4, 11}}};
  const Json& packs = jsonList(packDocument(), "packs");
  ASSERT_EQ(packs.size(), 31u);
  for (const Json& p : packs) {
    // Reading the number with a default keeps the label usable when "pack" itself is missing.
    std::string id = "pack " + p.value("pack", Json()).dump();
    std::vector<std::string> keys;
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, order) << id;
    for (const auto& [field, range] : sizes) {
      std::size_t n = jsonList(p, field.c_str()).size();
      EXPECT_TRUE(n >= range.first && n <= range.second) << id << " " << field << " " << n;
    }
    EXPECT_EQ(p["pack_id"], p["pack"]) << id;
    EXPECT_FALSE(jsonText(p, "purpose").empty()) << id;
    const Json& meta = p["metadata"];
    for (const char* key : {"type_dossier", "category", "version", "ocr_hint"})
      EXPECT_FALSE(jsonText(meta, key).empty()) << id << " " << key;
    EXPECT_GE(jsonList(meta, "organismes").size(), 1u) << id;
    EXPECT_GE(jsonList(meta, "tags").size(), 4u) << id;
    std::size_t aiTags = jsonList(meta, "ai_tags").size();
    EXPECT_TRUE(aiTags >= 4 && aiTags <= 23) << id;
    EXPECT_TRUE(meta.contains("ocr") && meta["ocr"].is_object()) << id;
    for (const Json& r : jsonList(p, "relation_map")) {
      EXPECT_TRUE(r["target"].is_number_integer()) << id;
      EXPECT_FALSE(jsonText(r, "relation").empty()) << id;
      EXPECT_FALSE(jsonText(r, "reason").empty()) << id;
    }
  }
}

// The carried search digests must stay copies of their packs, or a later reader of
// the document would see two different bases.
TEST(PackBase, SearchIndexMirrorsThePacks) {
  const Json& packs = jsonList(packDocument(), "packs");
  const Json& index = jsonList(packDocument(), "search_index");
  // Entries are paired by position, so equal sizes must be certain before the loop indexes both
  // lists.
  ASSERT_EQ(index.size(), packs.size());
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const Json& p = packs[i];
    const Json& d = index[i];
    const Json& m = p["metadata"];
    std::string text = jsonText(p, "title") + " " + jsonText(p, "purpose");
    // Each item is preceded by one blank, so an empty list adds nothing, not even a double blank.
    auto add = [&text](const Json& list) {
      for (const Json& s : list) text += " " + s.get<std::string>();
    };
    // The order of these calls is the order of the digest text, and swapping two of them breaks
    // the comparison. After editing one of these lists in a pack, its digest has to be rebuilt in
    // the same order.
    add(p["public_target"]), add(m["organismes"]), add(m["tags"]), add(m["ai_tags"]), add(p["criteria"]);
    add(p["documents_required"]), add(p["common_errors"]), add(p["checklist"]);
    EXPECT_EQ(jsonText(d, "text"), text) << "pack " << p["pack"];
    EXPECT_EQ(d["pack"], p["pack"]);
    EXPECT_EQ(d["relation_map"], p["relation_map"]);
    EXPECT_EQ(d["type_dossier"], m["type_dossier"]);
  }
}

// No pack text may use a wording the product forbids (they all promise an outcome).
TEST(PackBase, NoPackTextUsesAForbiddenPhrase) {
  // With an empty phrase list the walk below would pass on anything, so the list is checked first.
  ASSERT_EQ(quickQueryDocument().forbiddenPhrases.size(), 5u);
  // A std::function is used because the walk calls itself. It goes down through arrays and objects
  // and checks string values only; object keys are not looked at.
  std::function<void(const Json&, const std::string&)> walk = [&](const Json& j, const std::string& where) {
    if (j.is_string()) {
      auto found = forbiddenPhrasesIn(j.get<std::string>());
      EXPECT_TRUE(found.empty()) << where << ": " << j.get<std::string>();
    } else if (j.is_structured()) {
      for (const auto& item : j) walk(item, where);
    }
  };
  for (const Json& p : jsonList(packDocument(), "packs")) walk(p, "pack " + p["pack"].dump());
  // The check itself must be able to fail.
  EXPECT_EQ(forbiddenPhrasesIn("Votre DROIT GARANTI, aide accordée automatiquement"),
            (std::vector<std::string>{"droit garanti", "aide accordee automatiquement"}));
}

// Values outside the base are tolerated by every consumer: they occur in the data.
TEST(PackBase, NamesFuturePacksOnlyThroughLinks) {
  std::set<int> base, named;
  for (const auto& p : knowledgePacks()) base.insert(p.pack);
  for (const auto& p : knowledgePacks()) {
    // Three kinds of links can name a pack: related packs, recommended next packs and relation
    // targets.
    named.insert(p.relatedPacks.begin(), p.relatedPacks.end());
    named.insert(p.recommendedNext.begin(), p.recommendedNext.end());
    for (const auto& r : p.relationMap) named.insert(r.target);
  }
  std::set<int> outside;
  for (int n : named)
    if (!base.count(n)) outside.insert(n);
  // Adding a pack under one of these numbers removes it from the set, and a link to a new unknown
  // number adds one, so the list has to follow the data. Some lie past the last pack, 85.
  EXPECT_EQ(outside, (std::set<int>{6, 29, 38, 44, 45, 46, 47, 50, 51, 60, 71, 73, 74, 77, 84, 86, 87}));
}

TEST(PackReader, ToleratesDamagedEntries) {
  // Damage costs only the smallest part it touches. Pack 3 survives with empty lists where a list
  // or its metadata has the wrong type, and keeps the one relation out of three whose target is a
  // whole number. Entries that are no object, have no number or have 2.5 as number are dropped,
  // which leaves packs 3 and 4.
  Json doc = Json::parse(R"({"packs": [
    {"pack": 3, "title": "Sans listes optionnelles", "metadata": "pas un objet", "criteria": "pas une liste",
     "relation_map": [{"target": "x", "relation": "r"}, {"target": 9, "relation": "ok", "reason": "r"}, 7]},
    "pas un pack", {"title": "sans numero"}, {"pack": 2.5}, {"pack": 4, "recommended_next": [1, "2", 3.5, 5]}
  ]})");
  auto packs = packsFromDocument(doc);
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].pack, 3);
  EXPECT_TRUE(packs[0].criteria.empty());
  EXPECT_TRUE(packs[0].prerequisites.empty());
  EXPECT_TRUE(packs[0].organismes.empty());
  ASSERT_EQ(packs[0].relationMap.size(), 1u);
  EXPECT_EQ(packs[0].relationMap[0].target, 9);
  // Of [1, "2", 3.5, 5] only the whole numbers remain, in their order; the text "2" is not
  // converted.
  EXPECT_EQ(packs[1].recommendedNext, (std::vector<int>{1, 5}));
  // A document that is no object gives an empty list instead of an error.
  EXPECT_TRUE(packsFromDocument(Json("texte")).empty());
}

TEST(PackView, ProjectsThePackFieldsInOrder) {
  const PackView* v = findPackView(7);
  ASSERT_TRUE(v);
  Json j = toJson(*v);
  // The order of the keys is part of what is checked. Some pack fields, such as the level and the
  // slug, do not appear in the view.
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"pack", "title", "category", "type", "organisms", "tags", "publicTarget",
                                            "purpose", "documentsRequired", "commonErrors", "checklist", "guardrails",
                                            "relatedPacks", "prerequisites", "recommendedNext", "scoringDimensions",
                                            "relationMap", "risk"}));
  EXPECT_EQ(j["type"], "invalidite_cpam");
  EXPECT_EQ(j["category"], "cpam");
  EXPECT_EQ(j["relationMap"][0], Json::parse(R"({"target":33,"relation":"organism_context",)"
                                             R"("reason":"Comparer invalidite CPAM avec les courriers CPAM et IJ."})"));
}

TEST(PackRisk, MapsToUrgencyAndAlertLevel) {
  struct Case {
    const char* risk;
    Urgency urgency;
    AlertLevel alert;
  } cases[] = {{"critical", Urgency::urgent, AlertLevel::danger},
               {"high", Urgency::attention, AlertLevel::warning},
               {"medium", Urgency::normal, AlertLevel::info},
               {"low", Urgency::normal, AlertLevel::info},
               {"", Urgency::normal, AlertLevel::info}};
  // The empty text is no known risk, so enumFromText falls back to none, which maps like low and
  // medium: an unreadable risk raises no alarm.
  for (const auto& c : cases) {
    EXPECT_EQ(packUrgency(enumFromText(c.risk, PackRisk::none)), c.urgency) << c.risk;
    EXPECT_EQ(packAlertLevel(enumFromText(c.risk, PackRisk::none)), c.alert) << c.risk;
  }
}

}  // namespace
}  // namespace ombrivel
