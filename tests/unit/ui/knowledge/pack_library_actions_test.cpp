// The rights screen's actions as a person triggers them through the page: typing,
// chips, choosing a result, the pieces/errors messages, adding a pack to the dossier
// with and without an open vault, and opening a pack from elsewhere.
#include <gtest/gtest.h>

#include "ui/shell/settings_keys.h"
#include "knowledge/quick_queries.h"
#include "support/screens_fixture.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {

using screens_testing::Launch;
using screens_testing::TempDir;

TEST(RightsActions, TypingAndChipsSetTheQueryAndClearTheSelection) {
  TempDir dir;
  Launch l(dir.path());
  l.section("rights");
  l.action("selectRightsPack", Json{{"pack", "17"}});
  EXPECT_EQ(l.app.state().selectedPack, 17);

  // Typing drops the chosen pack, since a new query brings new results; selecting a pack, further
  // down, leaves the query alone.
  l.input("rightsQuery", " cmi ");
  EXPECT_EQ(l.app.state().rightsQuery, " cmi ");  // kept as typed; trimmed only to search
  EXPECT_FALSE(l.app.state().selectedPack);
  EXPECT_TRUE(l.htmlHas("value=\" cmi \""));

  // Selected again so that the chip, like typing, has a choice to clear.
  l.action("selectRightsPack", Json{{"pack", "18"}});
  EXPECT_EQ(l.app.state().rightsQuery, " cmi ");
  const std::string chip = rightsChips().back().query;
  l.action("chooseRightsQuery", Json{{"query", chip}});
  EXPECT_EQ(l.app.state().rightsQuery, chip);
  EXPECT_FALSE(l.app.state().selectedPack);
  EXPECT_TRUE(l.htmlHas("explanation-box"));
  EXPECT_EQ(l.app.state().activeSection, "rights");
  EXPECT_TRUE(l.ui.messages.empty());
}

TEST(RightsActions, PackListMessagesHaveHeadingBlankLineAndOneLinePerEntry) {
  TempDir dir;
  Launch l(dir.path());
  l.action("showPackList", Json{{"pack", "1"}, {"kind", "docs"}});
  l.action("showPackList", Json{{"pack", "8"}, {"kind", "errors"}});
  ASSERT_EQ(l.ui.messages.size(), 2u);
  EXPECT_EQ(l.ui.messages[0],
            "Pièces à préparer - Pack 1\n\n- courriers récents\n- pièce identité\n- justificatif domicile\n"
            "- documents médicaux disponibles\n- liste des organismes déjà contactés");
  // An rfind from position 0 that returns 0 means the message starts with this text; the rest of
  // the list is left free.
  EXPECT_EQ(l.ui.messages[1].rfind("Erreurs à éviter - Pack 8\n\n- ne pas se reconnaître comme aidant\n- ", 0), 0u)
      << l.ui.messages[1];
}

TEST(RightsActions, AddingWithoutVaultIsRefusedAndPointsToTheVault) {
  TempDir dir;
  Launch l(dir.path());
  l.section("rights");
  l.action("addPackAsMarker", Json{{"pack", "5"}});
  // The whole list is compared, so this also rules out a second message.
  EXPECT_EQ(l.ui.messages,
            std::vector<std::string>{"Ouvrez ou créez un coffre local avant d'ajouter ce pack au dossier."});
  // lockedSection names the section the person is pointed to, while activeSection stays on the
  // rights screen: the page does not move by itself.
  EXPECT_EQ(l.app.state().lockedSection, "vault");
  EXPECT_EQ(l.app.state().activeSection, "rights");
  EXPECT_FALSE(l.app.state().vault);
  EXPECT_FALSE(l.store.get(keys::kVault));
  EXPECT_TRUE(l.htmlHas("Bibliothèque experte locale"));
}

TEST(RightsActions, AddingAppendsAMarkerWithTimelineEntryAndSavesTheVault) {
  TempDir dir;
  Launch l(dir.path());
  l.createVault();
  ASSERT_TRUE(l.app.state().vault);
  l.section("rights");
  // Two packs of different urgency, 5 then 7, so that order and level can both be told apart
  // below.
  l.action("addPackAsMarker", Json{{"pack", "5"}});
  l.action("addPackAsMarker", Json{{"pack", "7"}});
  EXPECT_TRUE(l.ui.messages.empty());
  EXPECT_EQ(l.app.state().activeSection, "dossier");
  EXPECT_EQ(l.app.state().lastAction, "Pack 7 ajouté au dossier");

  // What was saved is what the person sees next time: read it back from the store.
  auto stored = l.store.get(keys::kVault);
  ASSERT_TRUE(stored);
  Vault saved = decryptVault("correct horse", *stored);
  ASSERT_EQ(saved.documents.size(), 2u);
  // Documents are appended while the timeline is newest first, so pack 5 is documents[0] but
  // timeline[1]. The reference points into the decrypted copy, so it stays valid when the open
  // vault's list grows below.
  const DossierDocument& first = saved.documents[0];
  EXPECT_EQ(first.name, "Repère Ombrivel - Pack 5 - Recours MDPH : délais, pièces et réponse prudente.txt");
  EXPECT_EQ(first.type, "Repère dossier");
  EXPECT_EQ(first.urgency, Urgency::urgent);
  EXPECT_EQ(first.intents, (std::vector<std::string>{"PACK_5", "recours_mdph"}));
  EXPECT_EQ(saved.documents[1].urgency, Urgency::attention);
  EXPECT_NE(first.id, saved.documents[1].id);
  ASSERT_EQ(saved.timeline.size(), 3u);
  EXPECT_EQ(saved.timeline[0].label, "Pack 7 ajouté comme repère de préparation");
  EXPECT_EQ(saved.timeline[0].level, AlertLevel::info);
  EXPECT_EQ(saved.timeline[1].label, "Pack 5 ajouté comme repère de préparation");
  // The level goes with the urgency: the urgent pack 5 gives danger, while pack 7, marked
  // attention, gives info.
  EXPECT_EQ(saved.timeline[1].level, AlertLevel::danger);
  EXPECT_EQ(saved.timeline[2].label, "Coffre local créé");

  // The same pack twice gives two markers.
  l.action("addPackAsMarker", Json{{"pack", "5"}});
  EXPECT_EQ(l.app.state().vault->documents.size(), 3u);
  EXPECT_EQ(l.app.state().vault->documents[2].name, first.name);
}

TEST(RightsActions, AddingAnUnknownPackChangesNothing) {
  TempDir dir;
  Launch l(dir.path());
  l.createVault();
  auto before = l.store.get(keys::kVault);
  // Three ways to name no pack: 6 is a number the base has no pack for, abc is no number, and the
  // last is empty. The three tries leave three messages and the stored vault as it was.
  for (const char* pack : {"6", "abc", ""}) l.action("addPackAsMarker", Json{{"pack", pack}});
  EXPECT_TRUE(l.app.state().vault->documents.empty());
  EXPECT_EQ(l.store.get(keys::kVault), before);
  EXPECT_EQ(l.ui.messages.size(), 3u);
}

TEST(RightsActions, OpenRightsPackEmptiesTheQueryAndShowsThePack) {
  TempDir dir;
  Launch l(dir.path());
  l.input("rightsQuery", "aidant");
  l.section("help");
  struct Case {
    // The pack may come as text or as a JSON number. "2x" is refused whole, not read as 2: nothing
    // is selected, yet the query is emptied and the rights section shown as for the others.
    Json pack;
    std::optional<int> selected;
  } cases[] = {{"2", 2}, {17, 17}, {"2x", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack.dump());
    // Typed anew on each pass, as the action of the pass before has emptied it.
    l.input("rightsQuery", "aidant");
    l.action("openRightsPack", Json{{"pack", c.pack}});
    EXPECT_EQ(l.app.state().rightsQuery, "");
    EXPECT_EQ(l.app.state().selectedPack, c.selected);
    EXPECT_EQ(l.app.state().activeSection, "rights");
  }
  // The last case left no pack selected, so one is opened again before looking at the page.
  l.action("openRightsPack", Json{{"pack", "2"}});
  EXPECT_TRUE(l.htmlHas("id=\"pack-title\">Parcours MDPH complet : dépôt, évaluation, décision</h2>"));
}

TEST(RightsActions, QueryAndPackSurviveLeavingTheSection) {
  TempDir dir;
  Launch l(dir.path());
  l.section("rights");
  l.input("rightsQuery", "logement");
  l.action("selectRightsPack", Json{{"pack", "26"}});
  l.section("help");
  l.section("reference");
  EXPECT_EQ(l.app.state().rightsQuery, "logement");
  EXPECT_EQ(l.app.state().selectedPack, 26);
  // Read on the reference section's page, which shows the search field too, filled from the same
  // state.
  EXPECT_TRUE(l.htmlHas("value=\"logement\""));
}

}  // namespace
}  // namespace ombrivel
