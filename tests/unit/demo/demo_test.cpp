// The fictitious dossiers: what loading one puts in memory, the presentation, leaving,
// and that nothing done during a demonstration reaches the store.
#include <set>

#include "ui/shell/settings_keys.h"
#include "support/app_fixture.h"
#include "core/engine_registry.h"
#include "demo/demo_scenarios.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

// Duplicates collapse in the set, so a result as large as the document count also proves the ids
// within one load are distinct.
std::set<std::string> idsOf(const Vault& v) {
  std::set<std::string> ids;
  for (const auto& d : v.documents) ids.insert(d.id);
  return ids;
}

// The rows are matched to demoScenarios() by index, so reordering the scenarios breaks this test
// even when their contents are unchanged. Each vault is built with Role::pro to show that the role
// argument ends up in the vault.
TEST(DemoScenarios, EachScenarioHasItsDocumentsAndTimelineInOrder) {
  struct Case {
    const char* id;
    const char* title;
    size_t documents;
    // Compared with documents.front(), so it pins which document comes first, not merely that it
    // is present.
    const char* firstDocument;
    const char* newestEntry;  // the last listed, added last, ends up first
    AlertLevel newestLevel;
    size_t entries;
  } cases[] = {
      {"motor", "Mobilité / MDPH / PCH", 4, "Courrier MDPH - demande de pièces.pdf", "Courrier MDPH fictif analysé",
       AlertLevel::warning, 2},
      {"terrain", "QR local / OCR / score explicable", 5,
       "Courrier OCR MDPH fictif - retentissement insuffisamment objectivé.txt",
       "Scores indicatifs à expliquer avant export PDF", AlertLevel::warning, 3},
      {"chronic", "Maladie chronique / handicap invisible", 4, "Synthèse médecin - fatigue douleurs.pdf",
       "Projet de vie fictif identifié comme à enrichir", AlertLevel::warning, 2},
      {"caregiver", "Aidant familial / logement / pièces manquantes", 4, "Courrier CAF - justificatif demandé.pdf",
       "Preuve d'envoi fictive à classer", AlertLevel::warning, 2},
      {"appeal", "Recours / dossier incomplet", 3, "Refus MDPH - date limite recours.pdf",
       "Date limite fictive à vérifier avant toute action", AlertLevel::danger, 2},
  };
  // Fatal on purpose: the loop below indexes demoScenarios() from 0 to 4, and a shorter list would
  // be read past its end.
  ASSERT_EQ(demoScenarios().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.id);
    EXPECT_EQ(demoScenarios()[i].id, c.id);
    EXPECT_EQ(demoScenarios()[i].title, c.title);
    Vault v = demoScenarioVault(c.id, Role::pro);
    EXPECT_EQ(v.role, Role::pro);
    // The same version string appears in the "about" row of the GuidanceScreens test, so a version
    // change has to touch both.
    EXPECT_EQ(v.version, "0.1.159-lab");
    EXPECT_TRUE(v.consents.legalAccepted && v.consents.sensitiveDataAccepted && v.consents.localAnalysisAccepted);
    // The counts are asserted before front() is called, here and for the timeline. Every row
    // expects at least one of each, so front() then has an element to return.
    ASSERT_EQ(v.documents.size(), c.documents);
    EXPECT_EQ(v.documents.front().name, c.firstDocument);
    ASSERT_EQ(v.timeline.size(), c.entries);
    EXPECT_EQ(v.timeline.front().label, c.newestEntry);
    EXPECT_EQ(v.timeline.front().level, c.newestLevel);
    EXPECT_FALSE(v.importReports.has_value());
  }
}

// Documents are picked by position, so inserting or moving one in a scenario shifts what these
// checks look at. The appeal scenario covers a detailed letter and a standard text, and motor and
// terrain add the partly read and completely read cases.
TEST(DemoScenarios, StandardAndHandWrittenDocumentsCarryTheirFixedFields) {
  Vault appeal = demoScenarioVault("appeal");
  const DossierDocument& refusal = appeal.documents[0];
  // rfind with position 0 can match only at the start of the text, so a result of 0 means "begins
  // with this". A plain find would accept the sentence anywhere.
  EXPECT_EQ(refusal.ocrText->rfind("Etat d'avancement des demandes MDPH fictives au 15/06/2026.", 0), 0u);
  EXPECT_NE(refusal.ocrText->find("Allocation adulte handicapé - Première demande : Décision de rejet."),
            std::string::npos);
  const DossierDocument& certificate = appeal.documents[1];
  // This is the one standard text compared in full. It holds the file name after "Sujet" and the
  // points after "Points à vérifier", so a change to the shared wording shows up here first.
  EXPECT_EQ(*certificate.ocrText,
            "Document fictif pour démonstration Ombrivel. Sujet : Certificat médical MDPH trop court.pdf. Points à "
            "vérifier : Certificat médical MDPH trop vague, Certificat médical.");
  EXPECT_EQ(certificate.urgency, Urgency::attention);
  EXPECT_EQ(certificate.size, 260000);
  EXPECT_DOUBLE_EQ(certificate.confidence, 0.86);
  EXPECT_EQ(certificate.notes,
            (std::vector<std::string>{"Document fictif de démonstration", "À relire avant toute utilisation réelle"}));
  // A fixed figure, not a count of ocrText: the text compared above is under 200 characters long.
  EXPECT_EQ(certificate.extractedChars, 920);
  // The four fields are joined in one expectation, so a failure says that at least one is set but
  // not which.
  EXPECT_FALSE(certificate.detectedDate || certificate.ocrError || certificate.pageCount || certificate.needsReview);

  Vault motor = demoScenarioVault("motor");
  const DossierDocument& letter = motor.documents[0];
  EXPECT_EQ(letter.detectedDate, "2026-06-12");
  EXPECT_DOUBLE_EQ(letter.confidence, 0.88);
  EXPECT_EQ(letter.extractedChars, 1560);
  // The partly read case: status, reading quality, a low character count and the review mark are
  // expected together, in contrast with the quote in the same vault, which needs no review.
  const DossierDocument& story = motor.documents[2];
  EXPECT_EQ(story.ocrStatus, OcrStatus::partial);
  EXPECT_EQ(story.readingQuality, ReadingQuality::partial);
  EXPECT_EQ(story.extractedChars, 84);
  EXPECT_EQ(story.needsReview, true);
  // The quote is a standard document: its text names it, it needs no review.
  EXPECT_NE(motor.documents[3].ocrText->find("Sujet : Devis aménagement véhicule - PCH.pdf"), std::string::npos);
  EXPECT_FALSE(motor.documents[3].needsReview);

  Vault terrain = demoScenarioVault("terrain");
  EXPECT_EQ(terrain.documents[4].ocrText->rfind("Coffre documentaire fictif : notification", 0), 0u);
  EXPECT_EQ(terrain.documents[4].readingQuality, ReadingQuality::complete);
}

// The fallback is compared by document name because ids differ from one load to the next.
// Comparing whole vaults would fail even when the fallback works.
TEST(DemoScenarios, UnknownIdentifierFallsBackToMotorAndEveryLoadHasFreshIds) {
  Vault unknown = demoScenarioVault("inexistant");
  Vault motor = demoScenarioVault("motor");
  ASSERT_EQ(unknown.documents.size(), motor.documents.size());
  for (size_t i = 0; i < motor.documents.size(); ++i) EXPECT_EQ(unknown.documents[i].name, motor.documents[i].name);

  // Motor has four documents, so four ids in the set means none repeats within a load. The loop
  // then shows that no id is shared between the two loads.
  std::set<std::string> first = idsOf(motor), second = idsOf(unknown);
  EXPECT_EQ(first.size(), 4u);
  for (const auto& id : first) EXPECT_FALSE(second.count(id)) << id;
  EXPECT_NE(motor.timeline[0].id, unknown.timeline[0].id);
}

// Runs the scenario through the registry by command name and reads the JSON back with
// vaultFromJson, so documents, timeline and alert level have to survive the conversion both ways.
TEST(DemoScenarios, EngineCommandGivesTheVaultAsJson) {
  EngineRegistry registry = buildEngineRegistry();
  const EngineFunction* fn = registry.find("demoScenarioVault");
  ASSERT_TRUE(fn);
  Json out = (*fn)(Json{{"id", "appeal"}});
  Vault v = vaultFromJson(out);
  ASSERT_EQ(v.documents.size(), 3u);
  EXPECT_EQ(v.timeline.front().level, AlertLevel::danger);
  // An unknown string falls back to motor and its four documents, while an id of the wrong type is
  // refused: the number 3 throws EngineInputError instead of loading a default.
  EXPECT_EQ(vaultFromJson((*fn)(Json{{"id", "?"}})).documents.size(), 4u);
  EXPECT_THROW((*fn)(Json{{"id", 3}}), EngineInputError);
}

// The vault counts as unlocked although there is no master password and nothing under
// keys::kVault. A demonstration exists in the application state alone.
TEST(DemoActions, LoadingAppealOpensItsVaultInMemory) {
  TempDir dir;
  Launch l(dir.path());
  l.action("loadDemo", Json{{"scenario", "appeal"}});
  const AppState& s = l.app.state();
  ASSERT_TRUE(s.vault);
  EXPECT_EQ(s.vault->documents.size(), 3u);
  EXPECT_EQ(s.vault->timeline.front().label, "Date limite fictive à vérifier avant toute action");
  EXPECT_EQ(s.vault->timeline.front().level, AlertLevel::danger);
  EXPECT_EQ(s.lastAction, "Mode démo activé : Recours / dossier incomplet");
  EXPECT_TRUE(s.demoMode);
  EXPECT_FALSE(s.presentationMode);
  EXPECT_STREQ(s.vaultState(), "unlocked");
  EXPECT_EQ(s.activeSection, "home");
  EXPECT_EQ(s.demoScenario, "appeal");
  EXPECT_TRUE(s.masterPassword.empty());
  EXPECT_FALSE(l.store.get(keys::kVault).has_value());
  EXPECT_TRUE(l.htmlHas("Démo · données fictives"));
}

TEST(DemoActions, UnknownScenarioLoadsMotorAndNoArgumentReloadsTheCurrentOne) {
  TempDir dir;
  Launch l(dir.path());
  l.action("loadDemo", Json{{"scenario", "pas-un-scenario"}});
  EXPECT_EQ(l.app.state().demoScenario, "motor");
  EXPECT_EQ(l.app.state().lastAction, "Mode démo activé : Mobilité / MDPH / PCH");
  ASSERT_TRUE(l.app.state().vault);
  EXPECT_EQ(l.app.state().vault->documents.size(), 4u);

  // Caregiver is loaded first because an argument-free load of motor could not be told from the
  // fallback. Both scenarios have four documents, so the first document's name is what tells them
  // apart.
  l.action("loadDemo", Json{{"scenario", "caregiver"}});
  l.action("loadDemo");
  EXPECT_EQ(l.app.state().demoScenario, "caregiver");
  EXPECT_EQ(l.app.state().vault->documents[0].name, "Courrier CAF - justificatif demandé.pdf");
}

TEST(DemoActions, LoadingTwiceGivesNewDocumentsAndDropsChangesMadeMeanwhile) {
  TempDir dir;
  Launch l(dir.path());
  l.action("loadDemo", Json{{"scenario", "chronic"}});
  std::set<std::string> first = idsOf(*l.app.state().vault);
  // The state is edited directly: one document removed, leaving three, and a draft typed in. The
  // reload must bring back four documents and an empty draft, which shows that it starts afresh
  // instead of merging.
  l.app.state().vault->documents.pop_back();
  l.app.state().certificateDraftText = "brouillon";
  l.action("loadDemo", Json{{"scenario", "chronic"}});
  std::set<std::string> second = idsOf(*l.app.state().vault);
  EXPECT_EQ(second.size(), 4u);
  for (const auto& id : first) EXPECT_FALSE(second.count(id)) << id;
  EXPECT_TRUE(l.app.state().certificateDraftText.empty());
}

// A real vault is created first so there is a stored value to protect. The test then changes the
// demonstration in several ways and compares that value again, both before and after leaving.
TEST(DemoActions, NothingDoneDuringADemonstrationReachesTheStoredVault) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  ASSERT_TRUE(l.app.state().vault);
  // A copy of the stored value, taken before the demonstration starts. Later comparisons are on
  // the whole string, so even saving the same vault in a different form would fail them.
  const std::string before = *l.store.get(keys::kVault);

  l.action("loadDemo", Json{{"scenario", "motor"}});
  ASSERT_TRUE(l.app.state().demoMode);
  // The real vault's password is dropped from memory on loading, which is why it has to be typed
  // again at the end of this test.
  EXPECT_TRUE(l.app.state().masterPassword.empty());
  // A real import: no consent question in a demonstration, the document joins the dossier.
  const std::string letter = "Courrier CAF : merci de transmettre votre justificatif de domicile.";
  // The file contents come from the fake interface, while the action's argument carries the name,
  // type and size. The two lists must have matching entries, here one each.
  l.ui.fileBytes = {letter};
  l.action("importFiles",
           Json{{"files", Json::array({Json{{"name", "courrier-caf.txt"}, {"type", "text/plain"}, {"size", letter.size()}}})}});
  EXPECT_TRUE(l.ui.questions.empty());
  // Motor's four documents plus the import make five, and the import goes to the front of the
  // list.
  ASSERT_EQ(l.app.state().vault->documents.size(), 5u);
  EXPECT_EQ(l.app.state().vault->documents.front().name, "courrier-caf.txt");
  // The role and two consents are changed as well before the next comparison, so that one check
  // covers the import and these edits together.
  l.action("switchRole");
  l.input("consent.legalAccepted", "false");
  l.input("consent.localAnalysisAccepted", "false");
  EXPECT_EQ(*l.store.get(keys::kVault), before);

  l.action("leaveDemo");
  const AppState& s = l.app.state();
  EXPECT_FALSE(s.demoMode || s.presentationMode);
  // Leaving does not return to the vault that was open before the demonstration. The application
  // ends up locked with no vault in memory.
  EXPECT_STREQ(s.vaultState(), "locked");
  EXPECT_FALSE(s.vault);
  EXPECT_EQ(s.activeSection, "home");
  EXPECT_EQ(*l.store.get(keys::kVault), before);

  // The real vault opens again with its password, without the imported file.
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  ASSERT_TRUE(l.app.state().vault);
  // An empty list shows the file imported earlier went away with the demonstration, and the home
  // role below shows that switchRole did not reach the real vault either.
  EXPECT_TRUE(l.app.state().vault->documents.empty());
  EXPECT_EQ(l.app.state().vault->role, Role::home);
  EXPECT_FALSE(l.app.state().demoMode);
}

// Locking a demonstration keeps its mode on; a real vault created afterwards must not
// inherit it, or its first import would skip the consent question.
TEST(DemoActions, VaultCreatedAfterLockingADemonstrationIsNotADemonstration) {
  TempDir dir;
  Launch l(dir.path());
  l.action("startProPresentation");
  l.action("lockVault");
  // The state this test depends on: if locking cleared the mode, the checks after creation would
  // pass without proving that creation resets it.
  EXPECT_TRUE(l.app.state().demoMode);
  EXPECT_TRUE(l.htmlHas("Présentation Pro · données fictives"));

  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  ASSERT_TRUE(l.app.state().vault);
  EXPECT_FALSE(l.app.state().demoMode || l.app.state().presentationMode);
  EXPECT_FALSE(l.htmlHas("données fictives"));
  const std::string letter = "Courrier CAF : merci de transmettre votre justificatif de domicile.";
  l.ui.fileBytes = {letter};
  // The queued answer is a refusal, so two things are checked: the question is asked exactly once,
  // and declining leaves the new vault without the document.
  l.ui.confirmAnswers = {false};
  l.action("importFiles",
           Json{{"files", Json::array({Json{{"name", "courrier-caf.txt"}, {"type", "text/plain"}, {"size", letter.size()}}})}});
  ASSERT_EQ(l.ui.questions.size(), 1u);
  EXPECT_EQ(l.ui.questions[0], "Autoriser l'analyse locale de ces documents pour les classer ? Aucun envoi serveur.");
  EXPECT_TRUE(l.app.state().vault->documents.empty());
}

TEST(DemoActions, PresentationLeavesTheRoleProAndShowsTheAppealDossier) {
  TempDir dir;
  {
    // The inner block ends this launch before the second one opens the same directory, so the role
    // seen there has to come from what was stored.
    Launch l(dir.path());
    l.action("startProPresentation");
    const AppState& s = l.app.state();
    EXPECT_EQ(s.role, Role::pro);
    EXPECT_TRUE(s.demoMode);
    EXPECT_TRUE(s.presentationMode);
    EXPECT_EQ(s.demoScenario, "appeal");
    ASSERT_TRUE(s.vault);
    EXPECT_EQ(s.vault->role, Role::pro);
    EXPECT_EQ(s.vault->documents.size(), 3u);
    EXPECT_EQ(s.lastAction, "Mode présentation pro activé : données fictives uniquement");
    EXPECT_TRUE(l.htmlHas("Présentation Pro · données fictives"));

    l.action("leaveDemo");
    EXPECT_EQ(l.app.state().role, Role::pro);
    EXPECT_FALSE(l.app.state().presentationMode);
    // The role outlives the demonstration but its vault does not: nothing has been written under
    // the vault key, even after leaving.
    EXPECT_FALSE(l.store.get(keys::kVault).has_value());
  }
  Launch again(dir.path());
  EXPECT_EQ(again.app.state().role, Role::pro);
}

TEST(DemoScreen, ListsTheFiveDossiersAndMarksTheCurrentOne) {
  TempDir dir;
  Launch l(dir.path());
  l.section("demo");
  EXPECT_TRUE(l.htmlHas("Dossier de démonstration avec données fictives"));
  EXPECT_TRUE(l.htmlHas("Lancer présentation Pro"));
  EXPECT_TRUE(l.htmlHas("Aidant qui gère des courriers, un logement à adapter et des justificatifs pour un proche"));
  // Motor is marked before any scenario has been loaded, so it is the initial choice. The match is
  // on literal markup, so changing the order of classes or attributes breaks it.
  EXPECT_TRUE(l.htmlHas("class=\"panel scenario-card selected\" data-scenario=\"motor\""));
  EXPECT_TRUE(l.htmlHas("data-arg-scenario=\"appeal\""));
  l.action("loadDemo", Json{{"scenario", "terrain"}});
  // The section is selected again so the checks read the demo screen, whichever section the load
  // leaves open.
  l.section("demo");
  EXPECT_TRUE(l.htmlHas("class=\"panel scenario-card selected\" data-scenario=\"terrain\""));
  EXPECT_FALSE(l.htmlHas("class=\"panel scenario-card selected\" data-scenario=\"motor\""));
  // The scenario summary's arrow and apostrophes come through escaped, never as markup.
  EXPECT_TRUE(l.htmlHas("Mobile → Logiciel → IA métier → PDF"));
  EXPECT_TRUE(l.htmlHas("Dossier fictif centré sur le retentissement quotidien, la CPAM, la fin possible des IJ et "
                        "l&#039;invalidité à vérifier."));
}

TEST(GuidanceScreens, EachShowsItsTitleWithOrWithoutAVault) {
  struct Case {
    const char* section;
    const char* title;
    // Matched against the rendered HTML, so apostrophes are written as &#039; and tags appear as
    // they are in the page.
    const char* detail;
  } cases[] = {
      {"privacy", "Vos données restent sur votre ordinateur.", "Ce que Ombrivel ne fait pas"},
      {"limits", "Limites et prudence", "Mode particulier · limites"},
      {"guide", "Démontrer Ombrivel Logiciel en 7 minutes.", "<code>Export PDF</code>"},
      {"about", "Ombrivel Logiciel 0.1.159-lab", "Aucune promesse d&#039;obtention de droits.</strong>"},
      {"checklist", "Parcours conseillé pour une démonstration ou un test terrain",
       "utiliser le bouton “Copier rapport bug” dans Export PDF"},
  };
  TempDir dir;
  Launch l(dir.path());
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.section) + (pass ? " with a vault" : " without a vault"));
      l.section(c.section);
      EXPECT_TRUE(l.htmlHas(c.title));
      EXPECT_TRUE(l.htmlHas(c.detail));
      EXPECT_FALSE(l.htmlHas("arrive bientôt"));
    }
    // Loaded at the end of the first pass so that the second runs with a vault. Both passes expect
    // "Mode particulier" on the limits screen, so loading a scenario must leave the home role in
    // place.
    l.action("loadDemo", Json{{"scenario", "motor"}});
  }
  // From the home role, one switch gives Pro, and the limits screen must follow with its other
  // heading.
  l.action("switchRole");
  l.section("limits");
  EXPECT_TRUE(l.htmlHas("Mode Pro · limites"));
}

}  // namespace
}  // namespace ombrivel
