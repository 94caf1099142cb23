// The mobile screen's entry points through the real App: refusals and questions
// before anything is written, what one accepted import writes and saves, and the
// summary handed back to the phone.
#include "support/app_fixture.h"

#include "ui/shell/html.h"
#include "ui/shell/settings_keys.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// Used both to open the vault through the app and to decrypt the stored text in storedVault, so
// the two uses must keep sharing one value.
const char* kPassword = "correct horse";

// A launch whose vault is already open. The directory is declared before the launch because
// members are built in declaration order and the launch needs its path; destruction runs the other
// way, so the launch ends while the directory object still exists.
struct Opened {
  TempDir dir;
  Launch l{dir.path()};
  Opened() { l.action("unlockOrCreate", Json{{"password", kPassword}}); }
  // The vault as it lies in the store, still encrypted, or an empty string when nothing was
  // written. Comparing two of these shows whether a save changed anything, without decrypting.
  std::string stored() { return l.store.get(keys::kVault).value_or(""); }
  // Decrypts what the store holds instead of reading the app's memory, so an expectation on the
  // result proves that the change was saved and not just applied.
  Vault storedVault() { return decryptVault(kPassword, stored()); }
  void paste(const std::string& text) { l.action("importPastedMobilePacket", Json{{"text", text}}); }
};

// Carries both a mobile version and readable text, the two things whose absence raises a question
// in ARefusedQuestionLeavesTheVaultUnchanged. It can therefore be imported without any scripted
// answer.
const std::string kGoodPacket =
    R"({"schema":"ombrivel.mobile-transfer.v1","appVersion":"0.1.100","source":"Téléphone de Léa",)"
    R"("document":{"name":"cpam.txt","ocr_text":"Caisse primaire d'assurance maladie. Indemnites journalieres."}})";

// Each case gets its own directory and launch, so neither a notice nor a stored vault from one
// entry point can satisfy the checks of the next.
TEST(MobileEntryPoints, EachRefusesWithoutAVaultAndRemembersTheScreen) {
  struct Case {
    const char* action;
    Json args;
    const char* message;
  };
  // The arguments are usable in themselves: a small file, a good packet, a non-empty note, a known
  // mode. That leaves the closed vault as the reason for refusing. The wording differs per action,
  // so the expected message also shows which entry point answered.
  const Case cases[] = {
      {"openMobileFile", Json::object(), "Ouvrez ou créez un coffre local avant d'importer un paquet mobile réel."},
      {"importMobileFile", Json{{"files", Json::array({Json{{"name", "p.json"}, {"size", 10}}})}},
       "Ouvrez ou créez un coffre local avant d'importer un paquet mobile."},
      {"importPastedMobilePacket", Json{{"text", kGoodPacket}},
       "Ouvrez ou créez un coffre local avant d'importer un paquet mobile."},
      {"addMobileDictation", Json{{"text", "note"}}, "Ouvrez ou créez un coffre local avant d'ajouter une dictée mobile."},
      {"startQrPairing", Json{{"mode", "patient-pc"}},
       "Ouvrez ou créez un coffre local avant de recevoir un paquet mobile par QR."},
      {"exportDesktopSummary", Json::object(),
       "Ouvrez ou créez un coffre local avant d'exporter un résumé vers mobile."},
      {"copyDesktopSummary", Json::object(), "Ouvrez ou créez un coffre local avant de copier un résumé vers mobile."},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Launch l(dir.path());
    // The screen is chosen before the action so that lockedSection can be seen to hold "mobile"
    // afterwards.
    l.section("mobile");
    l.action(c.action, c.args);
    // Said beside the control, in the page, not in a dialog box.
    EXPECT_TRUE(l.ui.messages.empty()) << c.action;
    EXPECT_EQ(l.app.state().mobileNotice.text, c.message) << c.action;
    EXPECT_TRUE(l.app.state().mobileNotice.problem) << c.action;
    // The page holds escaped text, where an apostrophe becomes &#039;, so the raw message would
    // not be found in it.
    EXPECT_NE(l.app.html().find(escapeMarkup(c.message)), std::string::npos) << c.action;
    EXPECT_EQ(l.app.state().lockedSection, "mobile") << c.action;
    // The announced size of 10 is far under the limit, so a count of zero shows that the vault is
    // checked before the file is read.
    EXPECT_EQ(l.ui.bytesRead, 0) << c.action;
    EXPECT_TRUE(l.ui.clipboard.empty()) << c.action;
    // A refusal must not create a vault as a side effect: the key stays absent from the store.
    EXPECT_FALSE(l.store.get(keys::kVault)) << c.action;
  }
}

// Every case runs against the same open vault, and the stored text is compared with the copy taken
// before the first one, so a write by any case would show from that case on.
TEST(MobileEntryPoints, MalformedPacketsChangeNotOneByteOfTheVault) {
  Opened o;
  const std::string before = o.stored();
  // The brackets balance, 10,000 opened and 10,000 closed inside one object, so this is
  // well-formed JSON. It can only be refused for its depth, which is why its message differs from
  // the unreadable cases.
  const std::string deep = "{\"document\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
  struct Case {
    const char* why;
    std::string text;
    std::string message;
  };
  // Three kinds of refusal: nothing but blanks, text the parser rejects, and JSON that parses but
  // holds no document. In the UTF-8 case, byte C3 announces a two-byte character and 28 is not a
  // valid second byte. The unclosed string is 20,000,000 characters long, under the 26,214,400
  // limit tested for files below, and is expected to fail as unreadable and not as too large.
  const Case cases[] = {
      {"empty text area", "  \n ", "Aucun paquet mobile à importer depuis le texte collé."},
      {"not JSON", "{paquet", "Import mobile impossible : Texte JSON illisible."},
      {"list of numbers", "[1,2]", "Import mobile impossible : Aucun document ou dictée lisible dans le paquet mobile."},
      {"10 000 deep", deep, "Import mobile impossible : Texte JSON trop imbriqué (plus de 64 niveaux)."},
      {"invalid UTF-8", "{\"document\":{\"name\":\"\xc3\x28\"}}", "Import mobile impossible : Texte JSON illisible."},
      {"20 MB string never closed", "{\"document\":{\"ocr_text\":\"" + std::string(20'000'000, 'x'),
       "Import mobile impossible : Texte JSON illisible."},
      {"packet without document", R"({"appVersion":"0.1.100","metadata":{}})",
       "Import mobile impossible : Aucun document ou dictée lisible dans le paquet mobile."},
  };
  o.l.section("mobile");
  for (const auto& c : cases) {
    // Cleared by hand so that a notice left by the previous case cannot pass for this one's;
    // several cases expect the same text.
    o.l.app.state().mobileNotice = {};
    o.paste(c.text);
    EXPECT_TRUE(o.l.ui.messages.empty()) << c.why;
    const AppState::ControlNotice& notice = o.l.app.state().mobileNotice;
    // The control name ties the notice to the paste area, so that it is shown beside the field the
    // person just used.
    EXPECT_EQ(notice.control, "packet") << c.why;
    EXPECT_EQ(notice.text, c.message) << c.why;
    EXPECT_TRUE(o.l.app.state().vault->documents.empty()) << c.why;
    EXPECT_EQ(o.stored(), before) << c.why;
  }
}

TEST(MobileEntryPoints, ARefusedQuestionLeavesTheVaultUnchanged) {
  struct Case {
    const char* why;
    std::string text;
    // Scripted replies to the confirmation questions, handed to the fake interface before the
    // paste.
    std::deque<bool> answers;
    size_t documents;
    std::string question;
  };
  // The two packets each lack one thing. The first has text but no version; the second has version
  // 0.1.80, above the 0.1.64 minimum shown on the screen, but no text. Each refused row therefore
  // expects exactly one question. Accepted rows leave the question empty because it is compared
  // only when the import is refused.
  const Case cases[] = {
      {"no version: refused", R"({"document":{"name":"a.txt","ocr_text":"Courrier"}})", {false}, 0,
       "Paquet mobile partiellement compatible :\nPaquet 1 : version mobile absente. Compatibilité à vérifier.\n\n"
       "Importer quand même avec relecture obligatoire ?"},
      {"no version: accepted", R"({"document":{"name":"a.txt","ocr_text":"Courrier"}})", {true}, 1, ""},
      {"no readable text: refused", R"({"appVersion":"0.1.80","document":{"name":"photo.jpg"}})", {false}, 0,
       "Le paquet mobile ne contient pas de texte lisible. L'importer quand même comme repère à relire ?"},
      {"no readable text: accepted", R"({"appVersion":"0.1.80","document":{"name":"photo.jpg"}})", {true}, 1, ""},
  };
  for (const auto& c : cases) {
    // A new vault per case keeps the document count at 0 or 1; a shared one would add up the
    // accepted imports.
    Opened o;
    const std::string before = o.stored();
    o.l.ui.confirmAnswers = c.answers;
    o.paste(c.text);
    EXPECT_EQ(o.l.app.state().vault->documents.size(), c.documents) << c.why;
    if (c.documents == 0) {
      EXPECT_EQ(o.stored(), before) << c.why;
      // Asserted, not just expected, because the next line indexes the first question.
      ASSERT_EQ(o.l.ui.questions.size(), 1u) << c.why;
      EXPECT_EQ(o.l.ui.questions[0], c.question) << c.why;
    } else {
      EXPECT_EQ(o.storedVault().documents.size(), 1u) << c.why << ": saved";
    }
  }
  // An accepted warning stays visible after the import.
  Opened o;
  o.l.ui.confirmAnswers = {true};
  o.paste(R"({"document":{"name":"a.txt","ocr_text":"Courrier"}})");
  // The warning goes to lastError even though the import succeeded, so a filled lastError does not
  // by itself mean that nothing was imported.
  EXPECT_EQ(o.l.app.state().lastError, "Paquet 1 : version mobile absente. Compatibilité à vérifier.");
  EXPECT_EQ(o.storedVault().mobileImportHistory.at(0).warnings.size(), 1u);
}

// Follows one import through the three places it must reach: the state in memory, the encrypted
// store and the history on the mobile screen.
TEST(MobileEntryPoints, PastedPacketIsImportedSavedAndShown) {
  Opened o;
  o.paste(kGoodPacket);
  const AppState& s = o.l.app.state();
  ASSERT_EQ(s.vault->documents.size(), 1u);
  EXPECT_EQ(s.vault->documents[0].name, "cpam.txt");
  EXPECT_EQ(s.lastAction, "Paquet mobile importé : cpam.txt");
  // A successful import moves the person to the dossier, which is why the mobile section is
  // selected again below before its history is searched.
  EXPECT_EQ(s.activeSection, "dossier");
  Vault stored = o.storedVault();
  ASSERT_EQ(stored.mobileImportHistory.size(), 1u);
  EXPECT_EQ(stored.mobileImportHistory[0].source, "Téléphone de Léa");
  o.l.section("mobile");
  EXPECT_TRUE(o.l.htmlHas("Téléphone de Léa · 1 élément(s)"));
  EXPECT_TRUE(o.l.htmlHas("Import local sans alerte majeure."));
}

TEST(MobileEntryPoints, ChosenFileIsCheckedFromItsSizeBeforeBeingRead) {
  Opened o;
  // 25 × 1024 × 1024 bytes. One byte more divides to 25.00000095, which the message rounds to
  // 25.0, so the refused size reads the same as the limit.
  const double limit = 26214400;
  // Content is ready from the start, so the zero counts below come from the size check and not
  // from a file that had nothing to give.
  o.l.ui.fileBytes = {kGoodPacket};
  o.l.action("importMobileFile", Json{{"files", Json::array({Json{{"name", "gros.json"}, {"size", limit + 1}}})}});
  EXPECT_EQ(o.l.ui.bytesRead, 0);
  ASSERT_EQ(o.l.ui.messages.size(), 1u);
  EXPECT_EQ(o.l.ui.messages[0], "Paquet mobile trop volumineux (25.0 Mo).");

  // A page announcing an absurd size cannot make the message overflow.
  o.l.ui.messages.clear();
  // Divided by 1048576, this is about 9.5e293, a number that would take 294 digits written out in
  // full.
  o.l.action("importMobileFile", Json{{"files", Json::array({Json{{"name", "x.json"}, {"size", 1e300}}})}});
  EXPECT_EQ(o.l.ui.bytesRead, 0);
  ASSERT_EQ(o.l.ui.messages.size(), 1u);

  o.l.action("importMobileFile", Json{{"files", Json::array({Json{{"name", "paquet.ombrivel-transfer"},
                                                                  {"size", kGoodPacket.size()}}})}});
  // The counter goes up by one per file read, not by the file's length: the packet is far longer
  // than one byte. It is not reset, so 1 also confirms that the two refused files were not read.
  EXPECT_EQ(o.l.ui.bytesRead, 1);
  EXPECT_EQ(o.storedVault().documents.size(), 1u);

  // An empty file names where nothing was found.
  o.l.ui.messages.clear();
  // Size 0 is under the limit, so the file is read and the refusal comes from its empty content.
  // The message names the file where the pasted variant says "depuis le texte collé".
  o.l.ui.fileBytes = {""};
  o.l.action("importMobileFile", Json{{"files", Json::array({Json{{"name", "vide.json"}, {"size", 0}}})}});
  ASSERT_EQ(o.l.ui.messages.size(), 1u);
  EXPECT_EQ(o.l.ui.messages[0], "Aucun paquet mobile à importer depuis vide.json.");
}

// No section is selected here and the refusal is expected in messages; the tests that first select
// the mobile section expect theirs in mobileNotice. Keep that difference in mind when moving a
// check from one test to another.
TEST(MobileEntryPoints, PastedDictationBecomesANote) {
  Opened o;
  o.l.action("addMobileDictation", Json{{"text", "   "}});
  ASSERT_EQ(o.l.ui.messages.size(), 1u);
  EXPECT_EQ(o.l.ui.messages[0], "Collez d'abord le texte dicté ou saisi sur le téléphone.");

  o.l.action("addMobileDictation", Json{{"text", "  Je ne peux plus porter mes courses seule.  "}});
  const Vault& v = *o.l.app.state().vault;
  ASSERT_EQ(v.documents.size(), 1u);
  const DossierDocument& d = v.documents[0];
  EXPECT_EQ(d.name, "Dictée mobile - message utilisateur.txt");
  EXPECT_EQ(d.type, "Dictée mobile");
  // The text is optional, hence the fallback. A substring is searched, so the note may carry other
  // text around the dictated sentence.
  EXPECT_NE(d.ocrText.value_or("").find("Je ne peux plus porter mes courses seule."), std::string::npos);
  ASSERT_FALSE(d.intents.empty());
  // This intent must come first; the three tags below may stand anywhere in the list.
  EXPECT_EQ(d.intents[0], "MOBILE_DICTATION_TO_DESKTOP");
  for (const char* tag : {"TAG_MOBILE", "TAG_DICTEE", "TAG_NOTE"})
    EXPECT_NE(std::find(d.intents.begin(), d.intents.end(), tag), d.intents.end()) << tag;
  EXPECT_EQ(v.mobileImportHistory.at(0).source, "Saisie mobile / dictée collée");
  EXPECT_TRUE(o.l.ui.questions.empty()) << "a pasted dictation is not checked for compatibility";
}

// No vault is unlocked, so the one found in the state can only come from the example itself. It
// lives in memory in demonstration mode, and the store must stay without a vault.
TEST(MobileEntryPoints, ExampleOpensTheMotorDemonstrationWhenNoVaultIsOpen) {
  TempDir dir;
  Launch l(dir.path());
  l.action("loadMobileExample");
  const AppState& s = l.app.state();
  ASSERT_TRUE(s.vault);
  EXPECT_TRUE(s.demoMode);
  const DossierDocument& d = s.vault->documents.at(0);
  EXPECT_EQ(d.name, "Notification CDAPH mobile fictive OCR bruitee.txt");
  EXPECT_EQ(d.urgency, Urgency::attention);
  EXPECT_NE(std::find(d.intents.begin(), d.intents.end(), "TAG_PIECES_MANQUANTES"), d.intents.end());
  EXPECT_NE(std::find(d.intents.begin(), d.intents.end(), "MOBILE_COHERENCE_ALERTS"), d.intents.end());
  EXPECT_EQ(s.vault->mobileImportHistory.at(0).source, "Ombrivel Mobile - exemple fictif");
  EXPECT_FALSE(l.store.get(keys::kVault)) << "a demonstration is never stored";
}

TEST(MobileEntryPoints, TestPacketGoesToTheClipboardOnlyWhenItCan) {
  TempDir dir;
  Launch l(dir.path());
  l.action("copyMobileExample");
  ASSERT_EQ(l.ui.clipboard.size(), 1u);
  Json copied = Json::parse(l.ui.clipboard[0]);
  EXPECT_EQ(copied["schema"], "ombrivel.mobile-transfer.v1");
  EXPECT_EQ(copied["coherence"]["actions"].size(), 3u);
  // Looked for in the raw text because parsing discards indentation.
  EXPECT_NE(l.ui.clipboard[0].find("\n  \"appVersion\": \"0.1.123\""), std::string::npos) << "indented by two";
  EXPECT_EQ(l.app.state().lastAction, "Paquet mobile fictif copié dans le presse-papiers");

  // The pasted test packet imports as the example does, through the checks.
  l.action("unlockOrCreate", Json{{"password", kPassword}});
  l.action("importPastedMobilePacket", Json{{"text", l.ui.clipboard[0]}});
  // One packet yields two documents. No answer is scripted, since its version 0.1.123 is the
  // highest one the screen declares tested.
  EXPECT_EQ(l.app.state().vault->documents.size(), 2u) << "its document and its dictation";

  TempDir dir2;
  Launch failing(dir2.path());
  // Set before the action, on a separate launch, so that neither the earlier success message nor
  // the earlier clipboard content can hide a failure.
  failing.ui.clipboardWorks = false;
  failing.action("copyMobileExample");
  EXPECT_NE(failing.app.state().lastAction, "Paquet mobile fictif copié dans le presse-papiers");
  EXPECT_FALSE(failing.app.state().lastError.empty());
}

TEST(DesktopSummaryActions, ExportAndCopyAreRecordedNewestFirst) {
  Opened o;
  o.l.action("exportDesktopSummary");
  Json effects = o.l.app.takeEffects();
  // Points into effects, which must stay alive and unchanged while the pointer is used. It stays
  // null when no download was asked for.
  const Json* download = nullptr;
  for (const auto& e : effects)
    if (e["type"] == "download") download = &e;
  ASSERT_TRUE(download);
  const std::string name = (*download)["fileName"];
  EXPECT_EQ(name.rfind("ombrivel-desktop-vers-mobile-", 0), 0u);
  // The time in the name depends on the clock, so only the length is compared, against a sample
  // with a 19-character date and time.
  EXPECT_EQ(name.size(), std::string("ombrivel-desktop-vers-mobile-2026-06-12-08-30-00.ombrivel-transfer").size());
  Json summary = Json::parse((*download)["content"].get<std::string>());
  EXPECT_EQ(summary["schema"], "ombrivel.desktop-summary.v1");
  EXPECT_EQ(summary["dossier"]["documentsCount"], 0);
  EXPECT_EQ(o.l.app.state().lastAction, "Résumé logiciel exporté vers mobile");

  o.l.action("copyDesktopSummary");
  ASSERT_EQ(o.l.ui.clipboard.size(), 1u);
  EXPECT_EQ(Json::parse(o.l.ui.clipboard[0])["schema"], "ombrivel.desktop-summary.v1");
  // A decrypted copy: it keeps these two entries while the exports below change the stored
  // history.
  Vault stored = o.storedVault();
  ASSERT_EQ(stored.mobileExportHistory.size(), 2u);
  EXPECT_EQ(stored.mobileExportHistory[0].mode, "clipboard");
  EXPECT_EQ(stored.mobileExportHistory[1].mode, "file");
  // The summary came from the file export and entry 0 from the copy. They agree because the
  // dossier did not change in between.
  EXPECT_EQ(stored.mobileExportHistory[0].status, summary["dossier"]["status"].get<std::string>());

  // A clipboard that refuses records nothing.
  o.l.ui.clipboardWorks = false;
  o.l.action("copyDesktopSummary");
  EXPECT_EQ(o.storedVault().mobileExportHistory.size(), 2u);

  // Two entries are already there, so 21 more would make 23; the history is cut to 20.
  for (int i = 0; i < 21; ++i) o.l.action("exportDesktopSummary");
  EXPECT_EQ(o.storedVault().mobileExportHistory.size(), 20u);
  o.l.section("mobile");
  EXPECT_TRUE(o.l.htmlHas("Fichier exporté · " + stored.mobileExportHistory[0].status));
  EXPECT_TRUE(o.l.htmlHas("Historique local uniquement, sans contenu OCR ni document."));
}

TEST(MobileScreen, DrawsWithAndWithoutAVault) {
  TempDir dir;
  Launch l(dir.path());
  l.section("mobile");
  // The apostrophe in the last text is written as &#039; because htmlHas searches the page's
  // markup. The typographic ’ is found as it is.
  for (const char* text : {"Recevoir depuis mon téléphone.", "J’ai reçu un fichier → ouvrir le coffre",
                           "Aucun import mobile enregistré dans ce coffre.", "Choisissez un mode pour générer le QR.",
                           "Aucun résumé envoyé vers mobile dans ce coffre.", "Version mobile compatible : 0.1.64+ · "
                           "testée jusqu&#039;à 0.1.123"})
    EXPECT_TRUE(l.htmlHas(text)) << text;
  l.action("unlockOrCreate", Json{{"password", kPassword}});
  l.section("mobile");
  // With a vault open, the same button offers to import instead of offering to open the vault.
  EXPECT_TRUE(l.htmlHas("J’ai reçu un fichier → importer"));
  EXPECT_TRUE(l.htmlHas("accept=\".json,.ombrivel-transfer,application/json\""));
}

}  // namespace
}  // namespace ombrivel
