// The reports a person copies or prints: the bug report, the local diagnostic, the
// certificate template's file name and its printable summary. None of them may carry a
// password or a document's text.
#include <gtest/gtest.h>

#include <string>

#include "ui/shell/app_state.h"
#include "ui/shell/html.h"
#include "demo/demo_scenarios.h"
#include "reports/bug_report.h"
#include "reports/certificate_template.h"
#include "reports/local_diagnostic.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace ombrivel {
namespace {

TimePoint at(const char* iso) {
  TimePoint t;
  // ASSERT_TRUE returns without a value and cannot be used in a function that returns one, so a
  // bad date is reported here and the test goes on.
  EXPECT_TRUE(parseIsoTime(iso, t));
  return t;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(BugReport, StatesTheSessionAndSaysAucuneWithoutError) {
  // A default context is a session that has just started: no vault, hence "verrouillé" and 0
  // documents, and no error, hence "Aucune".
  ReportContext c;
  const std::string fresh = bugReport(c, at("2026-12-16T06:00:00.000Z"));
  EXPECT_EQ(fresh,
            "Rapport bug Ombrivel Logiciel\nDate locale : 2026-12-16T06:00:00.000Z\nVersion : 0.1.159-lab\n"
            "Rôle : Particulier\nMode démo : non\nÉtat coffre : verrouillé\nDocuments : 0\nDernière action : Démarrage\n"
            "Dernière erreur : Aucune\nConfidentialité : ce rapport ne contient pas de document, texte OCR, audio ou "
            "donnée médicale.");
  c.role = Role::pro;
  c.demoMode = true;
  // The role is given to the scenario as well as to the context, so the demonstration vault and
  // the session agree on Pro.
  c.vault = demoScenarioVault("motor", Role::pro);
  c.lastError = "Lecture impossible.";
  const std::string demo = bugReport(c, at("2026-12-16T06:00:00.000Z"));
  // Matching the four lines as one string also fixes their order and that nothing stands between
  // them.
  EXPECT_TRUE(has(demo, "Rôle : Pro\nMode démo : oui\nÉtat coffre : ouvert\nDocuments : 4\n"));
  EXPECT_TRUE(has(demo, "Dernière erreur : Lecture impossible."));
}

TEST(LocalDiagnostic, WithoutVaultSaysSoOnEveryDossierLine) {
  // The three components cover the forms a line can take: working without a size gives "OK",
  // failing gives "ERREUR" with its reason in brackets, and a size of 2048 bytes gives "OK (2
  // Ko)".
  const std::vector<OcrComponentStatus> ocr = {{"Moteur OCR Tesseract 5.3.0", true, "", std::nullopt},
                                               {"Langue française (fra.traineddata)", false, "fichier introuvable", std::nullopt},
                                               {"Lecture PDF Poppler 22.12.0", true, "", std::int64_t{2048}}};
  const std::string r = localDiagnosticReport(ReportContext{}, ocr, at("2026-12-16T06:00:00.000Z"));
  for (const char* line : {"Type de données : coffre fermé - aucune donnée chargée", "Coffre ouvert : non",
                           "Documents chargés : 0", "Score dossier : coffre fermé ou vide",
                           "Solidité du dossier : non calculée", "Contradictions simples : 0",
                           "- Dernière session QR : aucune dans cette session", "- Statut réception QR : aucun",
                           "- Dernière vérification : non vérifiée", "- Statut : aucune vérification",
                           "Rôle : Particulier", "- Moteur OCR Tesseract 5.3.0 : OK",
                           "- Langue française (fra.traineddata) : ERREUR (fichier introuvable)",
                           "- Lecture PDF Poppler 22.12.0 : OK (2 Ko)", "Dernière erreur : Aucune"})
    EXPECT_TRUE(has(r, line)) << line;
}

TEST(LocalDiagnostic, DataKindFollowsTheMode) {
  struct Case {
    bool presentation, demo, open;
    const char* kind;
  };
  // The rows show which mode wins. Presentation comes before demonstration when both are set,
  // demonstration comes before an open vault, and an open vault alone is the person's own dossier.
  const Case cases[] = {{true, true, true, "présentation Pro - données fictives uniquement"},
                        {false, true, true, "démonstration - données fictives uniquement"},
                        {false, false, true, "dossier local utilisateur"},
                        {false, false, false, "coffre fermé - aucune donnée chargée"}};
  for (const Case& k : cases) {
    ReportContext c;
    c.presentationMode = k.presentation;
    c.demoMode = k.demo;
    // An empty vault that is present counts as open; the wording depends on whether there is a
    // vault, not on what it holds.
    if (k.open) c.vault = Vault{};
    EXPECT_TRUE(has(localDiagnosticReport(c, {}, now()), std::string("Type de données : ") + k.kind)) << k.kind;
  }
}

TEST(LocalDiagnostic, PairingShowsItsLabelAndAddressNeverItsToken) {
  ReportContext c;
  c.localQrTransfer = Json{{"session",
                            {{"receiverLabel", "Patient vers son ordinateur Ombrivel"},
                             {"expiresAt", "2026-12-16T06:05:00.000Z"},
                             {"uploadUrl", "http://192.168.1.20:41000/ombrivel-local-transfer"},
                             {"oneTimeToken", "0123456789abcdef0123456789abcdef0123456789abcdef"}}},
                           {"receiverStatus", "listening"}};
  const std::string r = localDiagnosticReport(c, {}, now());
  EXPECT_TRUE(has(r, "- Dernière session QR : Patient vers son ordinateur Ombrivel, expire 2026-12-16T06:05:00.000Z"));
  EXPECT_TRUE(has(r, "- Statut réception QR : réception directe active"));
  EXPECT_TRUE(has(r, "- Adresse réception QR : http://192.168.1.20:41000/ombrivel-local-transfer"));
  // Looks for the first sixteen characters of the token, a group it repeats three times, so a
  // shortened token in the report fails too.
  EXPECT_FALSE(has(r, "0123456789abcdef"));
}

TEST(CertificateTemplate, FileNameSlugFollowsTheDemonstration) {
  // Hour, minute and second differ, so a swap would show in the file name. They are written with
  // two digits, 06-07-08, and the milliseconds are dropped.
  const TimePoint t = at("2026-12-16T06:07:08.000Z");
  // Without a scenario the slug falls back to "certificat-medical"; "motor" replaces it with the
  // slug of its own profile.
  EXPECT_EQ(certificateTemplateFileName("", t), "ombrivel-trame-editable-certificat-certificat-medical-2026-12-16-06-07-08.txt");
  EXPECT_EQ(certificateTemplateFileName("motor", t),
            "ombrivel-trame-editable-certificat-mobilite-mdph-pch-2026-12-16-06-07-08.txt");
}

// Through the application: a real vault holding a known secret, then every report.
TEST(ReportsInApp, NoPasswordNorDocumentTextLeaves) {
  const std::string password = "mot-de-passe-tres-secret-4242";
  const std::string secret = "ZORGLUBSECRET";
  testing::TempDir dir;
  testing::Launch l(dir.path());
  l.action("chooseRole", Json{{"role", "home"}});
  l.action("unlockOrCreate", Json{{"password", password}});
  // The vault is an optional dereferenced further down, so the test must stop here if creating it
  // failed.
  ASSERT_TRUE(l.app.state().hasVault());
  DossierDocument d;
  d.id = "1";
  d.name = "Courrier.pdf";
  d.type = "Courrier administratif";
  d.organization = "MDPH";
  d.addedAt = isoTime(now());
  // The secret goes into both the read text and the notes, so a report that quoted either one
  // would be caught.
  d.ocrText = "Le mot " + secret + " est dans ce courrier.";
  d.notes = {secret};
  // The document is put straight into the state, without an import, so its content is exactly what
  // was written above.
  l.app.state().vault->documents.push_back(d);

  l.action("copyBugReport");
  // Running the diagnostic opens its section and stores the report; it does not touch the
  // clipboard. Of the three actions just two copy, which is why the clipboard holds two texts: the
  // bug report, then the diagnostic.
  l.action("runLocalDiagnostic");
  l.action("copyLocalDiagnostic");
  ASSERT_EQ(l.ui.clipboard.size(), 2u);
  EXPECT_EQ(l.app.state().activeSection, "diagnostic");
  EXPECT_EQ(l.app.state().lastAction, "Diagnostic local exécuté");
  for (const std::string& report : {l.ui.clipboard[0], l.ui.clipboard[1], l.app.state().diagnosticReport}) {
    EXPECT_FALSE(has(report, password));
    EXPECT_FALSE(has(report, secret));
  }
  // Shows that the report did see the document. Without this, finding no secret could simply mean
  // that the vault was empty.
  EXPECT_TRUE(has(l.ui.clipboard[0], "Documents : 1"));
  EXPECT_TRUE(has(l.ui.clipboard[1], "Coffre chiffré local présent : oui"));
  EXPECT_TRUE(l.htmlHas("Rapport diagnostic Ombrivel Logiciel"));
  EXPECT_EQ(l.ui.messages, (std::vector<std::string>{"Rapport bug copié.", "Rapport diagnostic copié."}));

  // A clipboard that refuses is said.
  l.ui.clipboardWorks = false;
  l.action("copyBugReport");
  EXPECT_EQ(l.ui.messages.back(), "Copie impossible : le presse-papiers n'est pas disponible.");
}

TEST(ReportsInApp, CertificatePreviewTakesTheSectionAreaWithoutDrawing) {
  testing::TempDir dir;
  testing::Launch l(dir.path());
  // With no vault open the request is refused with a message, before any preview is made.
  l.action("showCertificatePrintPreview", Json{{"text", "x"}});
  EXPECT_EQ(l.ui.messages.back(), "Ouvrez un coffre ou chargez une démonstration avant de préparer le PDF certificat.");

  l.action("loadDemo", Json{{"scenario", "motor"}});
  l.section("certificate");
  // Loading the demonstration and opening the section leave effects and a drawn mark behind. Both
  // are taken here so that what is read after the next action comes from the preview alone.
  l.app.takeEffects();
  l.app.takeDrawn();
  l.action("showCertificatePrintPreview", Json{{"text", "  Trame relue par le médecin.  "}});
  // No full drawing took place: the preview reaches the window as a single effect that replaces
  // the section area.
  EXPECT_FALSE(l.app.takeDrawn());
  const Json effects = l.app.takeEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]["target"], "section-area");
  const std::string preview = effects[0]["html"];
  EXPECT_TRUE(has(preview, "<h1>" + escapeMarkup("Résumé fonctionnel pour consultation / certificat médical MDPH")));
  // The closing tag directly after the full stop shows that the spaces around the submitted text
  // were trimmed before display.
  EXPECT_TRUE(has(preview, "Trame relue par le médecin.</pre>"));
  EXPECT_TRUE(has(preview, escapeMarkup("Profil fictif :")));
  // The trimmed text is kept in the state, and the copy action below, which receives no text of
  // its own, puts that same text on the clipboard.
  EXPECT_EQ(l.app.state().certificateDraftText, "Trame relue par le médecin.");
  EXPECT_EQ(l.app.state().lastAction, "Résumé certificat médical préparé pour impression");

  l.action("copyCertificatePrintText");
  EXPECT_EQ(l.ui.clipboard.back(), "Trame relue par le médecin.");
  EXPECT_EQ(l.ui.messages.back(), "Texte du résumé certificat copié.");
}

}  // namespace
}  // namespace ombrivel
