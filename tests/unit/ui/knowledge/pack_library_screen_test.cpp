// The rights screen as drawn from AppState: which packs are listed, which one is in
// detail and why, the explanation box of the ready-made queries, the empty texts of a
// pack's blocks, and the escaping of every pack and user text.
#include <gtest/gtest.h>

#include "core/text/text_util.h"
#include "knowledge/pack_display.h"
#include "knowledge/quick_queries.h"
#include "ui/knowledge/pack_library_screen.h"
#include "support/screens_fixture.h"

namespace ombrivel {
namespace {

using screens_testing::contains;
using screens_testing::count;

// The expected phrase is asked of packRelationLabel itself, with the kind that hostilePacks uses,
// so the test holds if the wording changes.
std::string unknownRelation() { return packRelationLabel("rel<ation>"); }

std::string draw(const AppState& s) { return drawRightsScreen(View{s, false}).str(); }
std::string draw(const AppState& s, const PackLibrary& lib) { return drawRightsScreen(View{s, false}, lib).str(); }

AppState withQuery(const std::string& query, std::optional<int> selected = std::nullopt) {
  AppState s;
  s.activeSection = "rights";
  s.rightsQuery = query;
  s.selectedPack = selected;
  return s;
}

// Pack texts are drawn in their display form, from the stored one.
std::string shown(const std::string& stored) { return escapeMarkup(packDisplayText(stored)); }
std::string detailTitle(const std::string& title) { return "id=\"pack-title\">" + shown(title) + "</h2>"; }
// The closing quote is part of the searched text: without it pack 1 would also be found in the
// button of pack 17.
std::string resultButton(int pack) { return "data-action=\"selectRightsPack\" data-arg-pack=\"" + std::to_string(pack) + "\""; }
// Class, mark and action are searched as one run of text, which ties the active mark to this
// pack's button. It relies on the attributes being drawn in this order.
std::string activeResult(int pack) {
  return "class=\"result active\" aria-current=\"true\" " + resultButton(pack);
}

TEST(RightsScreen, WithoutQueryListsTheFirstEightPacksAndDetailsTheFirst) {
  const auto& views = listPackViews();
  ASSERT_GT(views.size(), 8u);
  std::string html = draw(withQuery(""));
  // All packs are checked, not just the first eight: indexes 0 to 7 must have a button and the
  // rest must have none.
  for (std::size_t i = 0; i < views.size(); ++i)
    EXPECT_EQ(contains(html, resultButton(views[i].pack)), i < 8) << "pack " << views[i].pack;
  EXPECT_TRUE(contains(html, detailTitle(views[0].title)));
  EXPECT_TRUE(contains(html, activeResult(views[0].pack)));
  EXPECT_EQ(count(html, "class=\"result active\""), 1u);
  EXPECT_FALSE(contains(html, "Pourquoi ce pack ressort"));
  EXPECT_FALSE(contains(html, "result-terms"));
  EXPECT_FALSE(contains(html, "explanation-box"));
}

TEST(RightsScreen, QueryListsResultsInOrderWithTheirTermsAndWhyBox) {
  // The search is asked directly, with a limit of 8, to give the list the screen must show. The
  // query drawn below has extra spaces around it, which must not change the results.
  auto results = searchPacks("AAH refusée", 8);
  ASSERT_GE(results.size(), 2u);
  ASSERT_GE(results[0].matchedTerms.size(), 6u) << "the why box must cut the terms at 5";
  std::string html = draw(withQuery("  AAH refusée "));

  std::size_t last = 0;
  for (const auto& r : results) {
    std::size_t at = html.find(resultButton(r.pack));
    ASSERT_NE(at, std::string::npos) << r.pack;
    EXPECT_GT(at, last) << "results keep the search order";
    last = at;
  }
  const auto& top = results[0];
  EXPECT_TRUE(contains(html, detailTitle(top.title)));
  EXPECT_TRUE(contains(html, activeResult(top.pack)));
  EXPECT_TRUE(contains(html, "<span class=\"result-terms\">" + shown(top.matchedTerms[0]) + " · " +
                                  shown(top.matchedTerms[1]) + "</span>"));
  std::size_t why = html.find("Pourquoi ce pack ressort");
  ASSERT_NE(why, std::string::npos);
  // Cut at the first closing div after the heading, so that a term shown elsewhere on the page
  // does not count. With six terms or more, indexes 0 to 4 must be in the box and index 5 must
  // not.
  std::string box = html.substr(why, html.find("</div>", why) - why);
  for (std::size_t i = 0; i < top.matchedTerms.size(); ++i)
    EXPECT_EQ(contains(box, "<li>" + shown(top.matchedTerms[i]) + "</li>"), i < 5) << top.matchedTerms[i];
}

TEST(RightsScreen, SelectedPackIsDetailedAndMarkedWhileTheQueryStays) {
  auto results = searchPacks("AAH refusée", 8);
  ASSERT_GE(results.size(), 2u);
  const auto& second = results[1];
  // The choice moves the detail and the active mark to the second result; as it came out of the
  // search, it keeps its why box.
  std::string html = draw(withQuery("AAH refusée", second.pack));
  EXPECT_TRUE(contains(html, detailTitle(second.title)));
  EXPECT_TRUE(contains(html, activeResult(second.pack)));
  EXPECT_EQ(count(html, "class=\"result active\""), 1u);
  EXPECT_TRUE(contains(html, "Pourquoi ce pack ressort"));

  // A selected pack that the search did not bring out is still shown, without a why box.
  html = draw(withQuery("AAH refusée", 30));
  // Pack 30 must exist in the base and stay out of the results of this query, or this case would
  // no longer test what it says.
  EXPECT_TRUE(contains(html, detailTitle(findPackView(30)->title)));
  EXPECT_FALSE(contains(html, "Pourquoi ce pack ressort"));
}

TEST(RightsScreen, FallsBackToTheFirstPacksWhenNothingMatchesOrTheSelectionIsUnknown) {
  const auto& views = listPackViews();
  // Two queries that bring out nothing, then two selected numbers without a pack, 6 and 999. All
  // end in the same list as no query at all: the first eight packs, with the first in detail.
  for (auto [query, selected] : {std::pair<const char*, std::optional<int>>{"zzzz qqqq", std::nullopt},
                                 {"x", std::nullopt},
                                 {"", 6},
                                 {"", 999}}) {
    SCOPED_TRACE(std::string(query) + " / " + (selected ? std::to_string(*selected) : "none"));
    std::string html = draw(withQuery(query, selected));
    EXPECT_TRUE(contains(html, resultButton(views[7].pack)));
    EXPECT_FALSE(contains(html, resultButton(views[8].pack)));
    EXPECT_TRUE(contains(html, detailTitle(views[0].title)));
    EXPECT_FALSE(contains(html, "result-terms"));
  }
}

TEST(RightsScreen, ExplanationBoxFollowsTheExactTrimmedQuery) {
  const QuickQueryDocument& doc = quickQueryDocument();
  const QuickQueryEntry& quick = doc.quickQueries.at(0);
  const QuickQueryEntry& situation = doc.situationModes.at(1);
  // A null entry means no box. A space or tab around the query is ignored, but one character less
  // or an added s makes another query: the match is on the whole text.
  struct Case {
    std::string query;
    const QuickQueryEntry* shown;
  } cases[] = {
      {quick.query, &quick},
      {quick.query + " ", &quick},
      {"\t" + situation.query, &situation},
      {quick.query.substr(0, quick.query.size() - 1), nullptr},
      {quick.query + "s", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::string html = draw(withQuery(c.query));
    std::size_t box = html.find("explanation-box");
    EXPECT_EQ(box != std::string::npos, c.shown != nullptr);
    if (!c.shown) continue;
    EXPECT_TRUE(contains(html, "<h3>" + escapeMarkup(c.shown->label) + "</h3>"));
    EXPECT_TRUE(contains(html, "<p>" + escapeMarkup(c.shown->explanation) + "</p>"));
    EXPECT_TRUE(contains(html, "<p class=\"note\">" + escapeMarkup(doc.warning) + "</p>"));
    // Between the introduction and the search field.
    EXPECT_LT(html.find("sans garantir une aide ou une décision."), box);
    EXPECT_LT(box, html.find("id=\"rights-search\""));
  }
}

TEST(RightsScreen, ChipsCarryTheirQueryInTwoLabelledGroups) {
  std::string html = draw(withQuery(""));
  std::size_t quickGroup = html.find("aria-label=\"Recherches rapides\"");
  std::size_t situationGroup = html.find("aria-label=\"Recherche par situation\"");
  ASSERT_NE(quickGroup, std::string::npos);
  ASSERT_NE(situationGroup, std::string::npos);
  // For a missing heading find gives npos, the largest value, so these comparisons fail on absence
  // as well as on wrong order.
  EXPECT_LT(html.find("Recherches fréquentes"), quickGroup);
  EXPECT_LT(quickGroup, html.find("Par situation"));
  EXPECT_LT(html.find("Par situation"), situationGroup);
  for (const RightsChip& chip : rightsChips()) {
    std::size_t at = html.find("data-rights-query=\"" + escapeMarkup(chip.query) + "\"");
    ASSERT_NE(at, std::string::npos) << chip.label;
    // The situation group is drawn last, so a chip placed after that group's label belongs to it
    // and one placed before does not; the chip's own flag must agree.
    EXPECT_EQ(at > situationGroup, chip.situation) << chip.label;
  }
  EXPECT_EQ(count(html, "class=\"chip situation-chip\""), quickQueryDocument().situationModes.size());
}

TEST(RightsScreen, SearchFieldHoldsTheUntrimmedQueryAndAsksForEveryKeystroke) {
  // One trailing space, as while typing between two words: trimming it in the field would take it
  // away under the person's hands.
  std::string html = draw(withQuery("pch "));
  EXPECT_TRUE(contains(html, "id=\"rights-search\" type=\"search\""));
  EXPECT_TRUE(contains(html, "value=\"pch \""));
  EXPECT_TRUE(contains(html, "placeholder=\"AAH refusée, PCH véhicule, CMI stationnement...\""));
  EXPECT_TRUE(contains(html, "data-field=\"rightsQuery\" data-on=\"input\""));
  EXPECT_TRUE(contains(html, "<label for=\"rights-search\">Recherche</label>"));
}

TEST(RightsScreen, PackFiveDetailShowsItsBlocksAndFourGuardrails) {
  const PackView* p = findPackView(5);
  ASSERT_TRUE(p);
  ASSERT_GT(p->guardrails.size(), 4u);
  std::string html = draw(withQuery("", 5));
  EXPECT_TRUE(contains(html, "<p class=\"eyebrow\">Pack 5 - mdph</p>"));
  for (const char* heading : {"Pièces à préparer", "Erreurs à éviter", "Prérequis", "À voir ensuite",
                              "Dimensions à documenter", "Relations métier", "Garde-fous"})
    EXPECT_TRUE(contains(html, std::string("<h3>") + heading + "</h3>")) << heading;
  // Pack 5 recommends 20, 31, 10, 11 and 85, all in the base.
  EXPECT_TRUE(contains(html, "<li>Pack 20 - Recours MDPH : comprendre sans paniquer</li>"));
  std::size_t guard = html.find("<h3>Garde-fous</h3>");
  std::string guardBox = html.substr(guard, html.find("</div>", guard) - guard);
  for (std::size_t i = 0; i < p->guardrails.size(); ++i)
    EXPECT_EQ(contains(guardBox, "<li>" + shown(p->guardrails[i]) + "</li>"), i < 4);
  EXPECT_TRUE(contains(html, "data-action=\"addPackAsMarker\" data-arg-pack=\"5\""));
  EXPECT_TRUE(contains(html, "data-action=\"showPackList\" data-arg-pack=\"5\" data-arg-kind=\"docs\""));
  EXPECT_TRUE(contains(html, "data-action=\"showPackList\" data-arg-pack=\"5\" data-arg-kind=\"errors\""));
}

// A small hand-made base: one pack whose every shown text tries to inject markup, and
// whose links point at packs the base does not hold.
std::vector<KnowledgePack> hostilePacks() {
  KnowledgePack p;
  p.pack = 1;
  p.title = "Titre <script>alert(1)</script>";
  p.category = "cat\"><img src=x onerror=alert(2)>";
  p.purpose = "But <b>gras</b> & 'quotes'";
  p.documentsRequired = {"piece <script>x</script>"};
  p.commonErrors = {"erreur <i>"};
  p.guardrails = {"garde <u>fou</u>"};
  p.tags = {"<script>"};
  // Neither 99 here nor 77 below is in this base of one pack, so both links lead nowhere, each
  // with its own expected text.
  p.recommendedNext = {99};
  p.relationMap = {{77, "rel<ation>", "raison <script>y</script>"}};
  p.risk = PackRisk::high;
  return {p};
}

std::vector<PackView> viewsOf(const std::vector<KnowledgePack>& packs) {
  std::vector<PackView> out;
  for (const auto& k : packs) out.push_back(packViewOf(k));
  return out;
}

// Members are built in the order they are declared, and each needs those above it: views and index
// come from packs, library from views and index. Moving one up would use a member not yet built.
struct HostileBase {
  std::vector<KnowledgePack> packs = hostilePacks();
  std::vector<PackView> views = viewsOf(packs);
  PackSearchIndex index{packs, searchScenarios()};
  PackLibrary library{views, index};
};

TEST(RightsScreen, EscapesPackTextsAndTheTypedQuery) {
  HostileBase base;
  std::string html = draw(withQuery("<script>\"x'"), base.library);
  // Searched without the closing bracket, so a script tag carrying attributes would be found too,
  // and likewise an img. The screen's own markup must not use b, i or u tags for the checks below
  // to hold.
  EXPECT_FALSE(contains(html, "<script"));
  EXPECT_FALSE(contains(html, "<img"));
  EXPECT_FALSE(contains(html, "<b>"));
  EXPECT_FALSE(contains(html, "<i>"));
  EXPECT_FALSE(contains(html, "<u>"));
  // Both angle brackets, the double quote and the apostrophe come out as entities, so the query
  // cannot close the value attribute.
  EXPECT_TRUE(contains(html, "value=\"&lt;script&gt;&quot;x&#039;\""));
  EXPECT_TRUE(contains(html, "Titre &lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_TRUE(contains(html, "Pack 1 - cat&quot;&gt;&lt;img src=x onerror=alert(2)&gt;"));
  // The tag "<script>" matched the query, so the pack came out with a why box.
  EXPECT_TRUE(contains(html, "Pourquoi ce pack ressort"));
}

TEST(RightsScreen, LinksToAbsentPacksAndMissingListsHaveTheirTexts) {
  HostileBase base;
  std::string html = draw(withQuery(""), base.library);
  // The pack recommends just 99, which is left out, so the list is empty and its text is shown.
  // The relation to 77 is kept instead, under the name futur pack.
  EXPECT_TRUE(contains(html, "Aucun pack suivant dans le noyau actuel."));
  EXPECT_TRUE(contains(html, "Aucune dimension spécifique dans ce pack."));
  // A relation kind outside the table is named by a neutral phrase, never as stored.
  EXPECT_TRUE(contains(html, std::string("<strong>Pack 77 - futur pack</strong> : ") + unknownRelation() +
                                 ". raison &lt;script&gt;"));
  EXPECT_FALSE(contains(html, "Aucune relation métier dans ce pack."));

  // The library refers to base.views and does not copy them: emptying the list here is enough for
  // the next drawing to see it.
  base.views[0].relationMap.clear();
  html = draw(withQuery(""), base.library);
  EXPECT_TRUE(contains(html, "Aucune relation métier dans ce pack."));
}

TEST(RightsScreen, EmptyBaseShowsNoPackPanel) {
  std::vector<PackView> views;
  // With no pack to list there is none to fall back on either, so a panel with search hints takes
  // the place of the detail, without an add button.
  PackSearchIndex index{{}, searchScenarios()};
  PackLibrary library{views, index};
  std::string html = draw(withQuery("AAH"), library);
  EXPECT_TRUE(contains(html, "<h2>Aucun pack trouvé</h2>"));
  EXPECT_TRUE(contains(html, "Essayez avec AAH, PCH, CMI, CPAM, aidant, logement ou retraite."));
  EXPECT_FALSE(contains(html, "addPackAsMarker"));
}

}  // namespace
}  // namespace ombrivel
