/*
 * Checks the path a mobile packet takes into a dossier and back out. A packet becomes a document
 * whose text is laid out in headed sections, and the readers then find those headings again, split
 * the items into labelled fields and signals, and pick the lines about daily life. Small
 * hand-written texts pin the parsing rules, while the example packet pins the whole round trip, so
 * a change of wording on either the writing or the reading side shows up here. The last test
 * reaches the same functions through the engine registry with JSON arguments.
 */
#include "mobile/mobile_readers.h"

#include <gtest/gtest.h>

#include "core/engine_registry.h"
#include "example_packet_fixture.h"
#include "mobile/digest.h"

namespace ombrivel {

// Declared here, outside the unnamed namespace, because inside it the name would have internal
// linkage and would not link to the real definition.
void registerMobileEngines(EngineRegistry& r);

namespace {

using Lines = std::vector<std::string>;

// Intents default to none, so a test has to pass one when the reader under test accepts mobile
// documents only.
DossierDocument withText(const std::string& text, std::vector<std::string> intents = {}) {
  DossierDocument d;
  d.name = "mobile.txt";
  d.ocrText = text;
  d.intents = std::move(intents);
  return d;
}

// What the packet import makes of a packet: the composed text and the mobile intents.
DossierDocument importedDocument(const Json& packetJson) {
  MobilePacket p = mobilePacketFromJson(packetJson);
  // The transfer intent is set for every packet, so even one with no rubrics, functional lines or
  // findings still counts as a mobile document. The three below depend on the same packet the text
  // was composed from, which keeps intents and text in agreement.
  DossierDocument d = withText(composeMobileText(p), {"MOBILE_DOCUMENT_TRANSFER"});
  if (!mobileDossierRubrics(p).empty()) d.intents.push_back("MOBILE_VOICE_DOSSIER_FIELDS");
  if (!mobileFunctionalLines(p).empty()) d.intents.push_back("MOBILE_FUNCTIONAL_REALITY");
  if (!mobileCoherenceFindings(p).empty()) d.intents.push_back("MOBILE_COHERENCE_ALERTS");
  return d;
}

TEST(ReadMobileSectionTest, FindsTheFirstHeadingAndReadsItsItems) {
  // The first heading matches despite its capitals, indentation, trailing blanks and carriage
  // return. The introduction and the blank line before the first item are skipped, but the blank
  // line after "deuxième" ends the section, so "hors section" is left out, and the second "Alertes
  // transmises" is not read.
  DossierDocument d = withText(
      "Préambule\n"
      "  ALERTES TRANSMISES  \r\n"
      "texte d'introduction ignoré\r\n"
      "\n"
      "- première\r\n"
      "  - deuxième  \n"
      "\n"
      "- hors section\n"
      "Alertes transmises\n"
      "- seconde occurrence\n"
      "Liste\n- 1\n- 2\n- 3\n- 4\n- 5\n- 6\n- 7\n- 8\n- 9\n"
      "Fin\n-collé\n- après\n"
      "\u212A\u212A\n- kelvin\n");  // two Kelvin signs, six bytes, lower to "kk"
  struct Case {
    const char* heading;
    Lines items;
  };
  // "Liste" holds nine items and yields eight. Under "Fin", the line of Kelvin signs directly
  // follows "après" and "kelvin" is not expected there, so once items have begun, a line that is
  // not an item closes the section just as a blank one does.
  const Case cases[] = {
      {"Alertes transmises", {"première", "deuxième"}},
      {"Liste", {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"Fin", {"après"}},  // "-collé" lacks the blank: skipped before the first item
      {"Absente", {}},
      {"kk", {"kelvin"}},  // a heading line may be three times its lowered length
  };
  for (const Case& c : cases) EXPECT_EQ(readMobileSection(d, c.heading), c.items) << c.heading;

  // A document whose text was left unset gives an empty list, the same answer as an absent
  // heading.
  DossierDocument noText;
  EXPECT_TRUE(readMobileSection(noText, "Liste").empty());
}

// One of four intents is enough, or a note from the bridge. The voice dossier intent alone is not,
// although importedDocument can add it beside the transfer intent. The last note, in lower case
// and without the lead-in words, does not count either.
TEST(IsMobileDocumentTest, IntentsOrBridgeNote) {
  struct Case {
    Lines intents;
    Lines notes;
    bool mobile;
  };
  const Case cases[] = {
      {{"MOBILE_DOCUMENT_TRANSFER"}, {}, true},
      {{"MOBILE_DICTATION_TO_DESKTOP"}, {}, true},
      {{"MOBILE_FUNCTIONAL_REALITY"}, {}, true},
      {{"MOBILE_COHERENCE_ALERTS"}, {}, true},
      {{"MOBILE_VOICE_DOSSIER_FIELDS"}, {}, false},
      {{}, {"Import depuis passerelle Mobile vers Logiciel"}, true},
      {{"REFUSAL_DECISION"}, {"mobile vers logiciel"}, false},
  };
  for (const Case& c : cases) {
    DossierDocument d;
    d.intents = c.intents;
    d.notes = c.notes;
    // The rows carry no name, so both lists are printed to tell which one failed; PrintToString is
    // needed because a vector has no stream operator.
    EXPECT_EQ(isMobileDocument(d), c.mobile) << ::testing::PrintToString(c.intents) << ::testing::PrintToString(c.notes);
  }
}

TEST(ExamplePacketTest, ComposedTextReadsBack) {
  std::vector<DossierDocument> vault{importedDocument(testing::examplePacket())};
  // The reference stays valid because the vault is not resized or reassigned in this test.
  const DossierDocument& d = vault[0];

  EXPECT_EQ(readMobileSection(d, "Alertes transmises"), Lines{"Distance de marche non quantifiee - divergence légère"});
  // Sections come back as they were written, missing accents included ("difficulte a preciser").
  // The field and daily-life readers checked below restore them ("difficulté à préciser"), so the
  // two sets of expectations must not be unified.
  EXPECT_EQ(readMobileSection(d, "Réalité fonctionnelle mobile à relire"),
            (Lines{"Marcher : distance courte, fatigue et douleur a verifier avec la personne",
                   "Courses : souvent accompagnees dans cet exemple fictif",
                   "Toilette / habillage : autonomie variable a confirmer",
                   "Menage / port de charges : difficulte a preciser",
                   "Mode de deplacement reel : voiture accompagnee ou sorties reduites a verifier"}));
  Lines received = readMobileSection(d, "Données reçues");
  ASSERT_EQ(received.size(), 8u);  // nine were written; a section reads at most eight
  EXPECT_EQ(received[0], "7 rubrique(s) dossier issue(s) de la dictée mobile");
  EXPECT_EQ(received[6], "Texte exploitable : 440 caractères");
  EXPECT_EQ(readMobileSection(d, "Champs manquants ou à vérifier"),
            Lines{"Aucun signal voix avec confiance : relire le texte transmis avant exploitation."});
  EXPECT_EQ(readMobileSection(d, "Documents/photos signalés"),
            Lines{"Notification CDAPH mobile fictive OCR bruitee.txt (text/plain, 1 Ko)"});

  // Seven fields are expected, in agreement with the count that the first "Données reçues" item
  // announces.
  std::vector<DictationField> fields = dictationDossierFields(vault);
  Lines labels;
  for (const auto& f : fields) labels.push_back(f.label);
  // The dictation section and the summary list the same rubrics: each is read once.
  EXPECT_EQ(labels, (Lines{"Limitations / retentissement", "Marche / déplacements", "Douleurs / fatigue",
                           "Autonomie quotidienne", "Aide humaine / entourage", "Transport / véhicule",
                           "Pièces / points à confirmer"}));
  EXPECT_EQ(fields[0].detail, "Toilette / habillage : autonomie variable à confirmer");
  // Two phrases are joined here with " / ", which also occurs inside "ménage / port de charges"
  // and "Toilette / habillage". A detail therefore cannot be split back into its phrases on that
  // separator.
  EXPECT_EQ(fields[3].detail, "ménage / port de charges : difficulté à préciser / Toilette / habillage : autonomie "
                              "variable à confirmer");
  EXPECT_EQ(fields[5].detail, "Mode de déplacement réel : voiture accompagnée ou sorties réduites à vérifier");

  // The first five lines are the functional section's items with accents restored. The sixth is a
  // dictated rubric put back into "label : detail" form, the only one of the seven to appear.
  EXPECT_EQ(dailyRealityLines(vault),
            (Lines{"Marcher : distance courte, fatigue et douleur à vérifier avec la personne",
                   "Courses : souvent accompagnées dans cet exemple fictif",
                   "Toilette / habillage : autonomie variable à confirmer",
                   "Ménage / port de charges : difficulté à préciser",
                   "Mode de déplacement réel : voiture accompagnée ou sorties réduites à vérifier",
                   "Limitations / retentissement : Toilette / habillage : autonomie variable à confirmer"}));

  // The packet brings no voice signal with a confidence, as its missing-fields section says, so
  // the single entry is the placeholder sentence and not a real signal.
  std::vector<ParsedVoiceSignal> signals = dictationSignals(vault);
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_EQ(signals[0].label, "Aucun signal de dictée structuré à confirmer dans ce paquet.");

  // The whole list is compared, so adding, renaming or reordering a section fails here. These
  // titles are not always the headings found in the text: "Alertes transmises", for one, is not
  // among them.
  Lines titles;
  for (const auto& s : mobileSections(d)) titles.push_back(s.title);
  EXPECT_EQ(titles, (Lines{"Informations issues de la dictée mobile", "Rubriques dossier détectées", "Données reçues",
                           "Champs manquants ou à vérifier", "Documents/photos signalés",
                           "Notes dictées / texte transmis", "Signaux de dictée à confirmer", "Réalité fonctionnelle",
                           "Alertes de cohérence"}));
}

// For an empty category the composed text holds a sentence written as a list item, and the readers
// do not filter it out. Callers thus get one entry, not an empty list, and cannot take a non-empty
// result as proof of real data.
TEST(MobileReadersTest, EmptyCaseLinesAreReadAsItems) {
  std::vector<DossierDocument> vault{importedDocument(
      {{"document", {{"name", "releve.txt"}, {"ocr_text", "Bonjour, voici le relevé de la semaine."}}}})};
  EXPECT_EQ(readMobileSection(vault[0], "Alertes transmises"), Lines{"Aucune alerte mobile transmise."});

  std::vector<ParsedVoiceSignal> signals = dictationSignals(vault);
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_EQ(signals[0].label, "Aucun signal de dictée structuré à confirmer dans ce paquet.");
  // The sentence has no reliability in parentheses, so the default wording is filled in.
  EXPECT_EQ(signals[0].confidence, "fiabilité à relire");

  // Without a colon to split at, the whole sentence serves as both label and detail.
  std::vector<DictationField> fields = dictationDossierFields(vault);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].label, "Aucune rubrique dossier issue de la dictée mobile détectée.");
  EXPECT_EQ(fields[0].detail, "Aucune rubrique dossier issue de la dictée mobile détectée.");

  // Not a mobile document: no signals, whatever its text says.
  vault[0].intents.clear();
  // importedDocument sets no notes, so clearing the intents removes the last thing that marked
  // this document as mobile.
  EXPECT_TRUE(dictationSignals(vault).empty());
}

TEST(MobileReadersTest, DictationSignalsParsedDeduplicatedAndCapped) {
  Json signalsJson = Json::array();
  // The four signals differ only in their label, which is what must keep them apart when
  // duplicates are removed.
  for (int k = 0; k < 4; ++k)
    signalsJson.push_back({{"label", "Signal " + std::to_string(k)}, {"confidence", 0.9}, {"inferred_rights", {"PCH"}},
                           {"quote", "je sors peu"}});
  Json p = {{"functionalReality", {{"walking", "court"}, {"confidenceSignals", signalsJson}}}};
  // The summary and the functional section list the same four; a second document repeats them.
  std::vector<DossierDocument> vault{importedDocument(p), importedDocument(p)};
  // Two sections in each of two documents make sixteen listed lines, which must shrink to four.
  std::vector<ParsedVoiceSignal> signals = dictationSignals(vault);
  ASSERT_EQ(signals.size(), 4u);
  EXPECT_EQ(signals[0].label, "Signal 0");
  EXPECT_EQ(signals[0].confidence, "fiabilité forte 90%");
  EXPECT_EQ(signals[0].rights, "PCH");
  EXPECT_EQ(signals[0].quote, "je sors peu");

  // Seven distinct labels give six signals. This limit is separate from the eight items a section
  // may yield, since all seven lines would fit in one section.
  DossierDocument many = withText("Signaux voix structurés\n- A (fiabilité forte 90%)\n- B\n- C\n- D\n- E\n- F\n- G\n",
                                  {"MOBILE_DICTATION_TO_DESKTOP"});
  EXPECT_EQ(dictationSignals({many}).size(), 6u);
}

TEST(MobileReadersTest, DictationFieldsSplitAtTheFirstColon) {
  // Five lines give four fields. The first splits into "Marche / déplacement" and "Marcher : 200
  // m", keeping the later colon in the detail. An empty label becomes "Signal mobile", and an
  // empty detail falls back to the whole line, "Vide :". The last line repeats the first in other
  // letter case and is dropped. The document has no intents, so this reader, unlike
  // dictationSignals, does not ask for a mobile document.
  DossierDocument d = withText(
      "Informations issues de la dictée mobile\n\n"
      "- Marche / deplacement : Marcher : 200 m\n"
      "- sans deux-points mais utile\n"
      "- : detail sans etiquette\n"
      "- Vide :\n"
      "- marche / DEPLACEMENT : marcher : 200 M\n");
  std::vector<DictationField> fields = dictationDossierFields({d});
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].label, "Marche / déplacement");
  EXPECT_EQ(fields[0].detail, "Marcher : 200 m");
  EXPECT_EQ(fields[1].label, "sans deux-points mais utile");
  EXPECT_EQ(fields[1].detail, "sans deux-points mais utile");
  EXPECT_EQ(fields[2].label, "Signal mobile");
  EXPECT_EQ(fields[2].detail, "detail sans etiquette");
  EXPECT_EQ(fields[3].label, "Vide");
  EXPECT_EQ(fields[3].detail, "Vide :");
}

TEST(MobileReadersTest, DailyRealityKeepsPersonalLinesConcreteOnesFirst) {
  // Three of seven lines survive. The CDAPH notice and the certificate go, even though the latter
  // mentions walking 200 m, while the MDPH notice stays because it also says "je dois marcher".
  // "mesure" and "ressort" contain "mes" and "sort", yet their lines are dropped too. The job line
  // comes second among the survivors in the text but last in the result, after the two that name a
  // concrete activity.
  DossierDocument d = withText(
      "Informations issues de la dictée mobile\n\n"
      "- Pièces / points à confirmer : Notification CDAPH du 12 mars\n"
      "- Travail / emploi : mon poste est aménagé\n"
      "- Pièces / points à confirmer : certificat médical, marche 200 m\n"
      "- Pièces / points à confirmer : Notification MDPH, je dois marcher avec une canne\n"
      "- Pièces / points à confirmer : mesure de la tension\n"
      "- Limitations / retentissement : ressort difficile\n"
      "- Aide humaine / entourage : ma fille m'aide pour la toilette\n");
  EXPECT_EQ(dailyRealityLines({d}),
            (Lines{"Pièces / points à confirmer : Notification MDPH, je dois marcher avec une canne",
                   "Aide humaine / entourage : ma fille m'aide pour la toilette",
                   "Travail / emploi : mon poste est aménagé"}));
}

TEST(MobileEngineCommandTest, PacketAndVaultArguments) {
  EngineRegistry registry;
  registerMobileEngines(registry);
  // Each name is asserted before use because the calls below dereference the result of find
  // without checking it.
  for (const char* name : {"mobileReadableText", "mobileImportDigest", "composeMobileText", "dictationDossierFields",
                           "dailyRealityLines", "dictationSignals"})
    ASSERT_NE(registry.find(name), nullptr) << name;

  Json example = testing::examplePacket();
  // The command must return exactly what the direct call returns, so it may add no wrapping or
  // formatting of its own.
  EXPECT_EQ((*registry.find("composeMobileText"))(Json{{"packet", example}}),
            composeMobileText(mobilePacketFromJson(example)));
  EXPECT_EQ((*registry.find("mobileImportDigest"))(Json{{"packet", example}})["alerts"],
            Json::array({"Distance de marche non quantifiee - divergence légère"}));

  // The document travels as JSON here, so its text and intents must survive toJson and the reading
  // back. The counts of 7 and 6 are those found when the readers are called directly on the same
  // packet.
  Json vault = {{"documents", Json::array({toJson(importedDocument(example))})}};
  EXPECT_EQ((*registry.find("dictationDossierFields"))(Json{{"vault", vault}}).size(), 7u);
  EXPECT_EQ((*registry.find("dailyRealityLines"))(Json{{"vault", vault}}).size(), 6u);

  // Three kinds of bad argument raise the same error type: a packet that is a string, no argument
  // at all, and a vault given as a bare array instead of an object holding "documents".
  EXPECT_THROW((*registry.find("composeMobileText"))(Json{{"packet", "texte"}}), EngineInputError);
  EXPECT_THROW((*registry.find("mobileReadableText"))(Json::object()), EngineInputError);
  EXPECT_THROW((*registry.find("dictationSignals"))(Json{{"vault", Json::array()}}), EngineInputError);
}

}  // namespace
}  // namespace ombrivel
