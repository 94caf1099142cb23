// Long lists of a large dossier: each draws its first batch, the "next" and "all" buttons
// show the rest and hand the focus to the first item they revealed, what is shown
// survives redraws and leaving the screen, and another vault starts again at the first
// batch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "support/app_fixture.h"
#include "support/screens_fixture.h"
#include "support/temp_dir.h"
#include "ui/frame/interface.h"
#include "ui/shell/long_list.h"
#include "ui/shell/view.h"

namespace ombrivel {
namespace {

using testing::Launch;
using screens_testing::count;

// 120 medical letters, each with a note to check: the alerts, the deep
// reading and the certificate's medical pieces all run past two batches.
Vault medicalLetters() {
  Vault v;
  for (int i = 0; i < 120; ++i) {
    DossierDocument d;
    d.id = "doc-" + std::to_string(i);
    d.name = "Certificat " + std::to_string(i) + ".pdf";
    d.type = "Certificat médical";
    d.organization = "Médecin";
    d.addedAt = "2026-01-01T00:00:00.000Z";
    d.notes = {"Vérifier la date et la lisibilité"};
    d.ocrText = "Certificat médical : marche limitée à environ 200 mètres, douleur 6/10, fatigue.";
    v.documents.push_back(d);
  }
  return v;
}

std::string between(const std::string& html, const std::string& from, const std::string& to) {
  const auto start = html.find(from);
  if (start == std::string::npos) return "";
  return html.substr(start, html.find(to, start) - start);
}

struct ListCase {
  const char* section;
  const LongList& list;
  std::function<std::size_t(const std::string& sectionHtml)> items;
  std::function<std::size_t(const Vault&)> total;
};

const std::vector<ListCase>& listCases() {
  static const std::vector<ListCase> kCases = {
      {"alerts", kAlertsList, [](const std::string& h) { return count(h, "class=\"alert-item level-"); },
       [](const Vault& v) { return dossierScore(v).alerts.size(); }},
      {"dossier", kDeepReadingList, [](const std::string& h) { return count(h, "data-action=\"reviewDocument\""); },
       [](const Vault& v) { return v.documents.size(); }},
      {"certificate", kMedicalPiecesList,
       [](const std::string& h) { return count(between(h, "detected-documents", "</ul>"), "<li"); },
       [](const Vault& v) { return v.documents.size(); }},
  };
  return kCases;
}

struct ProLaunch {
  ProLaunch() : l(dir.path()) {
    l.action("chooseRole", Json{{"role", "pro"}});
    l.app.state().showProSplash = false;
    replaceVault(l.app.state(), medicalLetters());
  }
  std::string section(const char* name) {
    l.section(name);
    return drawSection(View{l.app.state(), true}, name).str();
  }
  std::vector<std::string> focusTargets() {
    std::vector<std::string> out;
    for (const Json& e : l.app.takeEffects())
      if (e.value("type", "") == "focus") out.push_back(e.value("target", ""));
    return out;
  }
  testing::TempDir dir;
  Launch l;
};

TEST(LongLists, FirstBatchThenNextThenAllWithTheFocusOnTheFirstItemRevealed) {
  ProLaunch p;
  for (const ListCase& c : listCases()) {
    SCOPED_TRACE(c.section);
    const std::string id = c.list.id;
    const std::size_t total = c.total(*p.l.app.state().vault);
    ASSERT_GT(total, 2 * c.list.batch);
    ASSERT_LE(total, 3 * c.list.batch);

    std::string html = p.section(c.section);
    EXPECT_EQ(c.items(html), c.list.batch);
    EXPECT_EQ(count(html, "data-action=\"showMoreItems\" data-arg-list=\"" + id + "\""), 1u);
    EXPECT_EQ(count(html, "data-action=\"showAllItems\" data-arg-list=\"" + id + "\""), 1u);
    EXPECT_NE(html.find(" sur " + std::to_string(total) + ".</p>"), std::string::npos);
    p.focusTargets();

    p.l.action("showMoreItems", Json{{"list", id}});
    html = drawSection(View{p.l.app.state(), true}, c.section).str();
    EXPECT_EQ(c.items(html), 2 * c.list.batch);
    const std::string anchor = id + "-" + std::to_string(c.list.batch);
    EXPECT_EQ(p.focusTargets(), std::vector<std::string>{anchor});
    EXPECT_EQ(count(html, "id=\"" + anchor + "\" tabindex=\"-1\""), 1u);
    // The rest is less than a batch: the one button left says it shows them all.
    EXPECT_EQ(count(html, "showMoreItems"), 0u);
    EXPECT_EQ(count(html, "data-action=\"showAllItems\" data-arg-list=\"" + id + "\""), 1u);

    p.l.action("showAllItems", Json{{"list", id}});
    html = drawSection(View{p.l.app.state(), true}, c.section).str();
    EXPECT_EQ(c.items(html), total);
    EXPECT_EQ(p.focusTargets(), std::vector<std::string>{id + "-" + std::to_string(2 * c.list.batch)});
    EXPECT_EQ(count(html, "list-more"), 0u);
    // A click on "next" queued behind "all" leaves the list whole.
    p.l.action("showMoreItems", Json{{"list", id}});
    EXPECT_EQ(c.items(drawSection(View{p.l.app.state(), true}, c.section).str()), total);
    EXPECT_TRUE(p.focusTargets().empty());

    // Kept across leaving the screen and coming back.
    p.section("home");
    EXPECT_EQ(c.items(p.section(c.section)), total);
  }

  // A name the page should not send changes nothing and moves no focus.
  const std::string before = p.l.app.html();
  for (const Json& args : {Json{{"list", "inconnue"}}, Json::object()}) {
    p.l.action("showMoreItems", args);
    p.l.action("showAllItems", args);
  }
  EXPECT_TRUE(p.focusTargets().empty());
  EXPECT_EQ(p.l.app.html(), before);

  // Another vault: every list starts again at its first batch.
  replaceVault(p.l.app.state(), medicalLetters());
  for (const ListCase& c : listCases()) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(c.items(p.section(c.section)), c.list.batch);
  }
}

// The line under a list cut short, in both genders; nothing once the list is whole.
TEST(LongLists, MoreLineSaysWhatIsShownAndWhatEachButtonAdds) {
  struct Case {
    const LongList& list;
    std::size_t shown, total;
    std::vector<std::string> expected;  // the line's texts, in order
  };
  const std::vector<Case> cases = {
      {kAlertsList, 50, 1581,
       {"50 alertes affichées sur 1581.", "Afficher les 50 alertes suivantes", "Afficher toutes les alertes (1581)"}},
      {kDeepReadingList, 450, 500,
       {"450 documents affichés sur 500.", "Afficher tous les documents (500)"}},
      {kDeepReadingList, 50, 51, {"50 documents affichés sur 51.", "Afficher tous les documents (51)"}},
      {kMedicalPiecesList, 50, 50, {}},
      {kMedicalPiecesList, 120, 120, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list.id) + " " + std::to_string(c.shown) + "/" + std::to_string(c.total));
    const std::string html = drawListMore(c.list, c.shown, c.total).str();
    if (c.expected.empty()) {
      EXPECT_EQ(html, "");
      continue;
    }
    std::size_t at = 0;
    for (const std::string& text : c.expected) {
      at = html.find(">" + escapeMarkup(text) + "<", at);
      ASSERT_NE(at, std::string::npos) << text << " in " << html;
    }
    EXPECT_EQ(count(html, "<button type=\"button\""), c.expected.size() - 1);
  }
}

}  // namespace
}  // namespace ombrivel
