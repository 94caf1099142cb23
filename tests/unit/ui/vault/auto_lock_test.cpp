// The vault locking itself: what the locked screen says, the delay setting, and that a
// lock nobody is there to watch loses neither saved changes nor working texts.
#include <sqlite3.h>

#include "support/app_fixture.h"
#include "ui/shell/settings_keys.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// One password for the whole file, so that the helper below opens again the vault it made earlier.
// It has more than the eight characters the program asks for.
constexpr const char* kPassword = "correct horse";

// The same action creates a vault when the store has none and unlocks the stored one otherwise, so
// calling this after a lock opens the vault again.
void create(Launch& l) { l.action("unlockOrCreate", Json{{"password", kPassword}}); }
std::string escaped(std::string text) {
  // The replacement is six characters long, so the search resumes right after it: in
  // "l'ordinateur" the apostrophe at 1 becomes positions 1 to 6 and the search goes on at 7.
  // Apostrophes are the only characters of the expected reasons that need escaping.
  for (std::size_t at = 0; (at = text.find('\'', at)) != std::string::npos; at += 6) text.replace(at, 1, "&#039;");
  return text;
}
// A double, so that the cases can also send 2.5 or 1e300. The ordinary delays therefore arrive as
// 600.0, which must still be read as a whole number.
Json inactivity(double seconds) { return Json{{"reason", "inactivity"}, {"seconds", seconds}}; }

TEST(AutoLock, TheLockedScreenSaysWhyTheVaultLockedItself) {
  struct Case {
    Json args;
    std::string reason;  // empty: a lock the person asked for
  };
  // Whole minutes are told in minutes, with the singular for 60 seconds. Other delays stay in
  // seconds: 90 is not rounded to one or two minutes.
  const Case cases[] = {
      {inactivity(600), "Coffre verrouillé après 10 minutes sans activité"},
      {inactivity(60), "Coffre verrouillé après 1 minute sans activité"},
      {inactivity(3), "Coffre verrouillé après 3 secondes sans activité"},
      {inactivity(90), "Coffre verrouillé après 90 secondes sans activité"},
      {Json{{"reason", "screen"}}, "Coffre verrouillé : la session de l'ordinateur a été verrouillée."},
      {Json{{"reason", "sleep"}}, "Coffre verrouillé : l'ordinateur s'est mis en veille."},
      {Json::object(), ""},
      // What a page may send that this program does not: read as a plain lock.
      {inactivity(0), ""},
      {inactivity(-60), ""},
      {inactivity(2.5), ""},
      {inactivity(1e300), ""},
      {Json{{"reason", "inactivity"}, {"seconds", "600"}}, ""},
      {Json{{"reason", "<b>autre</b>"}}, ""},
  };
  TempDir dir;
  Launch l(dir.path());
  create(l);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    // Back to a section that needs the vault, so that the lock puts the unlock screen in its
    // place.
    l.section("dossier");
    l.action("lockVault", c.args);
    EXPECT_FALSE(l.app.state().vault);
    EXPECT_EQ(l.app.state().lockReason, c.reason);
    // A lock with a reason tells it as the last action too; a plain lock has its own fixed text.
    EXPECT_EQ(l.app.state().lastAction, c.reason.empty() ? "Coffre verrouillé" : c.reason);
    EXPECT_EQ(l.htmlHas("lock-reason"), !c.reason.empty());
    if (!c.reason.empty()) {
      // The page holds the escaped text, while the state compared above holds the raw one.
      EXPECT_TRUE(l.htmlHas("<strong>" + escaped(c.reason) + "</strong>"));
    }
    EXPECT_TRUE(l.htmlHas("Déverrouiller votre coffre"));
    create(l);
    ASSERT_TRUE(l.app.state().vault);
    // Unlocking clears the reason, so the next case cannot pass on what this one left.
    EXPECT_FALSE(l.htmlHas("lock-reason"));
  }
}

TEST(AutoLock, ALockFallingDueWithNoVaultOpenDoesNothing) {
  TempDir dir;
  Launch l(dir.path());
  l.action("lockVault", Json{{"reason", "sleep"}});
  // Still the text of the start: no vault was ever created here, so the lock is dropped before it
  // records anything.
  EXPECT_EQ(l.app.state().lastAction, "Démarrage");
  EXPECT_TRUE(l.app.state().lockReason.empty());
}

TEST(AutoLock, WorkingTextsComeBackEncryptedAcrossTheLock) {
  TempDir dir;
  const std::string draft = "Brouillon du certificat : périmètre de marche 150 m, douleur 7/10.";
  const std::string live = "Le patient marche 40 m sans aide.";
  {
    Launch l(dir.path());
    l.action("chooseRole", Json{{"role", "pro"}});
    create(l);
    l.input("certificateDraftText", draft);
    l.input("liveCoherenceDraft", live);
    l.action("lockVault", inactivity(600));
    // The lock empties the texts in memory; what is left of them is the encrypted copy in the
    // store.
    EXPECT_TRUE(l.app.state().certificateDraftText.empty());
    EXPECT_TRUE(l.app.state().liveCoherenceDraft.empty());
    std::optional<std::string> kept = l.store.get(keys::kWorkingTexts);
    ASSERT_TRUE(kept);
    // One fragment of the draft and one of the live text, so that neither can sit readable in the
    // stored value.
    EXPECT_EQ(kept->find("périmètre"), std::string::npos) << "kept in clear";
    EXPECT_EQ(kept->find("40 m"), std::string::npos) << "kept in clear";
    // A wrong password neither opens the vault nor gives them away.
    l.action("unlockOrCreate", Json{{"password", "wrong password"}});
    EXPECT_TRUE(l.app.state().certificateDraftText.empty());
    // A failed unlock leaves the kept copy in place for the next try.
    EXPECT_TRUE(l.store.get(keys::kWorkingTexts));
  }
  // Even after the program was closed: the next unlock gives them back, once.
  Launch l(dir.path());
  create(l);
  EXPECT_EQ(l.app.state().certificateDraftText, draft);
  EXPECT_EQ(l.app.state().liveCoherenceDraft, live);
  // Giving the texts back removes the stored copy, so a later unlock cannot bring old texts over
  // newer ones.
  EXPECT_FALSE(l.store.get(keys::kWorkingTexts));
  l.section("certificate");
  EXPECT_TRUE(l.htmlHas("périmètre de marche 150 m"));
  // Nothing to keep at the next lock: nothing is stored.
  l.input("certificateDraftText", "");
  l.input("liveCoherenceDraft", "");
  l.action("lockVault");
  EXPECT_FALSE(l.store.get(keys::kWorkingTexts));
}

TEST(AutoLock, DeletingTheVaultDeletesItsWorkingTexts) {
  TempDir dir;
  Launch l(dir.path());
  create(l);
  l.input("certificateDraftText", "brouillon");
  l.action("lockVault", Json{{"reason", "screen"}});
  ASSERT_TRUE(l.store.get(keys::kWorkingTexts));
  create(l);
  // The unlock just above gave back the first draft and removed its copy. What is tested now is a
  // draft still open: deletion closes the vault too, but must not store the text the way a lock
  // does.
  l.input("certificateDraftText", "brouillon");
  l.ui.confirmAnswers = {true};
  l.action("deleteVault");
  EXPECT_FALSE(l.store.get(keys::kVault));
  EXPECT_FALSE(l.store.get(keys::kWorkingTexts));
}

// The store refuses to write the vault (a full disk), through a trigger of its own.
void refuseVaultWrites(const std::string& path, bool refuse) {
  sqlite3* db = nullptr;
  // A second connection to the store's own file. The trigger becomes part of the database, so it
  // also stops the connection the program holds.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Only the row of the vault is refused, so the other settings can still be written. ABORT undoes
  // the statement and hands its caller an error with the given text. The key is written out here
  // and must match keys::kVault, or nothing would be refused.
  const char* sql = refuse ? "CREATE TRIGGER refuse_vault BEFORE INSERT ON settings WHEN NEW.key = "
                             "'ombrivel.desktop.prototype.vault.v1' BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"
                           : "DROP TRIGGER refuse_vault;";
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(AutoLock, AChangeNotYetSavedPutsTheLockOffRatherThanLoseIt) {
  TempDir dir;
  Launch l(dir.path());
  create(l);
  refuseVaultWrites(l.store.path(), true);
  // Changing a consent saves the vault at once, which the trigger now refuses.
  l.input("consent.localAnalysisAccepted", "true");
  ASSERT_TRUE(l.app.state().unsavedChanges) << "the failing save went unnoticed";
  // Counted after the failed save, which may have told the person something, so that only what the
  // lock adds is compared.
  const std::size_t told = l.ui.messages.size();

  l.action("lockVault", inactivity(600));
  EXPECT_TRUE(l.app.state().vault) << "locked with a change the store does not have";
  EXPECT_EQ(l.app.state().lastAction, "Verrouillage automatique reporté : le coffre n'a pas pu être enregistré");
  EXPECT_EQ(l.ui.messages.size(), told) << "nobody is there to answer";

  // Asked for by the person: a question, and "no" keeps it open.
  l.ui.confirmAnswers = {false};
  l.action("lockVault");
  EXPECT_TRUE(l.app.state().vault);
  // Exactly one question in all, which also shows that the automatic lock before it asked nothing.
  ASSERT_EQ(l.ui.questions.size(), 1u);
  EXPECT_NE(l.ui.questions[0].find("Verrouiller quand même"), std::string::npos);

  // Once the store takes it again, the lock saves the change first.
  refuseVaultWrites(l.store.path(), false);
  l.action("lockVault", inactivity(600));
  EXPECT_FALSE(l.app.state().vault);
  // The app no longer holds the vault, so the change is looked for in the decrypted store.
  EXPECT_TRUE(decryptVault(kPassword, *l.store.get(keys::kVault)).consents.localAnalysisAccepted);
}

TEST(AutoLock, TheDelaySettingIsKeptAndBadValuesChangeNothing) {
  TempDir dir;
  {
    Launch l(dir.path());
    // Nothing is stored yet, so this is the default.
    EXPECT_EQ(l.app.state().autoLockMinutes, 10);
    create(l);
    l.section("settings");
    EXPECT_TRUE(l.htmlHas("Verrouiller après … minutes sans activité"));
    EXPECT_TRUE(l.htmlHas(R"(<option value="10" selected="selected">10</option>)"));
    struct Case {
      const char* value;
      int minutes;
      const char* stored;
    };
    // The order matters: the refused values come after "60", so they must leave both the state and
    // the store at 60. "jamais" gives 0 minutes, yet a typed "0" is refused. The upper limit is
    // 1440, a full day: 1441 is refused and 1440 taken.
    const Case cases[] = {{"5", 5, "5"},       {"jamais", 0, "jamais"}, {"60", 60, "60"}, {"0", 60, "60"},
                          {"-1", 60, "60"},    {"abc", 60, "60"},       {"1441", 60, "60"}, {"", 60, "60"},
                          {"1440", 1440, "1440"}};
    for (const Case& c : cases) {
      l.input("autoLockMinutes", c.value);
      EXPECT_EQ(l.app.state().autoLockMinutes, c.minutes) << c.value;
      EXPECT_EQ(l.store.get(keys::kAutoLockMinutes), c.stored) << c.value;
    }
    // A delay outside the offered list is shown as it is.
    EXPECT_TRUE(l.htmlHas(R"(<option value="1440" selected="selected">1440</option>)"));
    // Left as the last choice for the next launch, which must read the word back as 0 minutes.
    l.input("autoLockMinutes", "jamais");
    EXPECT_TRUE(l.htmlHas(R"(<option value="jamais" selected="selected">jamais</option>)"));
  }
  {
    Launch l(dir.path());
    EXPECT_EQ(l.app.state().autoLockMinutes, 0);
  }
  // Unlike a refused input, a damaged stored value falls back to the default of 10. "5 " shows
  // that the whole text must be a number, trailing space included.
  for (const char* damaged : {"dix", "0", "99999", "", "5 "}) {
    Launch l(dir.path());
    l.store.set(keys::kAutoLockMinutes, damaged);
    // The value was written behind the running program, so the start is run again to read it.
    l.app.start();
    EXPECT_EQ(l.app.state().autoLockMinutes, 10) << damaged;
  }
}

}  // namespace
}  // namespace ombrivel
