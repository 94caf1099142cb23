// Creating, opening, locking, backing up, restoring, deleting and resetting the vault,
// as a person does it through the screens.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ui/shell/settings_keys.h"
#include "support/app_fixture.h"
#include "vault/backup.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// One text for a wrong password and for a damaged envelope: the tests below expect it in both
// cases.
constexpr const char* kUnlockFailed =
    "Impossible de déverrouiller le coffre. Mot de passe incorrect ou coffre corrompu.";

// Creates the vault when the store holds none and tries to unlock the stored one otherwise, so the
// same call serves as the first creation and as every later attempt, right or wrong.
void create(Launch& l, const std::string& password) { l.action("unlockOrCreate", Json{{"password", password}}); }

TEST(VaultActions, PasswordUnderEightCharactersIsRefusedBeforeAnything) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "1234567");
  // The whole list is compared, so this must also be the only message.
  EXPECT_EQ(l.ui.messages, std::vector<std::string>{"Mot de passe maître : 8 caractères minimum pour ce prototype."});
  EXPECT_FALSE(l.store.get(keys::kVault).has_value());
  // "locked" is also the state when no vault exists yet.
  EXPECT_STREQ(l.app.state().vaultState(), "locked");
  // Exactly eight characters, the shortest password accepted.
  create(l, "12345678");
  EXPECT_STREQ(l.app.state().vaultState(), "unlocked");
}

TEST(VaultActions, CreatingStoresAnEnvelopeWithOnlyTheCreationEntry) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  ASSERT_TRUE(l.app.state().vault);
  EXPECT_EQ(l.app.state().lastAction, "Coffre créé");
  auto stored = l.store.get(keys::kVault);
  ASSERT_TRUE(stored);
  // Decrypted from the store and not read from the state, which proves that the creation was
  // written and opens with this password.
  Vault v = decryptVault("correct horse", *stored);
  ASSERT_EQ(v.timeline.size(), 1u);
  EXPECT_EQ(v.timeline[0].label, "Coffre local créé");
  EXPECT_EQ(v.timeline[0].level, AlertLevel::info);
  EXPECT_EQ(v.version, "0.1.159-lab");
  EXPECT_FALSE(v.consents.localAnalysisAccepted);
}

TEST(VaultActions, WrongPasswordKeepsTheVaultClosedAndTheStoreUnchanged) {
  TempDir dir;
  {
    Launch l(dir.path());
    create(l, "correct horse");
    // A change worth finding again: the last lines of the test look for it after the right
    // password.
    l.input("consent.localAnalysisAccepted", "true");
    l.action("lockVault");
    EXPECT_EQ(l.app.state().lastAction, "Coffre verrouillé");
    EXPECT_FALSE(l.app.state().vault);
    // The password must not stay in memory once the vault is closed.
    EXPECT_TRUE(l.app.state().masterPassword.empty());
  }
  Launch l(dir.path());
  // Kept to compare the envelope byte for byte after the failed attempt.
  std::string before = *l.store.get(keys::kVault);
  EXPECT_TRUE(l.htmlHas("Déverrouiller votre coffre"));
  EXPECT_TRUE(l.htmlHas("Réinitialiser le coffre local"));
  create(l, "wrong password");
  EXPECT_EQ(l.ui.messages.back(), kUnlockFailed);
  EXPECT_FALSE(l.app.state().lastError.empty());
  EXPECT_STREQ(l.app.state().vaultState(), "locked");
  EXPECT_EQ(*l.store.get(keys::kVault), before);
  create(l, "correct horse");
  ASSERT_TRUE(l.app.state().vault);
  EXPECT_EQ(l.app.state().lastAction, "Coffre déverrouillé");
  EXPECT_TRUE(l.app.state().vault->consents.localAnalysisAccepted);
  // Neither the lock, the unlock nor the consent added an entry: the creation is still alone in
  // the timeline.
  EXPECT_EQ(l.app.state().vault->timeline.size(), 1u);
}

TEST(VaultActions, AlteredEnvelopeFailsWithTheUnlockMessage) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  l.action("lockVault");
  Json envelope = Json::parse(*l.store.get(keys::kVault));
  // The payload is a JSON array of byte values. Adding one modulo 256 keeps the number a valid
  // byte (255 becomes 0), so the envelope still parses and it is the decryption that fails.
  envelope["payload"][3] = (envelope["payload"][3].get<int>() + 1) % 256;
  l.store.set(keys::kVault, envelope.dump());
  create(l, "correct horse");
  EXPECT_EQ(l.ui.messages.back(), kUnlockFailed);
  // The failed unlock neither repaired nor replaced what is stored.
  EXPECT_EQ(*l.store.get(keys::kVault), envelope.dump());
}

TEST(VaultActions, RoleSwitchWithAnOpenVaultRewritesAndSavesItsRole) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  l.action("switchRole");
  EXPECT_EQ(l.app.state().lastAction, "Profil Pro activé");
  EXPECT_EQ(decryptVault("correct horse", *l.store.get(keys::kVault)).role, Role::pro);
  // The role is kept twice: inside the encrypted vault and as a plain setting. A switch has to
  // update both.
  EXPECT_EQ(l.store.get(keys::kRole), "pro");
  l.action("switchRole");
  EXPECT_EQ(l.app.state().lastAction, "Profil particulier activé");
  EXPECT_EQ(decryptVault("correct horse", *l.store.get(keys::kVault)).role, Role::home);
}

TEST(VaultActions, LockingOnAProtectedSectionShowsEachRoleItsWelcome) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  l.section("dossier");
  l.action("lockVault");
  EXPECT_TRUE(l.htmlHas("Déverrouiller votre coffre"));
  // The role is set straight in the state, without the action and its effects on the vault, so the
  // page has to be rendered by hand below.
  l.app.state().role = Role::pro;
  l.app.state().showProSplash = false;
  l.app.render();
  EXPECT_TRUE(l.htmlHas("Déverrouiller le coffre du cabinet"));
}

TEST(VaultActions, BackupRoundTripWithAnotherPassword) {
  // Two directories give two separate stores, as on two computers.
  TempDir first, second;
  std::string backupText;
  {
    Launch l(first.path());
    create(l, "first password");
    l.action("exportBackup");
    Json effects = l.app.takeEffects();
    for (const auto& e : effects)
      if (e["type"] == "download") {
        // rfind with position 0 tests a prefix: the name has to begin this way, and what follows
        // is left open.
        EXPECT_EQ(e["fileName"].get<std::string>().rfind("ombrivel-coffre-local-", 0), 0u);
        EXPECT_EQ(e["mediaType"], "application/json");
        backupText = e["content"];
      }
    EXPECT_EQ(l.app.state().lastAction, "Sauvegarde chiffrée exportée");
  }
  // Without a text the restore below would have nothing to prove, so the test stops here.
  ASSERT_FALSE(backupText.empty());
  Launch l(second.path());
  create(l, "second password");
  // The file the person is taken to choose when the restore asks for one.
  l.ui.files.push_back(Json{{"name", "sauvegarde.json"}, {"text", backupText}});
  l.ui.confirmAnswers = {true};
  l.action("restoreBackup");
  // The vault that was open is closed by the restore, because the envelope now stored may belong
  // to another password, as it does here.
  EXPECT_STREQ(l.app.state().vaultState(), "locked");
  EXPECT_EQ(l.app.state().lastAction, "Sauvegarde chiffrée importée");
  EXPECT_EQ(l.ui.messages.back(), "Sauvegarde importée. Déverrouillez maintenant le coffre avec son mot de passe maître.");
  // The password of the replaced vault no longer opens anything; only the one the backup was made
  // with does.
  create(l, "second password");
  EXPECT_EQ(l.ui.messages.back(), kUnlockFailed);
  create(l, "first password");
  EXPECT_STREQ(l.app.state().vaultState(), "unlocked");
}

TEST(VaultActions, RestoreChecksComeBeforeTheQuestion) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  std::string stored = *l.store.get(keys::kVault);
  // The first text fails on its schema. The second has the right schema, but the envelope inside
  // it has only a short iv and no payload.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"schema":"autre","encryptedVault":"{}"})", "Fichier de sauvegarde Ombrivel invalide."},
      {R"({"schema":"ombrivel.local-vault.backup.v1","encryptedVault":"{\"iv\":[1,2]}"})",
       "Sauvegarde chiffrée illisible ou incomplète."},
  };
  for (const auto& c : cases) {
    l.ui.files.push_back(Json{{"name", "x.json"}, {"text", c.text}});
    l.action("restoreBackup");
    EXPECT_EQ(l.ui.messages.back(), c.message);
    EXPECT_EQ(l.app.state().lastError, c.message);
  }
  l.ui.files.push_back(Json{{"name", "x.json"}, {"text", "pas du JSON"}});
  l.action("restoreBackup");
  // Checked once after all three files, the two above and the one that is not JSON, so none of
  // them led to a question.
  EXPECT_TRUE(l.ui.questions.empty()) << "no question before the checks pass";
  EXPECT_EQ(*l.store.get(keys::kVault), stored);
  // A refused file does not close the vault that was open.
  EXPECT_STREQ(l.app.state().vaultState(), "unlocked");
}

// The backup text that exportBackup offered, or "" when none.
std::string exportedBackup(Launch& l) {
  l.action("exportBackup");
  for (const auto& e : l.app.takeEffects())
    if (e["type"] == "download") return e["content"];
  return "";
}

TEST(VaultActions, ARestoredBackupThatDoesNotOpenLeavesAWayBack) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "first password");
  l.input("consent.localAnalysisAccepted", "true");
  // Taken after the consent change, so the copy kept by the restore has to include it.
  const std::string original = *l.store.get(keys::kVault);
  // One byte of the ciphertext changed: still the shape of an envelope, it can never open.
  Json backup = Json::parse(exportedBackup(l));
  // The backup is JSON whose encryptedVault field is itself a string of JSON. It is parsed a
  // second time to reach the payload, then written back as a string.
  Json envelope = Json::parse(backup["encryptedVault"].get<std::string>());
  envelope["payload"][0] = (envelope["payload"][0].get<int>() + 1) % 256;
  backup["encryptedVault"] = envelope.dump();
  const std::string damaged = backup.dump(2);

  l.ui.files.push_back(Json{{"name", "sauvegarde.json"}, {"text", damaged}});
  l.ui.confirmAnswers = {true};
  l.action("restoreBackup");
  // The restore passes its checks, since they look at the shape and cannot try the password. The
  // envelope it replaces is therefore set aside under its own key.
  EXPECT_EQ(*l.store.get(keys::kReplacedVault), original);
  // A second restore before any unlock keeps the copy of the vault that opened.
  l.ui.files.push_back(Json{{"name", "sauvegarde.json"}, {"text", damaged}});
  l.ui.confirmAnswers = {true};
  l.action("restoreBackup");
  // By now the stored vault is the damaged one. Copying it again would overwrite the only envelope
  // that can still be opened.
  EXPECT_EQ(*l.store.get(keys::kReplacedVault), original);

  create(l, "first password");
  EXPECT_EQ(l.ui.messages.back(), kUnlockFailed);
  EXPECT_TRUE(l.htmlHas("Revenir au coffre précédent"));
  l.ui.confirmAnswers = {false};
  l.action("restoreReplacedVault");
  // Answering no leaves the damaged vault in place.
  EXPECT_NE(*l.store.get(keys::kVault), original);
  l.ui.confirmAnswers = {true};
  l.action("restoreReplacedVault");
  EXPECT_EQ(*l.store.get(keys::kVault), original);
  // Going back empties the reserve, and the offer to go back leaves the page with it.
  EXPECT_FALSE(l.store.get(keys::kReplacedVault));
  EXPECT_EQ(l.app.state().lastAction, "Coffre précédent rétabli");
  EXPECT_FALSE(l.htmlHas("Revenir au coffre précédent"));
  create(l, "first password");
  ASSERT_TRUE(l.app.state().vault);
  // The consent given at the start is there, so this is the original vault and not a new one.
  EXPECT_TRUE(l.app.state().vault->consents.localAnalysisAccepted);
}

TEST(VaultActions, TheKeptVaultGoesAtTheNextUnlockOrWithTheVault) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "first password");
  const std::string backup = exportedBackup(l);
  l.input("consent.localAnalysisAccepted", "true");  // the stored vault now differs from the backup
  // Used twice below. The ASSERT leaves only the lambda when it fails; the test itself goes on.
  auto restore = [&] {
    l.ui.files.push_back(Json{{"name", "sauvegarde.json"}, {"text", backup}});
    l.ui.confirmAnswers = {true};
    l.action("restoreBackup");
    ASSERT_TRUE(l.store.get(keys::kReplacedVault));
  };
  restore();
  create(l, "first password");
  ASSERT_TRUE(l.app.state().vault);
  EXPECT_FALSE(l.store.get(keys::kReplacedVault)) << "an unlock that works ends the need for a way back";

  l.input("consent.localAnalysisAccepted", "false");
  restore();
  create(l, "first password");
  l.ui.confirmAnswers = {true};
  l.action("deleteVault");
  EXPECT_FALSE(l.store.get(keys::kVault));
  EXPECT_FALSE(l.store.get(keys::kReplacedVault));
}

TEST(VaultActions, DuringADemonstrationTheRealVaultIsNeverDeletedNorReset) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  const std::string stored = *l.store.get(keys::kVault);
  // Locked, the demonstration shows no delete button, but the action can still be sent.
  for (auto [action, lockedFirst] : {std::pair{"deleteVault", false}, {"resetVault", false}, {"deleteVault", true},
                                     {"resetVault", true}}) {
    l.action("loadDemo", Json{{"scenario", "motor"}});
    ASSERT_TRUE(l.app.state().demoMode);
    // Both states are tried because the lock closes the demonstration's vault while demoMode stays
    // on, and the real vault has to be spared in either.
    if (lockedFirst) l.action("lockVault");
    // Cleared in every round, so that the two questions counted below are those of this action:
    // one answered no, one answered yes.
    l.ui.questions.clear();
    l.ui.confirmAnswers = {false};
    l.action(action);
    EXPECT_TRUE(l.app.state().demoMode) << action << ": a no changes nothing";
    l.ui.confirmAnswers = {true};
    l.action(action);
    // In the demonstration a reset asks once per attempt, like a deletion. Outside it, a reset
    // asks twice.
    ASSERT_EQ(l.ui.questions.size(), 2u) << action;
    EXPECT_EQ(l.ui.questions[0].rfind("Vous êtes dans la démonstration : seules ses données fictives seront effacées.",
                                      0),
              0u)
        << action;
    EXPECT_EQ(*l.store.get(keys::kVault), stored) << action;
    EXPECT_FALSE(l.app.state().demoMode) << action;
    // Leaving the demonstration does not open the real vault, which is why the test unlocks it at
    // the end.
    EXPECT_FALSE(l.app.state().vault) << action;
    EXPECT_EQ(l.app.state().lastAction, "Démonstration quittée, coffre réel intact") << action;
  }
  create(l, "correct horse");
  EXPECT_STREQ(l.app.state().vaultState(), "unlocked");
}

TEST(VaultActions, ExportDuringADemonstrationSaysItIsTheRealVault) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  l.action("loadDemo", Json{{"scenario", "motor"}});
  l.ui.confirmAnswers = {false};
  // The helper returns an empty text when no download was offered, so this means that the refusal
  // stopped the export.
  EXPECT_EQ(exportedBackup(l), "");
  ASSERT_EQ(l.ui.questions.size(), 1u);
  EXPECT_NE(l.ui.questions[0].find("la sauvegarde exportée sera celle de votre coffre réel"), std::string::npos);
  l.ui.confirmAnswers = {true};
  // The exported envelope is the stored one, character for character, and not the demonstration's
  // data.
  EXPECT_EQ(parseBackup(exportedBackup(l)), *l.store.get(keys::kVault));
}

TEST(VaultActions, ExportWithNothingStoredSaysSo) {
  TempDir dir;
  Launch l(dir.path());
  l.action("exportBackup");
  EXPECT_EQ(l.ui.messages.back(), "Aucun coffre local chiffré à sauvegarder.");
  // The message must not come along with an empty file to download.
  for (const auto& e : l.app.takeEffects()) EXPECT_NE(e["type"], "download");
}

TEST(VaultActions, DeleteAsksOnceResetAsksTwice) {
  TempDir dir;
  Launch l(dir.path());
  create(l, "correct horse");
  l.ui.confirmAnswers = {false};
  l.action("deleteVault");
  EXPECT_TRUE(l.store.get(keys::kVault).has_value());
  l.ui.confirmAnswers = {true};
  l.action("deleteVault");
  EXPECT_FALSE(l.store.get(keys::kVault).has_value());
  EXPECT_EQ(l.app.state().lastAction, "Coffre supprimé");
  // One question for the refused attempt and one for the accepted one.
  EXPECT_EQ(l.ui.questions.size(), 2u);

  create(l, "correct horse");
  l.action("lockVault");
  l.ui.questions.clear();
  // A yes followed by a no: the first answer alone must not reset anything.
  l.ui.confirmAnswers = {true, false};
  l.action("resetVault");
  EXPECT_TRUE(l.store.get(keys::kVault).has_value());
  l.ui.confirmAnswers = {true, true};
  l.action("resetVault");
  EXPECT_FALSE(l.store.get(keys::kVault).has_value());
  // Two attempts with two questions each, counted since the list was cleared above.
  EXPECT_EQ(l.ui.questions.size(), 4u);
  EXPECT_EQ(l.ui.questions[0].rfind("Réinitialiser le coffre local de test ? Cela supprime uniquement le coffre "
                                    "chiffré stocké par cette application sur ce poste.",
                                    0),
            0u);
  EXPECT_EQ(l.app.state().lastAction, "Coffre local réinitialisé");
  // With nothing left in the store the screen offers to create a vault and no longer to unlock
  // one.
  EXPECT_TRUE(l.htmlHas("Créer votre coffre local chiffré"));
}

TEST(VaultActions, FailedSaveIsReportedAndTheVaultStaysOpen) {
  TempDir dir;
  { Launch l(dir.path()); create(l, "correct horse"); }
  // In a child whose files may not grow, a large change cannot be written.
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  // The limit is set in a child because it applies to the whole process: once the hard limit is
  // lowered, an ordinary process cannot raise it again, and the later tests would inherit it.
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    // Going over the file size limit raises this signal, which ends the process by default.
    // Ignored, it lets the write fail with an error the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The child opens its own Launch. The parent closed its first one before the fork, as an
    // SQLite connection must not be carried across.
    Launch l(dir.path());
    create(l, "correct horse");
    // 256 KiB, set only after the unlock so that starting and opening are not hampered. The 2 MiB
    // text added below is eight times too large for any file the child writes.
    rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    l.app.state().vault->documents.push_back(DossierDocument{});
    l.app.state().vault->documents.back().ocrText = std::string(2 * 1024 * 1024, 'x');
    bool saved = l.app.saveVault();
    // Three fields with "|" between them: whether the save worked, the last message, and whether
    // the vault is still open with its new document. The parent does the checking, since a failed
    // check in the child would not reach the test's result.
    std::string out = std::string(saved ? "saved" : "failed") + "|" + l.ui.messages.back() + "|" +
                      (l.app.state().vault && l.app.state().vault->documents.size() == 1 ? "open" : "closed");
    (void)!write(pipefd[1], out.data(), out.size());
    // Leaves at once, without running destructors or exit handlers, so the copied test program
    // does not carry on with the remaining tests.
    _exit(0);
  }
  // The parent has to close its own writing end, or the read below would never see the end of the
  // data and would wait for ever.
  close(pipefd[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  // Collects the finished child, so that it has released the store before the vault is opened
  // again.
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(out.rfind("failed|Enregistrement du coffre impossible.", 0), 0u) << out;
  EXPECT_NE(out.find("|open"), std::string::npos) << out;
  Launch l(dir.path());
  create(l, "correct horse");
  // The document existed only in the child's memory.
  EXPECT_TRUE(l.app.state().vault->documents.empty()) << "the stored vault is the last good one";
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// Counts from the page's text. The search moves on by one character after a match, so overlapping
// pieces would count separately.
std::size_t countOf(const std::string& page, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = page.find(piece); at != std::string::npos; at = page.find(piece, at + 1)) ++n;
  return n;
}

// A large dossier's table comes a hundred rows at a time, newest first, until every
// document is shown; a new vault starts again at one page.
TEST(DocumentTable, ShowsAHundredRowsAtATimeUntilAll) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  // The documents are numbered from 0 in the order of the list, so the first page holds 0 to 99.
  for (int i = 0; i < 250; ++i) {
    DossierDocument d;
    d.id = "d" + std::to_string(i);
    d.name = "courrier-" + std::to_string(i) + ".pdf";
    l.app.state().vault->documents.push_back(d);
  }
  // The documents were pushed straight into the vault and not added by an action, so the state has
  // to be told before the table is read.
  documentsChanged(l.app.state());
  // Saved, so that the unlock at the end finds the 250 documents again and not an empty vault.
  ASSERT_TRUE(l.app.saveVault());
  l.section("vault");
  // One review button stands for one row. The page is read again at every call, so the count
  // follows the actions.
  const auto rowsShown = [&] { return countOf(l.app.html(), "data-action=\"reviewDocument\""); };
  EXPECT_EQ(rowsShown(), 100u);
  // Document 99 is the hundredth row and 100 would be the next one: the two checks fix both the
  // size of the page and its order.
  EXPECT_TRUE(l.htmlHas("aria-label=\"Relire courrier-99.pdf\""));
  EXPECT_FALSE(l.htmlHas("aria-label=\"Relire courrier-100.pdf\""));
  EXPECT_TRUE(l.htmlHas("100 documents affichés sur 250, les plus récents d"));
  l.action("showMoreDocuments");
  EXPECT_EQ(rowsShown(), 200u);
  // The button names what is left, 250 - 200 = 50, and not a full page.
  EXPECT_TRUE(l.htmlHas("Afficher 50 documents de plus"));
  l.action("showMoreDocuments");
  EXPECT_EQ(rowsShown(), 250u);
  // With every row on screen the button is gone.
  EXPECT_FALSE(l.htmlHas("showMoreDocuments"));

  l.action("lockVault");
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  l.section("vault");
  // All 250 documents are back from the store, but the number of rows asked for earlier did not
  // survive the lock.
  EXPECT_EQ(rowsShown(), 100u);
}

}  // namespace
}  // namespace ombrivel
