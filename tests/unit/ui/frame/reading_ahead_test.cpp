// A vault just opened is read ahead in the background: the first drawing of the heavy
// sections then reads no document again, and closing the vault while the reading is
// under way leaves nothing read behind.
#include "ui/frame/interface.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/shell/reading_ahead.h"
#include "ui/shell/sections.h"
#include "ui/shell/settings_keys.h"
#include "vault/vault_crypto.h"
#include "core/document_memo.h"
#include "support/app_fixture.h"

namespace ombrivel {
namespace {

Vault lettersVault(int count) {
  static const std::vector<std::string> texts = {
      "Notification MDPH. La CDAPH a refusé la PCH. Vous pouvez former un recours dans un délai de deux mois.",
      "Certificat médical : marche limitée à 200 mètres, douleur 6/10, aide humaine pour la toilette.",
      "La CPAM vous informe de la fin de vos indemnités journalières au 12/05/2025.",
      "Projet de vie : je marche peu, j'ai besoin d'aide pour les courses et l'habillage.",
  };
  Vault v;
  for (int i = 0; i < count; ++i) {
    DossierDocument d;
    d.id = "doc-" + std::to_string(i);
    d.name = "courrier-" + std::to_string(i) + ".pdf";
    d.ocrText = texts[static_cast<std::size_t>(i) % texts.size()] + " Référence " + std::to_string(i) + ".";
    v.documents.push_back(std::move(d));
  }
  return v;
}

TEST(ReadingAhead, FirstVisitsOfTheHeavySectionsReadNoDocumentAgain) {
  forgetDossierScreenMemo();
  forgetDocumentMemos();
  for (Role role : {Role::home, Role::pro}) {
    AppState s;
    s.roleStored = true;
    s.role = role;
    replaceVault(s, lettersVault(40));
    s.vault->role = role;
    startReadingAhead(*s.vault, readDossierAhead);
    waitForReadingAhead();
    const std::uint64_t read = documentMemoReads();
    for (const char* section : {"dossier", "decision", "certificate", "home", "summary", "alerts"}) {
      s.activeSection = section;
      drawPage(View{s, true});
      EXPECT_EQ(documentMemoReads(), read) << section << " read documents the reading ahead had read";
    }
    closeVault(s);
  }
}

// The window does not wait for the reading: drawing while it runs shares its memos and
// must give the very page that a drawing with nothing read ahead gives.
TEST(ReadingAhead, DrawingWhileItRunsGivesTheSamePages) {
  const std::vector<std::string> sections = {"dossier", "decision", "certificate", "summary"};
  auto pagesOf = [&](AppState& s) {
    std::vector<std::string> pages;
    for (const std::string& section : sections) {
      s.activeSection = section;
      pages.push_back(drawPage(View{s, true}));
    }
    return pages;
  };
  AppState alone;
  alone.roleStored = true;
  replaceVault(alone, lettersVault(120));
  const std::vector<std::string> expected = pagesOf(alone);
  closeVault(alone);

  AppState s;
  s.roleStored = true;
  replaceVault(s, lettersVault(120));
  startReadingAhead(*s.vault, readDossierAhead);
  EXPECT_EQ(pagesOf(s), expected);
  closeVault(s);
}

TEST(ReadingAhead, ClosingTheVaultStopsItAndKeepsNothingRead) {
  testing::TempDir dir;
  testing::Launch l(dir.path());
  l.app.readDocumentsAhead();
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  ASSERT_TRUE(l.app.state().vault);
  // Many letters, so that the reading is still under way when the vault locks.
  Vault big = lettersVault(300);
  replaceVault(l.app.state(), big);
  startReadingAhead(big, readDossierAhead);
  l.action("lockVault", Json::object());
  EXPECT_FALSE(l.app.state().vault);
  EXPECT_EQ(keptDocumentValues(), 0u);
}

// The program's sessions start it only once the unlock's answer is out, so that its
// analyses do not hold that answer back: until then nothing is read.
TEST(ReadingAhead, DeferredItStartsOnlyWhenAsked) {
  forgetDossierScreenMemo();
  forgetDocumentMemos();
  testing::TempDir dir;
  testing::Launch l(dir.path());
  l.store.set(keys::kVault, encryptVault("correct horse", lettersVault(40)));
  l.app.readDocumentsAhead();
  l.app.deferReadingAhead(true);
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  ASSERT_TRUE(l.app.state().vault);
  const std::uint64_t before = documentMemoReads();  // the first drawing's own
  waitForReadingAhead();
  EXPECT_EQ(documentMemoReads(), before) << "read before it was asked";
  l.app.startReadingAheadIfDue();
  waitForReadingAhead();
  EXPECT_GT(documentMemoReads(), before);
  const std::uint64_t read = documentMemoReads();
  l.app.startReadingAheadIfDue();  // the same vault is not read twice
  waitForReadingAhead();
  EXPECT_EQ(documentMemoReads(), read);
  l.action("lockVault", Json::object());
}

// While the lock screen waits, the demonstration's dossier is read once so that the
// analyses' tables exist; once a vault has been opened, nothing is read without one.
TEST(ReadingAhead, TheLockScreenPreparesOnceAndNeverAfterAVaultWasOpen) {
  forgetDocumentMemos();
  testing::TempDir dir;
  testing::Launch l(dir.path());
  l.app.readDocumentsAhead();
  const std::uint64_t atStart = documentMemoReads();
  l.app.startReadingAheadIfDue();  // as a session does once the lock screen is out
  waitForReadingAhead();
  const std::uint64_t prepared = documentMemoReads();
  EXPECT_GT(prepared, atStart) << "nothing was read while the lock screen waited";
  l.app.startReadingAheadIfDue();
  waitForReadingAhead();
  EXPECT_EQ(documentMemoReads(), prepared) << "prepared twice";

  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  ASSERT_TRUE(l.app.state().vault);
  waitForReadingAhead();
  l.action("lockVault", Json::object());
  waitForReadingAhead();
  EXPECT_EQ(keptDocumentValues(), 0u) << "the demonstration was read again after the lock";
}

}  // namespace
}  // namespace ombrivel
