/*
 * Checks how a received letter is turned into an explanation for its reader, from the choice of
 * its kind to the JSON handed out. chooseLetterKind settles the kind by ordered rules,
 * explainDocument builds title, reasons, actions, level and key signals, and attachReading adds
 * the excerpt and, for a doubtful reading, a corrected text. explainDocuments then picks a limited
 * number of explanations from a dossier, and ExplanationMemo must return the same result as a
 * fresh computation. The last test reaches the same selection through the engine registry, where
 * arguments arrive as unchecked JSON. Documents come from one small builder, and many expectations
 * hang on exact words in their names and texts, so rewording a sample can move it to another rule.
 */
#include <algorithm>
#include "analysis/letter_reading.h"

#include <gtest/gtest.h>

#include "analysis/explanation_memo.h"
#include "core/engine_registry.h"

namespace ombrivel {

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function with internal linkage and the definition would not be found at link time.
void registerReadingEngines(EngineRegistry& r);

namespace {

// The name doubles as the id, so documents in one dossier need distinct names. Reading status and
// quality keep the defaults of DossierDocument unless a test sets them.
DossierDocument letter(const std::string& name, const std::string& text, const std::string& type = "PDF",
                       const std::string& organization = "") {
  DossierDocument d;
  d.id = name;
  d.name = name;
  d.type = type;
  d.organization = organization;
  // Empty text leaves ocrText unset, so "" stands for a document without any reading, not for one
  // read as blank.
  if (!text.empty()) d.ocrText = text;
  return d;
}

// Shared by several tests, which rely on its refusal, its motive, its two-month delay and its
// mention of the AAH. Dropping one of these changes reasons, key signals or levels elsewhere.
const char* kCdaphRefusal =
    "La CDAPH a décidé un refus de l'AAH. Motif : retentissement insuffisamment objectivé. Recours possible dans "
    "un délai de deux mois.";

// One row of a kind table. The title is checked beside the kind, so the chosen rule and the text
// shown to the reader cannot drift apart; "why" labels a failure.
struct KindCase {
  const char* why;
  DossierDocument document;
  LetterKind kind;
  const char* title;
};

// Many rows hold words of several kinds at once, because what is being tested is which rule comes
// first, not just whether a word is recognised.
TEST(LetterKindTest, FirstApplicableRuleChoosesTheKind) {
  // The body names the CPAM, a refusal and the MDPH, each of which could lead to another kind, so
  // the name of the dictation has to be looked at before them.
  DossierDocument dictation = letter("Dictée mobile - message utilisateur.txt",
                                     "Courrier CPAM reçu, refus de la MDPH.", "Dictée mobile");
  // Carries a type, an unresolved organisation and a note, none of which may trigger a rule; it
  // must reach the default kind.
  DossierDocument scan = letter("scan.jpg", "", "Image / scan", "À vérifier");
  scan.notes = {"Organisme non détecté automatiquement"};
  DossierDocument certificateIntent = letter("piece_3.pdf", "Texte sans mot clé.");
  // Neither the name nor the text mentions a certificate, which leaves the intent as the sole
  // reason for the kind.
  certificateIntent.intents = {"MEDICAL_CERTIFICATE"};

  const KindCase cases[] = {
      {"mdph context, refusal, decision by name", letter("notification_cdaph.pdf", kCdaphRefusal),
       LetterKind::kRefusal, "Explique-moi ce courrier"},
      {"mdph context and refusal without a decision word: last refusal rule",
       letter("courrier_mdph.pdf", "Votre demande de PCH est rejetée."), LetterKind::kRefusal,
       "Explique-moi ce courrier"},
      {"CAF by name wins over the AAH and the CDAPH in the text",
       letter("courrier_caf.pdf", "Suite à la décision de la CDAPH, votre AAH est versée."), LetterKind::kCafLetter,
       "Courrier CAF à relire"},
      {"CPAM by name", letter("attestation_cpam.pdf", "Versement des indemnités journalières."),
       LetterKind::kCpamLetter, "Courrier CPAM à relire"},
      {"CPAM text without mdph context", letter("releve.pdf", "Votre pension d'invalidité de catégorie 2."),
       LetterKind::kCpamLetter, "Courrier CPAM à relire"},
      {"certificate by name", letter("certificat_medical.pdf", "Certificat médical MDPH. Marche limitée, douleur."),
       LetterKind::kCertificate, "Certificat à relire humainement"},
      {"certificate by name comes before the pain questionnaire",
       letter("certificat_douleur.pdf", "Questionnaire DN4 : brûlure, fourmillements. Score 7/10."),
       LetterKind::kCertificate, "Certificat à relire humainement"},
      {"certificate by intent", certificateIntent, LetterKind::kCertificate, "Certificat à relire humainement"},
      {"pain questionnaire", letter("questionnaire.pdf", "Questionnaire DN4 : brûlure, fourmillements. Score 7/10."),
       LetterKind::kPainQuestionnaire, "Questionnaire douleur à exploiter"},
      {"dictation by name beats every other word", dictation, LetterKind::kStory, "Récit mobile à confirmer"},
      {"recourse without mdph refusal",
       letter("lettre_tribunal.pdf", "Vous pouvez saisir le tribunal dans un délai de deux mois."),
       LetterKind::kAppealDeadline, "Recours ou délai à vérifier"},
      {"medical report by kind text", letter("compte_rendu_emg.pdf", "Conclusion de l'examen."),
       LetterKind::kMedicalReport, "Compte rendu médical à exploiter"},
      {"request for pieces", letter("relance.pdf", "Merci de transmettre le justificatif demandé.", "Courrier"),
       LetterKind::kPiecesRequest, "Demande de pièces à comprendre"},
      {"nothing recognised", scan, LetterKind::kAdministrative, "Courrier administratif à classer"},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(chooseLetterKind(c.document), c.kind) << c.why;
    EXPECT_EQ(explainDocument(c.document).title, c.title) << c.why;
  }
}

// The rules read texts made of several fields joined by a blank: a phrase split over two
// fields counts as it does in one, and one that only looks split does not.
TEST(LetterKindTest, PhrasesAcrossTwoFieldsCountAsInOne) {
  // "deux" ends the note and "mois" starts the action, so "deux mois" exists only once the two
  // fields are joined, notes first. Joining them in another order would lose the phrase.
  DossierDocument acrossNotes = letter("lettre.pdf", "", "Courrier");
  acrossNotes.notes = {"Répondre dans les deux"};
  acrossNotes.suggestedActions = {"mois suivant la réception"};
  // Joined, this reads "Messages Utilisateur": the extra "s" comes before the blank, so "message
  // utilisateur" must not be found.
  DossierDocument messages = letter("Messages", "", "Utilisateur");
  // In the third row "utilisateur" is passed as the organisation and the type is empty, so an
  // empty field between two others must not break the phrase.
  const KindCase cases[] = {
      {"whole in the name", letter("message utilisateur", "", ""), LetterKind::kStory, "Récit mobile à confirmer"},
      {"over the name and the type", letter("Message", "", "Utilisateur"), LetterKind::kStory,
       "Récit mobile à confirmer"},
      {"over the name and the body, the type empty", letter("Message", "", "", "utilisateur"), LetterKind::kStory,
       "Récit mobile à confirmer"},
      {"a longer word is not the phrase", messages, LetterKind::kAdministrative, "Courrier administratif à classer"},
      {"over the notes and the actions", acrossNotes, LetterKind::kAppealDeadline, "Recours ou délai à vérifier"},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(chooseLetterKind(c.document), c.kind) << c.why;
    EXPECT_EQ(explainDocument(c.document).title, c.title) << c.why;
  }
}

TEST(LetterExplanationTest, CdaphRefusalWithMotive) {
  DocumentExplanation e = explainDocument(letter("notification_cdaph.pdf", kCdaphRefusal));
  EXPECT_EQ(toText(e.level), "urgent");
  // A prefix test, since rfind may match at position 0 only. The sentence goes on with "Si le
  // motif" because a motive was recognised; the refusal without one, in the next test, ends on "à
  // relire."
  EXPECT_EQ(e.simpleMeaning.rfind("Ce document semble être une décision ou un courrier de refus. Si le motif", 0), 0u);
  ASSERT_EQ(e.why.size(), 4u);
  // The official "insuffisamment objectivé" is rendered in everyday words; the letter's own phrase
  // is not copied.
  EXPECT_EQ(e.why[2], "Motif possible : retentissement du quotidien insuffisamment décrit ou prouvé.");
  // One action more than the refusal without a motive gets below. The size is asserted because
  // indexes 3 and 4 are read next.
  ASSERT_EQ(e.actions.size(), 5u);
  EXPECT_EQ(e.actions[3],
            "Préparer une liste courte de situations réelles : marche, courses, toilette, habillage, transport, "
            "conduite, sorties et aide reçue.");
  EXPECT_EQ(e.actions[4], "Étudier un recours seulement après relecture des délais et du motif officiel.");
  // keySignals is optional, and dereferencing it when unset would be undefined, hence an
  // assertion.
  ASSERT_TRUE(e.keySignals);
  // "Ressources CAF" appears although the letter does not name the CAF; the AAH is the benefit it
  // speaks of.
  EXPECT_EQ(*e.keySignals,
            (std::vector<std::string>{"Refus / rejet", "Motif à relire", "Délai / recours", "Ressources CAF"}));
  // The CAF signal above does not pull the letter out of the MDPH domain.
  EXPECT_EQ(explanationDomain(e), "mdph");
  EXPECT_EQ(e.shortSynthesis,
            "Courrier à relire comme une décision ou une étape MDPH : priorité au motif écrit, au délai et aux "
            "preuves concrètes du quotidien.");
}

TEST(LetterExplanationTest, RefusalWithoutMotiveAddsDailyLifeAndMobilityReasons) {
  // The refusal is recognised from "rejeté" alone, as the word "refus" is absent. "toilette" and
  // "aide humaine" bring the daily life reason, "transport" the mobility one.
  DocumentExplanation e = explainDocument(
      letter("notification_cdaph.pdf", "La CDAPH a rejeté la PCH : aide humaine pour la toilette, transport."));
  EXPECT_EQ(e.simpleMeaning.rfind("Ce document semble être une décision ou un courrier de refus à relire.", 0), 0u);
  EXPECT_EQ(e.actions.size(), 4u);
  // The whole list is compared, so the two fixed reasons must come first and no motive line may
  // slip in.
  EXPECT_EQ(e.why, (std::vector<std::string>{
                       "Mot-clé détecté : refus, rejet ou décision défavorable.",
                       "Contexte détecté : MDPH, CDAPH, AAH, PCH, CMI ou RQTH.",
                       "Le document évoque possiblement des actes du quotidien ou l'aide humaine.",
                       "Le document contient des éléments liés aux déplacements ou à la mobilité.",
                   }));
}

TEST(LetterExplanationTest, CertificateShowsTheMissingLimitationsLineOnlyWhenTheyAreAbsent) {
  // "Marche limitée, douleur" is concrete enough, so the line about missing limitations must stay
  // out and one reason remains.
  DocumentExplanation concrete =
      explainDocument(letter("certificat_medical.pdf", "Certificat médical MDPH. Marche limitée, douleur."));
  EXPECT_EQ(concrete.why, std::vector<std::string>{"Type détecté : certificat médical, CERFA ou document médecin."});
  EXPECT_EQ(explanationDomain(concrete), "mdph");  // its meaning names a "dossier MDPH"

  // The name makes it a certificate, while the text describes no limitation, which is what adds
  // the second reason.
  DocumentExplanation vague = explainDocument(letter("certificat_medical.pdf", "Patient suivi depuis 2019."));
  ASSERT_EQ(vague.why.size(), 2u);
  EXPECT_EQ(vague.why[1], "Les limitations fonctionnelles concrètes ne semblent pas toutes visibles dans le texte lu.");
}

TEST(LetterExplanationTest, LevelsThatDependOnTheDocument) {
  struct Case {
    DossierDocument document;
    const char* level;
  };
  // Name, text, type and organisation hold nothing a rule could use, so the level can come from
  // the urgency field alone: urgent, attention and the default give "urgent", "warning" and
  // "info".
  DossierDocument urgentLetter = letter("scan.jpg", "", "", "");
  urgentLetter.urgency = Urgency::urgent;
  DossierDocument attentionLetter = urgentLetter;
  attentionLetter.urgency = Urgency::attention;
  // For the CAF and the CPAM the same file name appears with different texts, which shows that the
  // text, not the sender, raises the level to warning.
  const Case cases[] = {
      {letter("courrier_caf.pdf", "Suspension de votre APL."), "warning"},
      {letter("courrier_caf.pdf", "Un trop-perçu est constaté."), "warning"},
      {letter("courrier_caf.pdf", "Attestation de paiement."), "info"},
      {letter("attestation_cpam.pdf", "Date limite de réponse : 12 mai."), "warning"},
      {letter("attestation_cpam.pdf", "Versement des indemnités."), "info"},
      {urgentLetter, "urgent"},
      {attentionLetter, "warning"},
      {letter("scan.jpg", ""), "info"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toText(explainDocument(c.document).level), c.level) << c.document.name << " " << c.document.ocrText.value_or("");
}

TEST(LetterExplanationTest, UnreadScanIsAnAdministrativeLetterReadFromItsNote) {
  DossierDocument scan = letter("scan.jpg", "", "Image / scan", "À vérifier");
  scan.notes = {"Organisme non détecté automatiquement"};
  DocumentExplanation e = explainDocument(scan);
  // The organisation is quoted as stored, with its capital. The bare scan further down has none
  // and gets the lowercase "à vérifier" as a default wording.
  EXPECT_EQ(e.why, (std::vector<std::string>{"Type détecté : Image / scan.", "Organisme détecté : À vérifier."}));
  EXPECT_FALSE(e.keySignals);
  EXPECT_FALSE(e.shortSynthesis);
  // Without OCR text the excerpt is taken from the note. An unset optional compares unequal to a
  // string, so this also proves that the excerpt is present.
  EXPECT_EQ(e.sourceExcerpt, "Organisme non détecté automatiquement");
  // A note can serve as an excerpt, but there is no reading to correct, so the corrected text and
  // its confidence stay unset.
  EXPECT_FALSE(e.normalizedReading);
  EXPECT_FALSE(e.readingConfidence);

  DocumentExplanation bare = explainDocument(letter("scan.jpg", "", "", ""));
  EXPECT_EQ(bare.why, (std::vector<std::string>{"Type détecté : document à classer.", "Organisme détecté : à vérifier."}));
  // No text and no note leave nothing to quote, so the field is unset and not an empty string.
  EXPECT_FALSE(bare.sourceExcerpt);
}

TEST(KeySignalsTest, KeepsTheFirstFiveInTableOrder) {
  // The text names eight subjects, from refusal to pain, so three are dropped by the limit of
  // five. Those kept follow the order of the table.
  DossierDocument d = letter("notification.pdf",
                             "Refus. Motif à lire. Délai de deux mois. Certificat médical. Pièces manquantes. "
                             "Marche difficile. Aide humaine. Douleur.");
  EXPECT_EQ(detectKeySignals(d), (std::vector<std::string>{"Refus / rejet", "Motif à relire", "Délai / recours",
                                                           "Certificat médical", "Pièces à fournir"}));
  // A single signal gives the list but no synthesis.
  DocumentExplanation one = explainDocument(letter("note.txt", "Douleur le soir.", "Texte"));
  // Asserted since the next line dereferences the optional.
  ASSERT_TRUE(one.keySignals);
  EXPECT_EQ(*one.keySignals, std::vector<std::string>{"Douleur / fatigue"});
  EXPECT_FALSE(one.shortSynthesis);
}

TEST(AttachReadingTest, CorrectedReadingOnlyWhenTheReadingIsDoubtful) {
  struct Case {
    const char* why;
    const char* text;
    OcrStatus ocrStatus;
    ReadingQuality readingQuality;
    const char* confidence;  // nullptr: no corrected reading
  };
  // Two things decide. A text changed by the repair, as "rnotif" into "motif", gives "prudente". A
  // text left as it is but doubtful by status, quality or letter spacing gives "bonne". With
  // neither, no corrected reading is attached.
  const Case cases[] = {
      {"repair changes the text", "Le rnotif du refus est indiqué au verso.", OcrStatus::success,
       ReadingQuality::complete, "prudente"},
      {"clean text read uncertainly", "Le motif du refus est indiqué au verso.", OcrStatus::success,
       ReadingQuality::uncertain, "bonne"},
      {"clean text read partially", "Le motif du refus est indiqué au verso.", OcrStatus::partial,
       ReadingQuality::complete, "bonne"},
      {"letter-spaced words the repair leaves alone", "Classement a b c du refus.", OcrStatus::success,
       ReadingQuality::complete, "bonne"},
      {"clean and complete", "Le motif du refus est indiqué au verso.", OcrStatus::success, ReadingQuality::complete,
       nullptr},
  };
  for (const Case& c : cases) {
    DossierDocument d = letter("courrier.pdf", c.text);
    d.ocrStatus = c.ocrStatus;
    d.readingQuality = c.readingQuality;
    DocumentExplanation e;
    // Called on a blank explanation, so what it fills in comes from the document and not from the
    // steps of explainDocument.
    attachReading(e, d);
    EXPECT_TRUE(e.sourceExcerpt) << c.why;
    // The branch also keeps a null confidence from being compared as a string.
    if (c.confidence) {
      EXPECT_EQ(e.readingConfidence, c.confidence) << c.why;
      EXPECT_TRUE(e.normalizedReading) << c.why;
    } else {
      EXPECT_FALSE(e.readingConfidence) << c.why;
      EXPECT_FALSE(e.normalizedReading) << c.why;
    }
  }
  DossierDocument empty = letter("vide.pdf", "");
  // Doubtful quality would normally ask for a corrected reading; without text there is none to
  // give, so the two fields stay unset.
  empty.readingQuality = ReadingQuality::uncertain;
  DocumentExplanation e;
  attachReading(e, empty);
  EXPECT_FALSE(e.sourceExcerpt);
  EXPECT_FALSE(e.normalizedReading);
}

TEST(ExplainDocumentsTest, OnePerDomainFirstThenTheRestByLevel) {
  // The three refusals share text, level and domain and differ by name, so their relative order in
  // the result can come only from their place in the dossier.
  auto refusal = [](int k) {
    return letter("notification_cdaph_" + std::to_string(k) + ".pdf", kCdaphRefusal);
  };
  std::vector<DossierDocument> dossier{
      letter("attestation_cpam.pdf", "Versement des indemnités journalières."),           // info, cpam
      refusal(1),                                                                          // urgent, mdph
      letter("certificat_medical.pdf", "Certificat médical MDPH. Marche limitée, douleur."),  // info, mdph
      refusal(2),
      letter("relance.pdf", "Merci de transmettre le justificatif demandé.", "Courrier"),  // warning, pieces
      letter("lettre_tribunal.pdf", "Vous pouvez saisir le tribunal dans un délai de deux mois."),  // urgent
      letter("courrier_caf.pdf", "Suspension de votre APL."),                                       // warning, caf
      refusal(3),
      letter("courrier_ameli.pdf", "Votre pension d'invalidité est revalorisée."),  // info, cpam
      letter("caf_attestation.pdf", "Attestation de paiement."),                    // info, caf
  };
  std::vector<std::string> names;
  for (const DocumentExplanation& e : explainDocuments(dossier, 8)) names.push_back(e.sourceName);
  // The first five are one letter per domain, which is why the info letter attestation_cpam
  // precedes two warnings. The three places left go by level: refusals 2 and 3, both urgent, then
  // the certificate, the earliest of the remaining info letters. For the CAF, the suspension is
  // preferred to the plain attestation.
  EXPECT_EQ(names, (std::vector<std::string>{"notification_cdaph_1.pdf", "lettre_tribunal.pdf", "attestation_cpam.pdf",
                                             "courrier_caf.pdf", "relance.pdf", "notification_cdaph_2.pdf",
                                             "notification_cdaph_3.pdf", "certificat_medical.pdf"}));
  // The choice reads explanations without their excerpt; the chosen ones get it back.
  for (const DocumentExplanation& e : explainDocuments(dossier, 8)) {
    // Goes back from an explanation to its document by name, which works because the names in this
    // dossier are unique.
    auto d = std::find_if(dossier.begin(), dossier.end(), [&](const DossierDocument& x) { return x.name == e.sourceName; });
    ASSERT_NE(d, dossier.end());
    EXPECT_TRUE(e.sourceExcerpt.has_value()) << e.sourceName;
    // Being selected must not alter an explanation: it equals the one computed for the document
    // alone, excerpt and corrected reading included.
    EXPECT_EQ(toJson(e), toJson(explainDocument(*d))) << e.sourceName;
  }

  EXPECT_EQ(explainDocuments(dossier).size(), 4u);  // the default count
  EXPECT_TRUE(explainDocuments(dossier, 0).empty());
  // A negative count is treated like zero here. The engine command below refuses it instead.
  EXPECT_TRUE(explainDocuments(dossier, -3).empty());
  EXPECT_TRUE(explainDocuments({}, 8).empty());
  // A count above the size returns each document once, so those taken in the domain pass must not
  // come back in the second one.
  EXPECT_EQ(explainDocuments(dossier, 50).size(), dossier.size());
}

TEST(ExplanationMemoTest, GivesWhatExplainingAgainGivesEvenAfterADocumentChanges) {
  std::vector<DossierDocument> dossier{
      letter("certificat_medical.pdf", "Certificat médical MDPH. Marche limitée, douleur."),
      letter("relance.pdf", "Merci de transmettre le justificatif demandé.", "Courrier"),
      letter("courrier_caf.pdf", "Suspension de votre APL."),
  };
  ExplanationMemo memo;
  // Captures by reference, so each call sees the dossier as it stands after the changes below and
  // compares the memo with a fresh computation.
  auto same = [&] { return toJson(memo.explainDocuments(dossier, 8)) == toJson(explainDocuments(dossier, 8)); };
  EXPECT_TRUE(same());
  EXPECT_TRUE(same());  // from the memo this time

  // Same id and name, new text (a text review): the memo must not serve the old reading.
  dossier[0].ocrText = kCdaphRefusal;
  EXPECT_TRUE(same());
  // The name still says certificate, yet the refusal in the new text decides the level.
  EXPECT_EQ(memo.explainDocuments(dossier, 8).front().sourceName, "certificat_medical.pdf");  // now urgent, first
  dossier[1].urgency = Urgency::urgent;  // any field counts, not only the text
  EXPECT_TRUE(same());
  dossier.pop_back();
  // The memo still knew the removed document; it must not show up in the result.
  EXPECT_TRUE(same());
  // The byte C3 opens a two-byte UTF-8 character that is not completed. The memo must cope with
  // such text and still notice the change. Index 1 remains valid, as two documents are left.
  dossier[1].ocrText = std::string("Refus de la demande \xC3");  // cut inside a character
  EXPECT_TRUE(same());
}

TEST(ExplanationJsonTest, FieldsInOrderAndOptionalOnesOnlyWhenSet) {
  // Spaced letters and misread words make the repair change the text, and the content gives
  // several key signals, so all the optional fields are filled and the full key order can be
  // checked.
  DossierDocument d = letter("notification_cdaph.pdf", "La C D A P H a decide un reiet. Motif : retentissernent.");
  Json j = toJson(explainDocument(d));
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"sourceName", "title", "simpleMeaning", "why", "actions", "guardrail",
                                            "level", "keySignals", "shortSynthesis", "sourceExcerpt",
                                            "normalizedReading", "readingConfidence"}));
  EXPECT_EQ(j["readingConfidence"], "prudente");

  Json bare = toJson(explainDocument(letter("scan.jpg", "")));
  // Unset fields are left out of the object, not written as null.
  EXPECT_FALSE(bare.contains("keySignals"));
  EXPECT_FALSE(bare.contains("shortSynthesis"));
  EXPECT_FALSE(bare.contains("sourceExcerpt"));
}

TEST(ReadingEngineCommandTest, ExplainDocumentsChecksItsArguments) {
  EngineRegistry registry;
  registerReadingEngines(registry);
  const EngineFunction* fn = registry.find("explainDocuments");
  // The pointer is dereferenced in the calls below, so a missing registration has to end the test
  // here.
  ASSERT_NE(fn, nullptr);

  Json documents = Json::array();
  for (int k = 0; k < 6; ++k) documents.push_back(toJson(letter("courrier_" + std::to_string(k) + ".pdf", "Texte.")));
  // An entry that is not an object is skipped and does not fail the call: with a count of 8, seven
  // entries give six explanations.
  documents.push_back("pas un document");
  // Without "count" the command uses the same default of 4 as the direct call.
  EXPECT_EQ((*fn)(Json{{"documents", documents}}).size(), 4u);
  EXPECT_EQ((*fn)(Json{{"documents", documents}, {"count", 8}}).size(), 6u);

  // In order: no documents, documents that are not an array, then a negative, a fractional and a
  // textual count. Each must raise EngineInputError, so a wrong argument is reported and not
  // replaced by a default.
  for (const Json& bad : {Json{{"count", 2}}, Json{{"documents", "x"}}, Json{{"documents", documents}, {"count", -1}},
                          Json{{"documents", documents}, {"count", 2.5}}, Json{{"documents", documents}, {"count", "8"}}})
    EXPECT_THROW((*fn)(bad), EngineInputError) << bad.dump();
}

}  // namespace
}  // namespace ombrivel
