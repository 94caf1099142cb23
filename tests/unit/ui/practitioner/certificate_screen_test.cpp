// The section "CERFA & Formulaires" through the application: the library follows the
// search, the assistant reads the open dossier (or an empty one), typing in the live
// check redraws its result alone, and the working text is the professional's once edited.
#include <gtest/gtest.h>

#include <string>

#include "ui/shell/app_state.h"
#include "ui/shell/html.h"
#include "practitioner/certificate_analysis.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace ombrivel {
namespace {

using testing::Launch;

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa".
std::size_t count(const std::string& html, const std::string& text) {
  std::size_t n = 0;
  for (auto at = html.find(text); at != std::string::npos; at = html.find(text, at + 1)) ++n;
  return n;
}

// The name also serves as the id, so documents placed in one vault need different names.
DossierDocument document(const std::string& name, const std::string& type, const std::string& organization,
                         const std::string& text) {
  DossierDocument d;
  d.id = name;
  d.name = name;
  d.type = type;
  d.organization = organization;
  d.addedAt = isoTime(now());
  d.ocrText = text;
  return d;
}

// A pro launch on the certificate section with the given documents open (no password:
// nothing is written).
struct CertificateLaunch {
  // The directory and the launch are declared at the end of the struct, but in that order, because
  // the launch is built from the directory's path. When open is false the documents are ignored
  // and the state has no vault.
  explicit CertificateLaunch(std::vector<DossierDocument> documents, bool open = true) : l(dir.path()) {
    l.action("chooseRole", Json{{"role", "pro"}});
    l.app.state().showProSplash = false;
    if (open) {
      Vault v;
      v.documents = std::move(documents);
      // The vault is placed straight into the state without going through unlockOrCreate, which is
      // why no password is involved.
      replaceVault(l.app.state(), std::move(v));
    }
    l.section("certificate");
    // Drops the effects of the setup, so that tests can count effects from zero.
    l.app.takeEffects();
  }
  std::string html() const { return l.app.html(); }
  // For plain text as a person reads it, which is escaped first. Markup has to be searched with
  // l.htmlHas, since escaping would alter its brackets and quotes.
  bool has(const std::string& text) const { return l.htmlHas(escapeMarkup(text)); }

  testing::TempDir dir;
  Launch l;
};

// Its 500 m stands against the 100 m of certificateOnly, and this gap is what makes the live check
// report a strong contradiction.
const std::string kPlaceholder = "la personne marche 500 m sans aide, sans douleur particulière.";

std::vector<DossierDocument> certificateOnly() {
  return {document("Certificat.pdf", "Certificat médical", "Médecin",
                   "Marche limitée à 100 m avec une canne. Douleur 7/10.")};
}

TEST(CertificateScreen, LockedVaultShowsTheEmptyDossierAnalysis) {
  CertificateLaunch c({}, false);
  EXPECT_TRUE(c.has("12/100 — Certificat fragile pour commission"));
  EXPECT_TRUE(c.has("Aucun certificat clairement reconnu. Importer ou scanner le certificat médical pour obtenir une "
                    "lecture plus utile."));
  EXPECT_TRUE(c.l.htmlHas("id=\"certificate-assistant-anchor\""));
  // The whole catalogue; the search test below expects the same 19 for an empty query.
  EXPECT_EQ(count(c.html(), "class=\"panel form-card\""), 19u);
}

TEST(CertificateScreen, DetectedDocumentsNameTheirOrganisation) {
  auto docs = certificateOnly();
  // The organisation is left empty on purpose, so the line must fall back to "organisme à
  // vérifier".
  docs.push_back(document("Bilan.pdf", "Certificat médical", "", "Certificat du médecin."));
  CertificateLaunch c(docs);
  EXPECT_TRUE(c.has("Certificat.pdf · Certificat médical · Médecin"));
  EXPECT_TRUE(c.has("Bilan.pdf · Certificat médical · organisme à vérifier"));
}

TEST(CertificateScreen, SearchAndFamiliesDriveTheCardsNotTheQuickAccess) {
  struct Case {
    const char* action;
    const char* query;
    std::size_t cards;
  };
  // All rows run on one launch, each query replacing the one before it, through either the search
  // action or the typed field. The last row empties the query and must bring back all 19 cards,
  // right after one that left a single card.
  const Case cases[] = {
      {"searchForms", "MDPH", 13},       {"searchForms", "Dépendance", 1}, {"input:formsQuery", "MDPH PCH", 0},
      {"input:formsQuery", "15695", 1},  {"input:formsQuery", "", 19},
  };
  CertificateLaunch c({});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.query);
    if (std::string(k.action) == "searchForms")
      c.l.action("searchForms", Json{{"query", k.query}});
    else
      c.l.input("formsQuery", k.query);
    EXPECT_EQ(count(c.html(), "class=\"panel form-card\""), k.cards);
    // The "nothing found" message must appear exactly when no card is drawn.
    EXPECT_EQ(c.has("Aucun formulaire trouvé"), k.cards == 0);
    // The family's count stays at 3 whatever the query, even when it leaves no card: quick access
    // is not filtered.
    EXPECT_TRUE(c.l.htmlHas("MDPH / Handicap</strong><span>3 formulaire(s)"));
  }
  // Leaving the section forgets the query; the selection stays.
  c.l.action("searchForms", Json{{"query", "CAF"}});
  c.l.section("dossier");
  EXPECT_EQ(c.l.app.state().formsQuery, "");
}

TEST(CertificateScreen, SelectingAFormScrollsToItsPanelOrToTheAssistant) {
  CertificateLaunch c({});
  c.l.action("selectCerfaForm", Json{{"form", "cpam-ald"}});
  EXPECT_EQ(c.l.app.state().selectedCerfaFormId, "cpam-ald");
  // The scroll request is the last effect of the action, hence back().
  EXPECT_EQ(c.l.app.takeEffects().back()["target"], "selected-cerfa-preparation");
  EXPECT_TRUE(c.has("Préparer une synthèse imprimable"));

  c.l.action("selectCerfaForm", Json{{"form", "mdph-certificat-medical"}, {"scroll", "assistant"}});
  EXPECT_EQ(c.l.app.takeEffects().back()["target"], "certificate-assistant-anchor");
  EXPECT_TRUE(c.has("Préparer le certificat médical"));

  // A stale selection still shows a form: the first of the catalogue.
  c.l.action("selectCerfaForm", Json{{"form", "formulaire-disparu"}});
  // The unknown id raises no error; the page falls back when it draws.
  EXPECT_TRUE(c.l.htmlHas("<h2>Demande ou renouvellement de prestations handicap</h2>"));
}

TEST(CertificateScreen, OtherSectionsOpenTheAssistantInView) {
  CertificateLaunch c({});
  c.l.section("home");
  // Removes what going home produced, so the target checked below belongs to
  // openCertificateAssistant.
  c.l.app.takeEffects();
  c.l.action("openCertificateAssistant");
  EXPECT_EQ(c.l.app.state().activeSection, "certificate");
  EXPECT_EQ(c.l.app.takeEffects().back()["target"], "certificate-assistant-anchor");
}

TEST(CertificateScreen, TypingRedrawsOnlyTheLiveResult) {
  CertificateLaunch c(certificateOnly());
  // takeDrawn reports whether the page was drawn since the last call and resets that flag. Calling
  // it here makes the later check cover the keystroke alone.
  ASSERT_TRUE(c.l.app.takeDrawn());
  const std::string before = c.html();

  c.l.input("liveCoherenceDraft", kPlaceholder);
  EXPECT_EQ(c.l.app.state().liveCoherenceDraft, kPlaceholder);
  EXPECT_FALSE(c.l.app.takeDrawn()) << "typing must not draw the page";
  // The draft has changed in the state, yet the page is the same: html() gives the last drawing
  // and does not draw again.
  EXPECT_EQ(c.html(), before);
  Json effects = c.l.app.takeEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]["type"], "replace");
  EXPECT_EQ(effects[0]["target"], "live-coherence-result");
  const std::string result = effects[0]["html"];
  // The fragment starts with the element it replaces, id included, so the next keystroke still
  // finds its target. Searching backwards from position 0 for a match at 0 is a test for a prefix.
  EXPECT_EQ(result.rfind("<div id=\"live-coherence-result\"", 0), 0u);
  EXPECT_NE(result.find(escapeMarkup("Contradiction forte à traiter")), std::string::npos);
  EXPECT_NE(result.find(escapeMarkup("Saisie : environ 500 m. Pièce source : environ 100 m. À relire avant export.")),
            std::string::npos);
  EXPECT_NE(result.find("Source : Certificat.pdf"), std::string::npos);

  // The next full drawing shows the same verdict in the panel's badge and keeps the text.
  c.l.section("certificate");
  EXPECT_TRUE(c.l.htmlHas("<span class=\"pill red\">Contradiction forte à traiter</span>"));
  EXPECT_TRUE(c.has(kPlaceholder));
}

// The documents' side read at the first keystroke serves the next ones, and a drawing
// (which every change of the vault ends with) makes the next keystroke read it again.
TEST(CertificateScreen, TypingReadsTheDocumentsAgainAfterAVaultChange) {
  CertificateLaunch c({});
  // Returns the last redrawn result, or an empty string when typing produced no effect. A missing
  // result then fails the search below instead of reading the back of an empty list.
  const auto resultOf = [&c](const std::string& sentence) {
    c.l.input("liveCoherenceDraft", sentence);
    const Json effects = c.l.app.takeEffects();
    return effects.empty() ? std::string() : effects.back()["html"].get<std::string>();
  };
  // With no documents there is nothing to contradict the sentence. This first keystroke also reads
  // the documents' side that the later change must renew.
  EXPECT_NE(resultOf("je conduis").find(escapeMarkup("Cohérent avec les pièces lues")), std::string::npos);
  c.l.app.state().vault->documents.push_back(
      document("Avis.pdf", "Courrier", "CPAM", "Conduite impossible depuis 2024."));
  // The document was pushed straight into the vault, so the change has to be announced by hand.
  // The section call that follows does the drawing after which the documents are read again.
  documentsChanged(c.l.app.state());
  c.l.section("certificate");
  EXPECT_NE(resultOf("je conduis").find("Source : Avis.pdf"), std::string::npos);
}

// The sentence is kept for later, but without a vault no result is sent to the page.
TEST(CertificateScreen, TypingWithNoVaultOnlyKeepsTheSentence) {
  CertificateLaunch c({}, false);
  c.l.input("liveCoherenceDraft", kPlaceholder);
  EXPECT_EQ(c.l.app.state().liveCoherenceDraft, kPlaceholder);
  EXPECT_TRUE(c.l.app.takeEffects().empty());
}

TEST(CertificateScreen, CoherenceActionsWriteTheirFeedbackLineOnly) {
  CertificateLaunch c(certificateOnly());
  // Resets the drawing flag left by the setup, so the check below concerns the action only.
  c.l.app.takeDrawn();
  c.l.action("noteCoherenceAction", Json{{"label", "Justifier l'écart"}});
  Json effects = c.l.app.takeEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]["target"], "live-coherence-action-feedback");
  EXPECT_EQ(effects[0]["text"], "Justifier l'écart noté pour la relecture. Aucun document n'est modifié automatiquement.");
  EXPECT_EQ(c.l.app.state().lastAction, "Cohérence live : Justifier l'écart");
  EXPECT_FALSE(c.l.app.takeDrawn());

  // Pressed in a finding: said under that finding's buttons; a target that is not a
  // finding's line falls back to the line under all findings.
  const struct {
    const char* feedback;
    const char* target;
  } targets[] = {{"coherence-feedback-2", "coherence-feedback-2"},
                 {"coherence-feedback-", "live-coherence-action-feedback"},
                 {"coherence-feedback-2x", "live-coherence-action-feedback"},
                 {"certificate-draft-text", "live-coherence-action-feedback"}};
  // Only the known prefix followed by a number is accepted. A missing number, a trailing letter as
  // in "2x", or the id of another element all go to the shared line, so the feedback cannot
  // overwrite the working text.
  for (const auto& t : targets) {
    c.l.action("noteCoherenceAction", Json{{"label", "Corriger la saisie"}, {"feedback", t.feedback}});
    effects = c.l.app.takeEffects();
    ASSERT_GE(effects.size(), 1u) << t.feedback;
    EXPECT_EQ(effects[0]["target"], t.target) << t.feedback;
  }

  // A label the contract does not know changes nothing.
  c.l.action("noteCoherenceAction", Json{{"label", "<script>"}});
  EXPECT_TRUE(c.l.app.takeEffects().empty());
  // Still the label from the last pass of the loop, which shows that the unknown one was not
  // recorded.
  EXPECT_EQ(c.l.app.state().lastAction, "Cohérence live : Corriger la saisie");
}

TEST(CertificateScreen, WorkingTextFollowsTheDossierUntilEditedThenUntilReset) {
  CertificateLaunch c(certificateOnly());
  // Computed directly from the same vault, so the expected text follows the analysis and is not
  // copied into the test.
  const std::string computed = analyseCertificate(*c.l.app.state().vault).summaryExport;
  EXPECT_TRUE(c.has(computed));

  c.l.app.takeDrawn();
  c.l.input("certificateDraftText", "Texte relu par le médecin.");
  EXPECT_FALSE(c.l.app.takeDrawn());
  // Leaving and returning forces a new drawing, which shows that the edited text is kept in the
  // state and not only in the page's text area.
  c.l.section("dossier");
  c.l.section("certificate");
  EXPECT_TRUE(c.l.htmlHas(">Texte relu par le médecin.</textarea>"));

  c.l.action("resetCertificateDraft");
  // An empty draft means "not edited": the page then shows the computed text again.
  EXPECT_EQ(c.l.app.state().certificateDraftText, "");
  EXPECT_TRUE(c.has(computed));
  EXPECT_EQ(c.l.app.takeEffects().back()["target"], "certificate-assistant-anchor");

  c.l.input("certificateDraftText", "Encore modifié.");
  // Opening another dossier must also drop the draft, or text written for one person would appear
  // over the documents of another.
  c.l.action("loadDemo", Json{{"scenario", "motor"}});
  EXPECT_EQ(c.l.app.state().certificateDraftText, "");
}

TEST(CertificateScreen, CopyAndExportTakeTheTextOnScreenAndRefuseWithoutVault) {
  {
    CertificateLaunch c({}, false);
    c.l.action("copyCertificateTemplate", Json{{"text", "x"}});
    c.l.action("exportCertificateTemplate", Json{{"text", "x"}});
    // The whole list is compared, so each action must give its own message, once and in this
    // order.
    EXPECT_EQ(c.l.ui.messages, (std::vector<std::string>{
                                   "Ouvrez un coffre ou chargez une démonstration avant de copier la trame certificat.",
                                   "Ouvrez un coffre ou chargez une démonstration avant d'exporter la trame certificat."}));
    EXPECT_TRUE(c.l.ui.clipboard.empty());
  }
  CertificateLaunch c(certificateOnly());
  // The text area's content first, trimmed, and kept as the draft.
  c.l.action("copyCertificateTemplate", Json{{"text", "  Trame relue.\n"}});
  ASSERT_EQ(c.l.ui.clipboard.size(), 1u);
  EXPECT_EQ(c.l.ui.clipboard[0], "Trame relue.");
  EXPECT_EQ(c.l.app.state().certificateDraftText, "Trame relue.");
  EXPECT_EQ(c.l.app.state().lastAction, "Trame certificat médical éditée copiée");

  // An empty text area falls back to the kept draft.
  c.l.app.takeEffects();
  // Nothing is passed as text, so the draft kept by the copy above, already trimmed, becomes the
  // file's content.
  c.l.action("exportCertificateTemplate", Json{{"text", ""}});
  // Stays null until a download is found, which the is_object assertion tells apart from a real
  // effect.
  Json download;
  for (const Json& e : c.l.app.takeEffects())
    if (e["type"] == "download") download = e;
  ASSERT_TRUE(download.is_object());
  EXPECT_EQ(download["content"], "Trame relue.");
  EXPECT_EQ(download["fileName"].get<std::string>().rfind("ombrivel-trame-editable-certificat-certificat-medical-", 0), 0u);

  // A failing clipboard records nothing.
  c.l.ui.clipboardWorks = false;
  c.l.action("copyCertificateTemplate", Json{{"text", "Autre"}});
  // The export is still the last recorded action, since the failed copy left no trace there.
  EXPECT_EQ(c.l.app.state().lastAction, "Trame certificat médical éditée exportée");
}

TEST(CertificateScreen, ExportDuringTheMotorDemonstrationNamesItsScenario) {
  CertificateLaunch c({}, false);
  c.l.action("loadDemo", Json{{"scenario", "motor"}});
  c.l.app.takeEffects();
  // No text is passed and no draft exists, so the content must be the summary computed from the
  // demonstration's dossier.
  c.l.action("exportCertificateTemplate", Json{{"text", ""}});
  Json download;
  for (const Json& e : c.l.app.takeEffects())
    if (e["type"] == "download") download = e;
  ASSERT_TRUE(download.is_object());
  // The name carries the demonstration's scenario where the ordinary export above has
  // "certificat-medical". The date that follows varies, so only the beginning is checked.
  EXPECT_EQ(download["fileName"].get<std::string>().rfind("ombrivel-trame-editable-certificat-mobilite-mdph-pch-", 0), 0u);
  EXPECT_EQ(download["content"].get<std::string>().rfind("Résumé fonctionnel pour consultation", 0), 0u);
}

}  // namespace
}  // namespace ombrivel
