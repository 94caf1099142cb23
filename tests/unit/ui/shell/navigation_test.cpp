// The frame: public and protected sections, the reference alias, the navigation log,
// the role choice and the professional settings.
#include "ui/shell/html.h"
#include "ui/shell/sections.h"
#include "ui/shell/settings_keys.h"
#include "support/app_fixture.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// Asking for a protected section without a vault records it in lockedSection and draws a panel
// under that section's own title. The sections are visited in one launch, so each request must
// replace the one before.
TEST(Navigation, ProtectedSectionsShowTheirLockedPanelUntilHome) {
  TempDir dir;
  Launch l(dir.path());
  struct Case {
    const char* section;
    const char* title;
  } protectedCases[] = {{"import", "Importer des documents"}, {"dossier", "Dossier intelligent"},
                        {"decision", "Analyse décision MDPH"},  {"lost", "Je suis perdu administrativement"},
                        {"export", "Export PDF"},               {"vault", "Coffre local"}};
  for (const auto& c : protectedCases) {
    l.section(c.section);
    EXPECT_EQ(l.app.state().lockedSection, c.section);
    EXPECT_TRUE(l.htmlHas("Coffre verrouillé")) << c.section;
    EXPECT_TRUE(l.htmlHas(std::string("<h2>") + c.title + "</h2>")) << c.section;
    // The directory is new, so the panel offers to create a vault.
    EXPECT_TRUE(l.htmlHas("Créer un coffre local")) << "no envelope stored yet";
  }
  l.section("home");
  // The last section visited was still locked, so this shows that going home clears the request.
  EXPECT_EQ(l.app.state().lockedSection, "");
  EXPECT_TRUE(l.htmlHas("Créer votre coffre local chiffré"));
  EXPECT_FALSE(l.htmlHas("Coffre verrouillé"));
}

TEST(Navigation, PublicSectionsWorkWithoutAVault) {
  TempDir dir;
  Launch l(dir.path());
  // All are opened in the same launch, so none may leave a lock behind for the next.
  for (const char* s : {"rights", "certificate", "mobile", "help", "updates", "settings", "privacy"}) {
    l.section(s);
    EXPECT_EQ(l.app.state().lockedSection, "") << s;
    EXPECT_FALSE(l.htmlHas("Coffre verrouillé")) << s;
  }
}

TEST(Navigation, ReferenceIsTheRightsSection) {
  TempDir dir;
  Launch l(dir.path());
  l.section("reference");
  // The alias is resolved before the section is stored, so the menu highlights the rights button.
  EXPECT_EQ(l.app.state().activeSection, "rights");
  EXPECT_TRUE(l.htmlHas("class=\"nav-button active\" data-section=\"rights\""));
}

TEST(Navigation, FormsSearchSurvivesOnlyOnTheFormsSection) {
  TempDir dir;
  Launch l(dir.path());
  // Set before entering the section, to show that arriving on "certificate" keeps the search while
  // moving on to "rights" empties it.
  l.app.state().formsQuery = "certificat";
  l.section("certificate");
  EXPECT_EQ(l.app.state().formsQuery, "certificat");
  l.section("rights");
  EXPECT_EQ(l.app.state().formsQuery, "");
}

TEST(Navigation, TheLogKeepsTheLastFortyEntriesAndStoresThem) {
  TempDir dir;
  {
    Launch l(dir.path());
    // 30 visits of 5 entries make 150, well past the limit of 40. The last i is 29, an odd number,
    // so the final entry is about "help".
    for (int i = 0; i < 30; ++i) l.section(i % 2 ? "help" : "rights");  // 5 entries each
    ASSERT_EQ(l.app.state().navDebug.size(), 40u);
    auto stored = l.store.get(keys::kNavDebug);
    ASSERT_TRUE(stored.has_value());
    // Entries are stored one per line with no newline after the last: 40 entries, 39 newlines.
    EXPECT_EQ(std::count(stored->begin(), stored->end(), '\n'), 39);
    Json last = Json::parse(l.app.state().navDebug.back());
    EXPECT_EQ(last["label"], "switchSection:after-render");
    EXPECT_EQ(last["normalized"], "help");
    EXPECT_EQ(last["vaultState"], "locked");
    EXPECT_EQ(last["hasVault"], false);
  }
  // The first launch has ended with its block, so this one starts from what was stored. Starting
  // may log entries of its own, and the limit must still hold.
  Launch again(dir.path());
  EXPECT_LE(again.app.state().navDebug.size(), 40u);
}

TEST(Navigation, FirstLaunchOffersTheRoleChoiceOnce) {
  TempDir dir;
  {
    Launch l(dir.path());
    // home is also the role before any choice, so the role alone can't tell whether the question
    // has been answered.
    EXPECT_EQ(l.app.state().role, Role::home);
    EXPECT_FALSE(l.app.state().showProSplash);
    EXPECT_TRUE(l.htmlHas("Choisir votre espace Ombrivel"));
    // Compares positions in the page: the role choice must come above the vault creation.
    EXPECT_LT(l.app.html().find("Choisir votre espace Ombrivel"), l.app.html().find("Créer votre coffre local chiffré"));
    l.action("chooseRole", Json{{"role", "pro"}});
    EXPECT_EQ(l.app.state().lastAction, "Profil Pro sélectionné");
    EXPECT_TRUE(l.app.state().showProSplash);
    EXPECT_TRUE(l.htmlHas("Bonjour Docteur LAVERNE"));
    EXPECT_FALSE(l.htmlHas("Choisir votre espace Ombrivel"));
    // Taking the effects also empties the queue, so the loop after the second drawing sees only
    // what that drawing added.
    Json effects = l.app.takeEffects();
    int timers = 0;
    for (const auto& e : effects)
      if (e["type"] == "timer" && e["id"] == "splash" && e["ms"] == 1900) ++timers;
    EXPECT_EQ(timers, 1);
    l.section("help");  // a second drawing while the splash shows starts no second timer
    for (const auto& e : l.app.takeEffects()) EXPECT_NE(e["type"], "timer");
    // Plays the part of the page reporting that the timer has run out; this event is what closes
    // the splash.
    l.event(Json{{"type", "timer"}, {"id", "splash"}});
    EXPECT_FALSE(l.app.state().showProSplash);
    EXPECT_FALSE(l.htmlHas("Bonjour Docteur LAVERNE"));
  }
  Launch again(dir.path());
  EXPECT_EQ(again.app.state().role, Role::pro);
  // A stored pro role brings the splash back at the next launch, without asking for the role
  // again.
  EXPECT_TRUE(again.app.state().showProSplash);
  EXPECT_FALSE(again.htmlHas("Choisir votre espace Ombrivel"));
}

TEST(Navigation, UnexpectedStoredRoleMeansHome) {
  TempDir dir;
  {
    Launch l(dir.path());
    // Written straight to the store, past the action that would save a valid role. Values are
    // matched exactly: "PRO" is not "pro", and "yes" is not "enabled". They take effect at the
    // next launch.
    l.store.set(keys::kRole, "PRO");
    l.store.set(keys::kWelcomeSound, "yes");
  }
  Launch again(dir.path());
  EXPECT_EQ(again.app.state().role, Role::home);
  EXPECT_FALSE(again.app.state().proWelcomeSound);
}

// Spaces around the name are removed, and a blank name falls back to the default. The limit is 64
// characters, not bytes: 63 letters plus "é" take 65 bytes and are kept whole, whereas 100 letters
// are cut to 64.
TEST(ProfessionalSettings, PractitionerNameIsTrimmedCutAndKept) {
  TempDir dir;
  struct Case {
    std::string typed;
    std::string kept;
  } cases[] = {
      {"  Docteur Martin  ", "Docteur Martin"},
      {"   ", "Docteur LAVERNE"},
      {std::string(100, 'a'), std::string(64, 'a')},
      {std::string(63, 'a') + "é", std::string(63, 'a') + "é"},
  };
  for (const auto& c : cases) {
    {
      Launch l(dir.path());
      l.input("practitionerName", c.typed);
      EXPECT_EQ(l.app.state().proPractitionerName, c.kept);
      EXPECT_EQ(l.app.state().lastAction, "Nom d'accueil Pro mis à jour");
    }
    // The name is read back by a new launch to show it was stored, not just held in the state. The
    // next case then overwrites it in the same directory.
    Launch again(dir.path());
    EXPECT_EQ(again.app.state().proPractitionerName, c.kept);
  }
}

TEST(ProfessionalSettings, ChimeSettingIsStoredAndPlaysWhenSwitchedOn) {
  TempDir dir;
  Launch l(dir.path());
  l.input("welcomeSound", "true");
  // The input sends "true" or "false", but the store holds "enabled" or "disabled".
  EXPECT_EQ(l.store.get(keys::kWelcomeSound), "enabled");
  EXPECT_EQ(l.app.state().lastAction, "Signature sonore Pro activée");
  bool chimed = false;
  // Other effects may be queued too, so the whole list is searched for a chime.
  for (const auto& e : l.app.takeEffects()) chimed |= e["type"] == "chime";
  EXPECT_TRUE(chimed);
  l.input("welcomeSound", "false");
  EXPECT_EQ(l.store.get(keys::kWelcomeSound), "disabled");
  EXPECT_EQ(l.app.state().lastAction, "Signature sonore Pro désactivée");
}

TEST(Display, TogglesFlipAndAreNotStored) {
  TempDir dir;
  {
    Launch l(dir.path());
    l.action("toggleContrast");
    l.action("toggleCognitive");
    EXPECT_TRUE(l.app.state().highContrast);
    EXPECT_TRUE(l.app.state().cognitiveMode);
    EXPECT_TRUE(l.htmlHas("data-action=\"toggleContrast\" aria-pressed=\"true\""));
  }
  // Same directory as before, so a stored setting would show up here.
  Launch again(dir.path());
  EXPECT_FALSE(again.app.state().highContrast);
  EXPECT_FALSE(again.app.state().cognitiveMode);
}

TEST(Markup, EscapesEveryInsertedText) {
  EXPECT_EQ(escapeMarkup("<a href=\"x\">l'été & co</a>"),
            "&lt;a href=&quot;x&quot;&gt;l&#039;été &amp; co&lt;/a&gt;");
  TempDir dir;
  Launch l(dir.path());
  l.input("practitionerName", "<img src=x onerror=alert(1)>");
  // Role and splash are set directly in the state, which draws nothing by itself: render must
  // follow before the page is read.
  l.app.state().role = Role::pro;
  l.app.state().showProSplash = true;
  l.app.render();
  EXPECT_FALSE(l.htmlHas("<img src=x"));
  // Together with the line above, this shows that the typed name is kept and displayed as text,
  // not dropped.
  EXPECT_TRUE(l.htmlHas("Bonjour &lt;img src=x onerror=alert(1)&gt;"));
}

}  // namespace
}  // namespace ombrivel
