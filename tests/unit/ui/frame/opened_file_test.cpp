// A file opened with the program, through the real App: a packet is asked about by name
// and waits for a real vault if none is open; a backup goes to the restore and its
// question; a file the host could not read, or too large, is refused with nothing kept.
#include "support/app_fixture.h"

#include "core/clock.h"
#include "ui/shell/settings_keys.h"
#include "vault/backup.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// Used both to create the vaults and to decrypt the stored ones, so the two have to stay the same.
const char* kPassword = "correct horse";
// Carries a schema, a version and a source, and so brings only the opening question. The bare
// packet used further down lacks them and brings a second one.
const std::string kPacket =
    R"({"schema":"ombrivel.mobile-transfer.v1","appVersion":"0.1.100","source":"Téléphone de Léa",)"
    R"("document":{"name":"cpam.txt","ocr_text":"Caisse primaire d'assurance maladie. Indemnites journalieres."}})";
const std::string kWaiting =
    "Ouvrez ou créez votre coffre local : l'import du paquet mobile « paquet.ombrivel-transfer » vous sera "
    "proposé ensuite.";
const std::string kQuestion = "Importer le paquet mobile « paquet.ombrivel-transfer » dans votre coffre ?";

// The size is the text's real length in bytes. Cases about size limits write their arguments by
// hand to declare another one.
Json opened(const std::string& name, const std::string& text) {
  return Json{{"name", name}, {"size", text.size()}, {"text", text}};
}

// Decrypts what the store holds instead of asking the app, so it counts documents really saved. No
// stored vault and a vault without documents both give 0.
size_t storedDocuments(Launch& l) {
  auto stored = l.store.get(keys::kVault);
  return stored ? decryptVault(kPassword, *stored).documents.size() : 0;
}

// The packet's life is followed from the waiting message, through a demonstration, to the real
// vault. Accepting and refusing each get a new directory, since the outcome is saved.
TEST(OpenedFile, APacketWaitsForARealVaultThenIsAskedAboutOnce) {
  for (bool accepted : {true, false}) {
    TempDir dir;
    Launch l(dir.path());
    l.action("openGivenFile", opened("paquet.ombrivel-transfer", kPacket));
    ASSERT_EQ(l.ui.messages, std::vector<std::string>{kWaiting});
    EXPECT_TRUE(l.ui.questions.empty());
    // Keeping a packet waiting must not create a vault by itself.
    EXPECT_FALSE(l.store.get(keys::kVault));

    // A demonstration opens a vault, but not the one the packet waits for.
    l.action("loadDemo", Json{{"scenario", "motor"}});
    l.action("leaveDemo");
    EXPECT_TRUE(l.ui.questions.empty()) << "asked during the demonstration";

    // The answer is queued first because the question is asked while the unlocking action is being
    // handled.
    l.ui.confirmAnswers = {accepted};
    l.action("unlockOrCreate", Json{{"password", kPassword}});
    ASSERT_TRUE(l.app.state().vault);
    EXPECT_EQ(l.ui.questions, std::vector<std::string>{kQuestion});
    // Memory and store are checked separately: the document has to be in the open vault and in the
    // saved one.
    EXPECT_EQ(l.app.state().vault->documents.size(), accepted ? 1u : 0u);
    EXPECT_EQ(storedDocuments(l), accepted ? 1u : 0u);

    // Asked once: later events bring the question back no more.
    l.section("mobile");
    // Opening the vault a second time would ask again if the waiting action had not been cleared
    // the first time.
    l.action("lockVault");
    l.action("unlockOrCreate", Json{{"password", kPassword}});
    EXPECT_EQ(l.ui.questions.size(), 1u);
    EXPECT_EQ(storedDocuments(l), accepted ? 1u : 0u);
  }
}

TEST(OpenedFile, WithTheVaultOpenTheQuestionComesBeforeAnyWrite) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", kPassword}});
  // The stored text itself is kept for comparison, so any write that alters it shows, not only an
  // added document.
  const std::string before = l.store.get(keys::kVault).value_or("");
  l.ui.confirmAnswers = {false};
  l.action("openGivenFile", opened("paquet.ombrivel-transfer", kPacket));
  EXPECT_EQ(l.ui.questions, std::vector<std::string>{kQuestion});
  EXPECT_TRUE(l.app.state().vault->documents.empty());
  EXPECT_EQ(l.store.get(keys::kVault).value_or(""), before);

  // The usual import questions still follow the first one.
  l.ui.confirmAnswers = {true, false};
  // The first answer accepts the opening question and the second refuses the warning about a
  // partly compatible packet. With the question asked earlier that makes three, and the warning is
  // the last.
  l.action("openGivenFile", opened("paquet.ombrivel-transfer", R"({"document":{"name":"a.txt","ocr_text":"Courrier"}})"));
  ASSERT_EQ(l.ui.questions.size(), 3u);
  EXPECT_NE(l.ui.questions[2].find("Paquet mobile partiellement compatible"), std::string::npos) << l.ui.questions[2];
  EXPECT_EQ(l.store.get(keys::kVault).value_or(""), before);
}

TEST(OpenedFile, ABackupGoesToTheRestoreWhateverItsName) {
  TempDir source;
  std::string backup;
  {
    // The source app is closed at the end of this block; only the backup text goes on to the
    // restores.
    Launch l(source.path());
    l.action("unlockOrCreate", Json{{"password", kPassword}});
    backup = buildBackupText(l.store.get(keys::kVault), now());
  }
  // The encrypted vault inside the backup; an accepted restore has to store exactly this text.
  const std::string envelope = parseBackup(backup);
  // The second name has a packet's extension, yet both go to the restore: the content decides, not
  // the name.
  for (const char* name : {"ombrivel-coffre-local-2026-06-12-08-30-00.json", "renomme.ombrivel-transfer"}) {
    for (bool accepted : {true, false}) {
      TempDir dir;
      Launch l(dir.path());
      l.ui.confirmAnswers = {accepted};
      l.action("openGivenFile", opened(name, backup));
      ASSERT_EQ(l.ui.questions.size(), 1u) << name;
      // A result of 0 from rfind means the question begins with this text.
      EXPECT_EQ(l.ui.questions[0].rfind("Importer cette sauvegarde chiffrée ?", 0), 0u) << l.ui.questions[0];
      EXPECT_EQ(l.store.get(keys::kVault), accepted ? std::optional<std::string>(envelope) : std::nullopt) << name;
      // No vault is open here, yet the question comes at once and nothing is left waiting, unlike
      // with a packet.
      EXPECT_FALSE(l.app.state().actionOnceVaultOpens) << name;
    }
  }
}

TEST(OpenedFile, RefusalsKeepNothingAndAskNothing) {
  struct Case {
    const char* why;
    Json args;
    std::string message;
  };
  // The sizes are shown in units of 1048576 bytes: 73400320 gives 70.0 and 31457280 gives 30.0.
  // The last case sends the short valid packet with a large declared size, so the size alone
  // causes its refusal.
  const Case cases[] = {
      {"the host could not read it", Json{{"name", "absent.json"}, {"failure", "unreadable"}},
       "Le fichier « absent.json » n'a pas pu être lu. Vérifiez qu'il existe et qu'il est lisible."},
      {"too large for the host to read", Json{{"name", "gros.json"}, {"size", 73400320}, {"failure", "tooLarge"}},
       "Fichier trop volumineux pour être ouvert dans Ombrivel (70.0 Mo) : « gros.json »."},
      {"read, but too large for a packet",
       Json{{"name", "gros.ombrivel-transfer"}, {"size", 31457280}, {"text", kPacket}},
       "Paquet mobile trop volumineux (30.0 Mo)."},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Launch l(dir.path());
    l.action("openGivenFile", c.args);
    EXPECT_EQ(l.ui.messages, std::vector<std::string>{c.message}) << c.why;
    EXPECT_TRUE(l.ui.questions.empty()) << c.why;
    EXPECT_FALSE(l.app.state().actionOnceVaultOpens) << c.why;
    // Opening a vault is what would release a waiting packet, so no question and no document after
    // it shows that the refused file left nothing behind.
    l.action("unlockOrCreate", Json{{"password", kPassword}});
    EXPECT_TRUE(l.ui.questions.empty()) << c.why;
    EXPECT_EQ(storedDocuments(l), 0u) << c.why;
  }
}

}  // namespace
}  // namespace ombrivel
