/*
 * Checks how a packet received from the phone becomes text that a person rereads on the desktop.
 * The cases write a packet as Json, turn it into a MobilePacket with packet() and compare what the
 * digest functions return. Functional lines, coherence findings, readable text and rubrics come
 * first; then mobileImportDigest, composeMobileText and mobileReviewNotes, which present such
 * material as a digest, as one long text and as notes with actions. Much of the checking concerns
 * fallbacks for members that are blank, absent or of the wrong type. The date test depends on the
 * process time zone and so runs on the ZoneTest fixture.
 */
#include "mobile/digest.h"

#include <gtest/gtest.h>

#include "core/unicode.h"
#include "mobile/mobile_text.h"
#include "support/zone_test.h"

#include <cstdlib>
#include <ctime>

namespace ombrivel {
namespace {

using Lines = std::vector<std::string>;

// Goes through the real reader, so the cases with a text in place of an object or list also check
// that mobilePacketFromJson accepts them without throwing.
MobilePacket packet(const Json& j) { return mobilePacketFromJson(j); }

// A packet holding one readable document whose texts touch no rubric.
Json plainDocumentPacket() {
  // The text has 39 characters but 40 bytes in UTF-8, because of the "é". ImportDigestTest expects
  // 39, so a count in bytes would show up there.
  return {{"document", {{"name", "releve.txt"}, {"mimeType", "text/plain"}, {"size", 39},
                        {"ocr_text", "Bonjour, voici le relevé de la semaine."}}}};
}

using ZoneTest = testing::ZoneTest;

// Two choices are made in turn: the packet's own functional object before the voice extraction's,
// then its summary lines before its members. Blank or non-text summary lines do not count, so a
// list holding nothing else lets the members through, in a fixed order whatever their order in the
// packet.
TEST(FunctionalLinesTest, SummaryLinesElseOneLinePerFilledMember) {
  struct Case {
    const char* why;
    Json packet;
    Lines lines;
  };
  Json many = Json::array();
  // Twelve entries but ten distinct ones, as k = 10 and 11 give "Ligne 0" and "Ligne 1" again. The
  // limit of eight then leaves "Ligne 0" to "Ligne 7".
  for (int k = 0; k < 12; ++k) many.push_back("Ligne " + std::to_string(k % 10));
  const Case cases[] = {
      {"blank summary lines and only walking",
       {{"functionalReality", {{"summaryLines", {"", "   "}}, {"walking", "200 m avec une canne"}}}},
       {"Marcher : 200 m avec une canne"}},
      {"every member, in the fixed order",
       {{"functionalReality",
         {{"realTransportMode", "bus"}, {"homeTasks", "ménage difficile"}, {"toiletingDressing", "aide le matin"},
          {"shopping", "accompagné"}, {"walking", "court"}}}},
       {"Marcher : court", "Courses : accompagné", "Toilette / habillage : aide le matin",
        "Ménage / port de charges : ménage difficile", "Mode de déplacement réel : bus"}},
      {"summary lines win and are kept as written",
       {{"functionalReality", {{"summaryLines", {"  Marche courte ", "", 3}}, {"walking", "ignoré"}}}},
       {"  Marche courte "}},
      {"the voice extraction's object when the packet has none",
       {{"voiceExtraction", {{"domains", {{"functionalReality", {{"shopping", "en drive"}}}}}}}},
       {"Courses : en drive"}},
      {"duplicates dropped, at most eight", {{"functionalReality", {{"summaryLines", many}}}},
       {"Ligne 0", "Ligne 1", "Ligne 2", "Ligne 3", "Ligne 4", "Ligne 5", "Ligne 6", "Ligne 7"}},
      {"no functional object", {{"functionalReality", "texte"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(mobileFunctionalLines(packet(c.packet)), c.lines) << c.why;
}

TEST(CoherenceFindingsTest, FirstListFoundAndTolerantFields) {
  // Uses the looser member names: label for the title, summary for the message, source and excerpt
  // for the document and its quotation. The id is a number on purpose and must come out as the
  // text "42".
  Json finding = {{"label", "Distance"}, {"summary", "à préciser"}, {"source", "Note"}, {"excerpt", "marche"},
                  {"id", 42}, {"level", "strong_contradiction"}};
  // coherence.findings is read even when empty: the looser lists are not consulted.
  EXPECT_TRUE(mobileCoherenceFindings(packet({{"coherence", {{"findings", Json::array()}}},
                                             {"coherenceFindings", {finding}}}))
                  .empty());

  auto loose = mobileCoherenceFindings(packet({{"coherenceFindings", {finding}}}));
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(loose[0].id, "42");
  EXPECT_EQ(loose[0].title, "Distance");
  EXPECT_EQ(loose[0].message, "à préciser");
  EXPECT_EQ(loose[0].sourceDocument, "Note");
  EXPECT_EQ(loose[0].sourceExcerpt, "marche");
  EXPECT_EQ(coherenceLevelLabel(loose[0].level), "contradiction forte");

  // Eleven entries: the plain text and the blank title go, which leaves the untitled message and
  // eight points, nine in all. The limit of six then keeps the untitled one and "Point 0" to
  // "Point 4".
  Json alerts = Json::array({"une alerte en texte", Json{{"message", "sans titre"}}, Json{{"title", "  "}}});
  for (int k = 0; k < 8; ++k) alerts.push_back({{"title", "Point " + std::to_string(k)}});
  auto fromVoice = mobileCoherenceFindings(packet({{"voiceExtraction", {{"domains", {{"alerts", alerts}}}}}}));
  ASSERT_EQ(fromVoice.size(), 6u);  // texts skipped, blank title dropped, at most six
  // A missing title gets a default, whereas the blank one above loses its entry. The id, source
  // and level are also filled in, so a finding that carries only a message can still be displayed.
  EXPECT_EQ(fromVoice[0].title, "Point mobile à relire");
  EXPECT_EQ(fromVoice[0].id, "mobile-coherence");
  EXPECT_EQ(fromVoice[0].sourceDocument, "Ombrivel Mobile");
  EXPECT_EQ(coherenceLevelLabel(fromVoice[0].level), "divergence légère");
  EXPECT_EQ(fromVoice[1].title, "Point 0");
}

// A single text wins outright and comes back trimmed; the lists are joined only when there is
// none. The order is document, voice extraction's cleanedText, then dictation.
TEST(ReadableTextTest, FirstFilledTextElseTheListsJoined) {
  struct Case {
    const char* why;
    Json packet;
    const char* text;
  };
  // In the list case both texts of the one document are taken, while the entry "x" and the blank
  // raw note add nothing. The voice extraction's rawText is not a first choice like cleanedText:
  // it comes last in the join, so it does not hide the lists.
  const Case cases[] = {
      {"document text before the dictation",
       {{"document", {{"ocr_text", "  lu  "}}}, {"dictation", {{"cleaned", "dicté"}}}}, "lu"},
      {"an empty text is skipped", {{"document", {{"ocr_text", ""}, {"summary", "résumé"}}}}, "résumé"},
      {"voice extraction before the dictation",
       {{"voiceExtraction", {{"cleanedText", "nettoyé"}}}, {"dictation", {{"raw", "brut"}}}}, "nettoyé"},
      {"dictation cleaned, else text, else raw", {{"dictation", {{"raw", "brut"}, {"text", "texte"}}}}, "texte"},
      {"lists joined by an empty line",
       {{"documents", {Json{{"ocr_text", "page 1"}, {"summary", "synthèse"}}, "x"}},
        {"dictations", {Json{{"cleaned", "note"}, {"raw", "  "}}}},
        {"voiceExtraction", {{"rawText", "voix brute"}}}},
       "page 1\n\nsynthèse\n\nnote\n\nvoix brute"},
      {"nothing readable", {{"document", {{"name", "scan.jpg"}, {"ocr_text", 12}}}}, ""},
      {"not an object", Json::array({1, 2}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mobileReadableText(packet(c.packet)), c.text) << c.why;
}

// A colon counts before length: the second note, 52 characters with a colon, beats the first, 36
// without. Between the two notes with a colon the shorter one, 26 characters, comes first, and the
// limit of two leaves the others out.
TEST(RubricsTest, AtMostTwoItemsColonFirstThenShorter) {
  std::string longText = "Difficile " + std::string(600, 'x');
  Json p = {{"dictations",
             {Json{{"raw", "Marche difficile le soir et le matin"}},       // no colon, 36
              Json{{"raw", "Marche : difficile, bien plus longue que la suivante"}},
              Json{{"raw", "Marche : difficile le soir"}},                    // colon, shortest
              Json{{"raw", "Marche dure"}},                                   // under 18: never an item
              Json{{"raw", longText}}}}};
  std::vector<MobileDossierRubric> rubrics = mobileDossierRubrics(packet(p));
  ASSERT_FALSE(rubrics.empty());
  // The same two notes serve two rubrics, since "difficile" and "Marche" point to different ones:
  // an item is not used up by the first rubric that takes it.
  EXPECT_EQ(toString(rubrics[0].key), "limitations");
  EXPECT_EQ(rubrics[0].items, (Lines{"Marche : difficile le soir", "Marche : difficile, bien plus longue que la suivante"}));
  EXPECT_EQ(toString(rubrics[1].key), "mobility");
  EXPECT_EQ(rubricLine(rubrics[1]),
            "Marche / déplacements : Marche : difficile le soir / Marche : difficile, bien plus longue que la suivante");

  // A long text alone: cut to 517 characters, trimmed, then "...".
  auto alone = mobileDossierRubrics(packet({{"dictation", {{"raw", longText}}}}));
  ASSERT_EQ(alone.size(), 1u);
  // The opening word and its blank make 10 units, so 507 letters fill the 517 that are kept. With
  // the three dots the item is 520 units long, the same as the longest text shown whole.
  EXPECT_EQ(alone[0].items, Lines{"Difficile " + std::string(507, 'x') + "..."});
}

// The items of the fatigue rubric for one dictated text.
Lines fatigueItems(const std::string& text) {
  for (const MobileDossierRubric& r : mobileDossierRubrics(packet({{"dictation", {{"raw", text}}}})))
    if (r.key == RubricKey::pain_fatigue) return r.items;
  // An absent rubric reads as an empty list, which is how the case with 17 units expects to see
  // its text refused.
  return {};
}

// std::string(n, c) repeats a single byte and cannot repeat "é", which takes two in UTF-8; this
// repeats a whole piece.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t k = 0; k < times; ++k) out += piece;
  return out;
}

TEST(RubricsTest, ItemLengthsAreCountedInUtf16UnitsAtTheCut) {
  // "Fatigue " is 8 units, so with these 508 the next character starts at the 517th and last unit
  // kept. A pair placed there is split and a blank there ends the cut text, while one letter less
  // lets the pair fit exactly: 8 + 507 + 2 = 517.
  const std::string x508(508, 'x');
  struct Case {
    const char* why;
    std::string text;
    Lines items;
  };
  const Case cases[] = {
      {"17 units say too little", "Fatigue du soir!!", {}},
      {"18 are kept", "Fatigue du soir!!!", {"Fatigue du soir!!!"}},
      {"520 are kept whole", "Fatigue " + std::string(512, 'x'), {"Fatigue " + std::string(512, 'x')}},
      {"521 are cut to 517", "Fatigue " + std::string(513, 'x'), {"Fatigue " + std::string(509, 'x') + "..."}},
      // "é" is one unit of two bytes: a cut by bytes would keep fewer letters.
      {"accented letters count one unit", "Fatigue " + repeated("é", 600), {"Fatigue " + repeated("é", 509) + "..."}},
      // A character outside the BMP is two units; the cut through it leaves U+FFFD, as
      // slice(0, 517) then UTF-8 does.
      {"a pair cut in half", "Fatigue " + x508 + "\U0001F600" + std::string(20, 'y'),
       {"Fatigue " + x508 + "\uFFFD..."}},
      {"a pair just before the cut", "Fatigue " + std::string(507, 'x') + "\U0001F600" + std::string(20, 'y'),
       {"Fatigue " + std::string(507, 'x') + "\U0001F600..."}},
      {"a blank at the cut is trimmed", "Fatigue " + x508 + " " + std::string(20, 'y'), {"Fatigue " + x508 + "..."}},
      {"white space collapsed before counting", "Fatigue\t\n  \u00A0" + std::string(10, 'x') + "   ",
       {"Fatigue " + std::string(10, 'x')}},
  };
  // The limits on both sides are tried: 17 and 18 units for the shortest item, 520 and 521 for the
  // longest one shown whole. In the last case collapsing the white space leaves 8 + 10 = 18 units,
  // just enough to be kept.
  for (const Case& c : cases) EXPECT_EQ(fatigueItems(c.text), c.items) << c.why;
}

// A recognised letter of a few hundred kilobytes shows only its start: that start has
// its accents restored and its white space collapsed as if the whole text had been.
TEST(RubricsTest, LongTextShowsItsStartRestored) {
  // The repeated sentence is 52 characters long, so 4000 of them make 208,000. The double blank
  // and the tab at the start check the collapsing, the missing accents the restoring.
  const std::string letter = "Fatigue  a verifier apres\tle repas, decision du medecin ; reponse a preciser. " +
                             repeated("Le medecin a verifier les pieces apres la decision. ", 4000);
  // Twelve sentences are enough for the expected start: 12 × 52 = 624 units, already past the cut
  // at 517.
  const std::string restored = "Fatigue à vérifier après le repas, décision du médecin ; réponse à préciser. " +
                               repeated("Le médecin à vérifier les pièces après la décision. ", 12);
  // The expected item is cut with utf16Prefix and then trimmed before the dots are added; trimming
  // after would leave a blank in front of them.
  EXPECT_EQ(fatigueItems(letter), Lines{jsTrim(utf16Prefix(restored, 517)) + "..."});

  // A fallback line is not collapsed beforehand: a start made of white space says
  // nothing of what the item shows, which the whole text then decides.
  Json spaced = {{"functionalReality",
                  {{"summaryLines", {"Situation stable depuis le printemps"}},
                   {"walking", std::string(20000, ' ') + std::string(600, 'x')}}}};
  std::vector<MobileDossierRubric> rubrics = mobileDossierRubrics(packet(spaced));
  ASSERT_FALSE(rubrics.empty());
  EXPECT_EQ(rubrics[0].key, RubricKey::mobility);
  // None of the 20,000 blanks may remain or count towards the length: "Marcher : " takes 10 units
  // and 507 letters complete the 517.
  EXPECT_EQ(rubrics[0].items, Lines{"Marcher : " + std::string(507, 'x') + "..."});
}

// The summary line is there to keep walking and transport out of the functional lines, as
// mobileFunctionalLines prefers it, and it touches no rubric itself. The members can then only
// arrive as fallback lines. The transport mode serves two rubrics, under a different label in
// each.
TEST(RubricsTest, FallbackLinesOnlyWhenNoCandidateMatches) {
  Json p = {{"functionalReality",
             {{"summaryLines", {"Situation stable depuis le printemps dernier"}},
              {"walking", "deux cents metres avec pauses"},
              {"realTransportMode", "bus avec un proche"}}}};
  std::vector<MobileDossierRubric> rubrics = mobileDossierRubrics(packet(p));
  Lines lines;
  for (const auto& r : rubrics) lines.push_back(rubricLine(r));
  EXPECT_EQ(lines, (Lines{"Marche / déplacements : Marcher : deux cents metres avec pauses / Mode de déplacement "
                          "réel : bus avec un proche",
                          "Transport / véhicule : Transport : bus avec un proche"}));
}

// The packet has readable text and nothing else, so missing lists the four absent kinds of
// material in order: rubrics, functional reality, voice signals, coherence alerts.
TEST(ImportDigestTest, DocumentWithoutRubricOrFunctionalMaterial) {
  MobileImportDigest d = mobileImportDigest(packet(plainDocumentPacket()));
  EXPECT_EQ(d.received, (Lines{"Source : Ombrivel Mobile", "Document : releve.txt", "Texte exploitable : 39 caractères"}));
  EXPECT_EQ(d.missing,
            (Lines{"Aucune rubrique dossier exploitable issue de la dictée : conserver le texte comme récit utilisateur "
                   "à relire.",
                   "Réalité fonctionnelle non renseignée : marche, actes du quotidien, transport ou aide humaine à "
                   "préciser si utile.",
                   "Aucun signal voix avec confiance : relire le texte transmis avant exploitation.",
                   "Aucune alerte de cohérence transmise par le mobile : une relecture humaine reste nécessaire."}));
  EXPECT_EQ(d.documents, Lines{"releve.txt (text/plain, 39 o)"});

  // Sections without content keep their heading and say so in one line, so the reader can tell
  // "nothing was sent" from a section left out.
  std::string summary = mobileImportSummaryText(d);
  for (const char* line : {"Notes dictées / texte transmis\n- Aucune dictée mobile séparée repérée.\n",
                           "Signaux de dictée à confirmer\n- Aucun signal de dictée structuré à confirmer dans ce "
                           "paquet.\n",
                           "Rubriques dossier détectées\n- Aucune rubrique dossier issue de la dictée mobile détectée.\n",
                           "\n\nAlertes transmises\n- Aucune alerte mobile transmise."})
    EXPECT_NE(summary.find(line), std::string::npos) << line;
  // rfind with position 0 can match only at the very start, so this tests the prefix without
  // scanning the whole text. The tests below use it the same way.
  EXPECT_EQ(summary.rfind("Résumé d'import mobile\n\nDonnées reçues\n- Source : Ombrivel Mobile\n", 0), 0u);
}

TEST(ImportDigestTest, PhotoWithoutTextAndCountedLists) {
  // The image type changes the label of the received line and, as there is no text, adds the
  // remark about the photo after the one about the absent text.
  MobileImportDigest photo =
      mobileImportDigest(packet({{"document", {{"name", "scan.jpg"}, {"mimeType", "image/jpeg"}, {"size", 2048}}}}));
  EXPECT_EQ(photo.received[1], "Photo/document : scan.jpg");
  EXPECT_EQ(photo.missing[1], "Texte OCR ou dictée absent : à relire manuellement dans le document ou la photo source.");
  EXPECT_EQ(photo.missing[2], "Photo signalée, mais texte non exploitable automatiquement dans ce paquet.");
  EXPECT_EQ(photo.documents, Lines{"scan.jpg (image/jpeg, 2 Ko)"});

  MobileImportDigest lists = mobileImportDigest(packet(
      {{"source", ""},
       {"mobileVersion", "0.1.100"},
       {"metadata", {{"extraction_engine", "mlkit"}, {"traceability_label", "capture 3"}}},
       {"documents", {Json{{"name", "a.pdf"}, {"mimeType", "application/pdf"}, {"size", 5}}, "pas un objet"}},
       {"dictations", {Json{{"raw", "  "}}, Json{{"text", "deuxième note"}}}}}));
  // The counts are of entries received, not of usable ones: the text among the documents and the
  // blank note both count, giving 2 and 2. Usable text is measured apart, and "deuxième note"
  // gives 13 characters. The empty source falls back to the default name.
  EXPECT_EQ(lists.received,
            (Lines{"Source : Ombrivel Mobile", "Version mobile : 0.1.100", "Moteur d'extraction : mlkit",
                   "Traçabilité : capture 3", "2 documents ou synthèses transmis", "Texte dicté ou note mobile transmis",
                   "2 dictées ou notes mobiles transmises", "Texte exploitable : 13 caractères"}));
  // The entry that is not an object still gets its line, filled with defaults, so this list agrees
  // with the count of two above.
  EXPECT_EQ(lists.documents, (Lines{"a.pdf (application/pdf, 5 o)", "Document mobile (type non précisé, 0 o)"}));
  EXPECT_EQ(lists.dictationLines, Lines{"deuxième note"});  // the blank raw note is dropped
}

TEST_F(ZoneTest, PacketDateInLocalTime) {
  Json p = {{"createdAt", "2026-06-12T08:30:00.000Z"}};
  useZone("UTC0");
  EXPECT_EQ(mobileImportDigest(packet(p)).received[1], "Date du paquet : 12/06/2026 08:30:00");
  // In a POSIX zone text the offset is counted westwards, so CET-1 is one hour ahead of UTC. 12
  // June falls in summer time, which adds another: 08:30 UTC becomes 10:30.
  useZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(mobileImportDigest(packet(p)).received[1], "Date du paquet : 12/06/2026 10:30:00");
  // A value that cannot be read as a date is shown as it was sent.
  EXPECT_EQ(mobileImportDigest(packet({{"createdAt", "hier soir"}})).received[1], "Date du paquet : hier soir");
}

// A document with text opens the result with its own source block, and the general source block is
// then left out so that the text is not repeated. A dictation has the general block instead, after
// the import summary.
TEST(ComposeMobileTextTest, BlocksInOrderAndOnlyWhenTheyHaveContent) {
  std::string document = composeMobileText(packet(
      {{"document", {{"name", "a.txt"}, {"ocr_text", "Texte lu."}, {"tags", {"mobile", "ocr"}}}}}));
  EXPECT_EQ(document.rfind("Texte source du document mobile\n\nTexte lu.\n\nRésumé d'import mobile\n", 0), 0u);
  EXPECT_NE(document.find("\n\nTags document mobile\n\nmobile, ocr"), std::string::npos);
  EXPECT_EQ(document.find("Texte source mobile\n"), std::string::npos);
  EXPECT_EQ(document.find("Informations issues de la dictée mobile"), std::string::npos);
  EXPECT_EQ(document.find("Réalité fonctionnelle mobile à relire"), std::string::npos);

  // The document here has tags that are not a list and no text, so it yields neither a tags block
  // nor an opening source block.
  std::string dictation = composeMobileText(packet({{"transfer_type", "mobile_dictation"},
                                                    {"dictation", {{"cleaned", "Je sors peu."}}},
                                                    {"document", {{"tags", "pas une liste"}}}}));
  EXPECT_EQ(dictation.rfind("Résumé d'import mobile\n", 0), 0u);
  EXPECT_NE(dictation.find("\n\nTexte source mobile\n\nJe sors peu."), std::string::npos);
  EXPECT_EQ(dictation.find("Tags document mobile"), std::string::npos);

  // Even an empty packet gets the import summary: the composed text is never empty.
  EXPECT_EQ(composeMobileText(packet(Json::object())).rfind("Résumé d'import mobile\n", 0), 0u);
}

TEST(ComposeMobileTextTest, FunctionalSectionCarriesTheSignalsAndCoherenceItsDetails) {
  // The confidence is a fraction in the packet and a rounded percentage in the text: 0.72 appears
  // as 72% with the word "moyenne". The signal sits inside functionalReality and must appear in
  // that section, after the functional lines.
  Json p = {{"functionalReality",
             {{"walking", "court"},
              {"confidenceSignals", {Json{{"label", "Courses accompagnées"}, {"confidence", 0.72}}}}}},
            {"coherenceFindings",
             {Json{{"title", "Distance"}, {"level", "strong_contradiction"}, {"sourceDocument", ""}}}}};
  std::string text = composeMobileText(packet(p));
  EXPECT_NE(text.find("Réalité fonctionnelle mobile à relire\n\nCes éléments décrivent le quotidien déclaré côté "
                      "mobile. Ils doivent être relus, corrigés ou confirmés avant toute utilisation dans un dossier."
                      "\n\n- Marcher : court\n\nSignaux de dictée à confirmer\n- Courses accompagnées (fiabilité "
                      "moyenne 72%)"),
            std::string::npos);
  // An empty source falls back to the default name; the empty message and excerpt are left out.
  EXPECT_NE(text.find("\n- Distance\n  Niveau : contradiction forte\n  Source : Ombrivel Mobile"), std::string::npos);
  EXPECT_EQ(text.find("Message :"), std::string::npos);
}

// The notes follow what was received, not what is missing: the plain document, for which the
// digest lists four gaps, gives no note and no action. With both kinds of material each fills its
// own pair of lists, and the number of findings, here 2, goes into the first coherence note.
TEST(ReviewNotesTest, NotesAndActionsFollowTheMaterial) {
  MobileReviewNotes none = mobileReviewNotes(packet(plainDocumentPacket()));
  EXPECT_TRUE(none.functionalNotes.empty() && none.functionalActions.empty() && none.coherenceNotes.empty() &&
              none.coherenceActions.empty());

  MobileReviewNotes both = mobileReviewNotes(packet(
      {{"functionalReality", {{"walking", "court"}}},
       {"coherenceFindings", {Json{{"title", "A"}}, Json{{"title", "B"}}}}}));
  EXPECT_EQ(both.functionalNotes, Lines{"Réalité fonctionnelle mobile importée : à relire avant export ou partage"});
  EXPECT_EQ(both.functionalActions.size(), 2u);
  EXPECT_EQ(both.coherenceNotes, (Lines{"2 alerte(s) de cohérence mobile à relire",
                                        "Alertes non bloquantes : corriger, justifier ou ignorer selon relecture "
                                        "humaine"}));
  EXPECT_EQ(both.coherenceActions, (Lines{"Relire les alertes de cohérence transmises par le mobile",
                                          "Comparer les points mobiles avec les pièces du coffre avant export"}));
}

}  // namespace
}  // namespace ombrivel
