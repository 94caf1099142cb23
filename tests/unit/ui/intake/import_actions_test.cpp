// The import batch and the text review, through the real App with real readers.
#include "support/app_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include "vault/vault_crypto.h"
#include "ui/shell/settings_keys.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// What the page says of a file before it is read. The bytes come separately, through
// l.ui.fileBytes, and a file can be refused on this description alone, as the empty one and the
// docx are below.
Json fileMeta(const std::string& name, const std::string& type, size_t size) {
  return Json{{"name", name}, {"type", type}, {"size", size}};
}

// The text names the MDPH while the file name used with it, notification.txt, does not, so the
// organization expected after the import has to come from the content.
const std::string kLetter =
    "MDPH du Rhône. Notification de décision de la CDAPH. La commission a décidé un refus de l'allocation aux "
    "adultes handicapés (AAH). Vous pouvez former un recours administratif préalable dans un délai de deux mois "
    "à compter de la notification de cette décision.";

TEST(ImportActions, MixedBatchKeepsTheReadableFileAndReportsTheRefusals) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  l.ui.confirmAnswers = {true};  // consent to local analysis
  // Matched to the files by position: the letter is the third entry here and the third file below,
  // and it is reached although the two before it are not read.
  l.ui.fileBytes = {"", "PK\x03\x04 docx", kLetter};
  l.action("importFiles", Json{{"files", Json::array({fileMeta("vide.txt", "text/plain", 0),
                                                     fileMeta("lettre.docx", "application/vnd.openxmlformats", 9),
                                                     fileMeta("notification.txt", "text/plain", kLetter.size())})}});
  const AppState& s = l.app.state();
  ASSERT_EQ(s.vault->documents.size(), 1u);
  EXPECT_EQ(s.vault->documents[0].name, "notification.txt");
  EXPECT_EQ(s.vault->documents[0].organization, "MDPH");
  EXPECT_TRUE(s.vault->consents.localAnalysisAccepted);
  EXPECT_EQ(l.ui.bytesRead, 1) << "refused files are never read";
  // The last 16 bytes, not characters: the é takes two, so ", refusé(s) : 2" makes 16. What comes
  // before this ending is left unchecked.
  EXPECT_EQ(s.lastAction.substr(s.lastAction.size() - 16), ", refusé(s) : 2");
  EXPECT_EQ(s.activeSection, "dossier");
  ASSERT_FALSE(l.ui.messages.empty());
  EXPECT_NE(l.ui.messages.back().find("vide.txt ignoré : fichier vide."), std::string::npos);
  EXPECT_NE(l.ui.messages.back().find("lettre.docx ignoré : format non supporte pour la lecture locale."),
            std::string::npos);
  ASSERT_TRUE(s.vault->importReports);
  EXPECT_EQ(s.vault->importReports->front().rejectedCount, 2);
  EXPECT_EQ(s.vault->timeline.front().label, "Document importé : notification.txt");
  // Saved: the stored vault holds the document.
  Vault stored = decryptVault("correct horse", *l.store.get(keys::kVault));
  EXPECT_EQ(stored.documents.size(), 1u);

  // The same file again, in another letter case: a duplicate, and nothing is read.
  l.ui.fileBytes = {kLetter};
  // The first import moved the page to the dossier. Going back to the import section lets the
  // checks show that a batch adding nothing stays there and draws its refusal.
  l.section("import");
  l.action("importFiles", Json{{"files", Json::array({fileMeta("NOTIFICATION.TXT", "text/plain", kLetter.size())})}});
  EXPECT_EQ(l.app.state().lastAction, "Aucun document importé");
  EXPECT_EQ(l.app.state().activeSection, "import");
  // Still 1, the count left by the first batch: the duplicate was known from its description,
  // before any byte was asked for.
  EXPECT_EQ(l.ui.bytesRead, 1);
  EXPECT_TRUE(l.htmlHas("NOTIFICATION.TXT : doublon probable deja present dans le coffre"));
}

TEST(ImportActions, DecliningConsentChangesNothing) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  // The raw stored text, copied before the import and compared without decrypting it: any save
  // that changed a byte would show.
  std::string before = *l.store.get(keys::kVault);
  l.ui.confirmAnswers = {false};
  l.ui.fileBytes = {kLetter};
  l.action("importFiles", Json{{"files", Json::array({fileMeta("a.txt", "text/plain", kLetter.size())})}});
  EXPECT_TRUE(l.app.state().vault->documents.empty());
  EXPECT_FALSE(l.app.state().vault->consents.localAnalysisAccepted);
  EXPECT_EQ(*l.store.get(keys::kVault), before);
  EXPECT_EQ(l.ui.bytesRead, 0);
}

// While the batch is being read the person locks the vault, opens it again, or loads a
// demonstration: the batch belongs to the vault it started with and writes nothing.
TEST(ImportActions, ABatchWritesNothingWhenItsVaultWasClosedOrReplacedMeanwhile) {
  struct Case {
    const char* what;
    std::function<void(Launch&)> meanwhile;
  } cases[] = {
      {"locked", [](Launch& l) { l.action("lockVault"); }},
      {"locked and opened again",
       [](Launch& l) {
         // Same password and same stored content, so a vault is open again when the batch goes on.
         // Finding some vault open is not enough: the batch must tell this opening from the one it
         // began with.
         l.action("lockVault");
         l.action("unlockOrCreate", Json{{"password", "correct horse"}});
       }},
      {"replaced by a demonstration", [](Launch& l) { l.action("loadDemo", Json{{"scenario", "appeal"}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Launch l(dir.path());
    l.action("unlockOrCreate", Json{{"password", "correct horse"}});
    l.ui.confirmAnswers = {true};
    l.ui.fileBytes = {kLetter};
    bool done = false;
    // Changes the vault in the middle of the batch's reading. The flag keeps the change to one run
    // if the hook is called again, and tells afterwards that it was called at all.
    l.ui.whileReading = [&](int) {
      if (!done) c.meanwhile(l);
      done = true;
    };
    l.action("importFiles", Json{{"files", Json::array({fileMeta("notification.txt", "text/plain", kLetter.size())})}});
    EXPECT_TRUE(done);
    const AppState& s = l.app.state();
    EXPECT_NE(s.lastError.find("Import interrompu"), std::string::npos) << s.lastError;
    // No vault is left in the locked case, hence the test. The demonstration may bring documents
    // of its own, so the letter is looked for by name instead of expecting an empty list.
    if (s.vault) {
      for (const auto& d : s.vault->documents) EXPECT_NE(d.name, "notification.txt");
    }
    // What is stored still opens with the first password and is still empty in all three cases:
    // neither the batch nor the demonstration was saved over it.
    Vault stored = decryptVault("correct horse", *l.store.get(keys::kVault));
    EXPECT_TRUE(stored.documents.empty());
  }
}

// A scanned letter of two pages, each only a picture of its text (no text layer).
std::string scannedLetter(const TempDir& dir) {
  // Each page is 1240 by 1754 pixels at 150 per inch, about 8.27 by 11.69 inches, an A4 sheet. It
  // needs convert, img2pdf and the DejaVu font on the machine. The exit inside the loop makes one
  // failed page fail the whole command.
  const std::string cmd =
      "cd '" + dir.path() + "' && for p in 1 2; do convert -size 1240x1754 xc:white -density 150 -units "
      "PixelsPerInch -fill black -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 26 "
      "-annotate +90+160 'Maison départementale des personnes handicapées' "
      "-annotate +90+220 \"Page $p : notification de décision de la commission\" "
      "-annotate +90+280 'La commission a prononcé un refus de la prestation.' "
      "-annotate +90+340 'Recours possible dans un délai de deux mois.' page$p.png || exit 1; done && "
      "img2pdf page1.png page2.png -o courrier.pdf";
  // ASSERT needs a void function and this one returns a value, so the failure is recorded and the
  // run goes on, with an empty text if no file was made.
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make the scanned letter";
  std::ifstream in(dir.file("courrier.pdf"), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImportActions, AScannedPdfShowsItsPagesAndCanBeCancelledBetweenThem) {
  TempDir dir;
  const std::string pdf = scannedLetter(dir);
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  l.section("import");
  l.ui.confirmAnswers = {true};
  std::vector<std::string> lines;
  bool cancelOffered = true;
  // Called as the reading moves on, once for each page here. Returning true lets the import
  // continue; the second hook below returns false to cancel it.
  l.ui.whileProgress = [&] {
    lines.push_back(l.app.state().lastAction);
    // lines.back() is the line just added, so the push must come first. The brackets around it
    // require it to be the whole text of an element, and one miss keeps the flag false for good.
    cancelOffered = cancelOffered && l.htmlHas("data-cancel-import") && l.htmlHas(">" + lines.back() + "<");
    return true;
  };
  l.ui.fileBytes = {pdf};
  const Json files = Json{{"files", Json::array({fileMeta("courrier.pdf", "application/pdf", pdf.size())})}};
  l.action("importFiles", files);
  EXPECT_EQ(lines, (std::vector<std::string>{"Page 1/2 · courrier.pdf", "Page 2/2 · courrier.pdf"}));
  EXPECT_TRUE(cancelOffered) << "the screen shows the page line and the cancel button while reading";
  ASSERT_EQ(l.app.state().vault->documents.size(), 1u);
  const DossierDocument& d = l.app.state().vault->documents[0];
  EXPECT_EQ(d.organization, "MDPH");
  EXPECT_EQ(d.pageCount, 2);
  EXPECT_NE(std::find(d.notes.begin(), d.notes.end(), "PDF scanné lu par OCR · 2 pages"), d.notes.end());
  EXPECT_FALSE(l.app.state().importRunning) << "the page line and its button go with the import";

  // The same letter under another name, stopped at its first page: nothing is kept.
  const std::string before = *l.store.get(keys::kVault);
  // Both hooks fill the same vector, so the first import's two lines must go before the new ones
  // are counted.
  lines.clear();
  l.ui.whileProgress = [&] {
    lines.push_back(l.app.state().lastAction);
    return false;
  };
  l.ui.fileBytes = {pdf};
  l.action("importFiles", Json{{"files", Json::array({fileMeta("copie.pdf", "application/pdf", pdf.size())})}});
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(l.app.state().vault->documents.size(), 1u);
  EXPECT_EQ(l.app.state().lastAction, "Import annulé : aucun document ajouté");
  EXPECT_EQ(*l.store.get(keys::kVault), before);
  EXPECT_FALSE(l.app.state().importRunning);
}

TEST(ImportActions, TextReviewRewritesTheReading) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  l.input("consent.localAnalysisAccepted", "true");
  l.ui.fileBytes = {"note"};
  l.action("importFiles", Json{{"files", Json::array({fileMeta("note.txt", "text/plain", 4)})}});
  std::string id = l.app.state().vault->documents.at(0).id;
  // Blank is still an answer: the document is kept, but marked failed with metadata only. Not
  // answering is std::nullopt, as further down.
  l.ui.promptAnswers = {std::string("   ")};
  l.action("reviewDocument", Json{{"id", id}});
  const DossierDocument& d = l.app.state().vault->documents.at(0);
  EXPECT_EQ(d.ocrStatus, OcrStatus::failed);
  EXPECT_EQ(d.readingQuality, ReadingQuality::metadata_only);
  EXPECT_EQ(d.ocrError, "Texte court ou incomplet : analyse prudente.");
  EXPECT_EQ(d.notes.back(), "Aucun texte utile fourni après relecture");
  EXPECT_EQ(l.app.state().lastAction, "Texte du document relu : note.txt");
  EXPECT_EQ(l.app.state().vault->timeline.front().label, "Texte relu / corrigé : note.txt");
  EXPECT_EQ(l.app.state().vault->timeline.front().level, AlertLevel::warning);
  // Cancelling the question changes nothing.
  l.ui.promptAnswers = {std::nullopt};
  l.action("reviewDocument", Json{{"id", id}});
  EXPECT_EQ(l.app.state().vault->timeline.front().label, "Texte relu / corrigé : note.txt");
}

TEST(ImportScreen, ShowsTheLastReportOrItsEmptyText) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  l.section("import");
  // A new vault has no import report, so the empty text stands in its place.
  EXPECT_TRUE(l.htmlHas("Aucun import analysé dans ce coffre pour le moment."));
  EXPECT_TRUE(l.htmlHas("aria-label=\"Importer des fichiers par glisser-déposer ou sélection\""));
}

}  // namespace
}  // namespace ombrivel
