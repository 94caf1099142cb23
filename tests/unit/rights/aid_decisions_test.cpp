/*
 * Feeds short French phrases to the readers of aid decisions, limitations, medical evidence and
 * decision signals, and compares what they find with hand-counted expectations. Raw phrases go
 * through foldedText, while tables marked as already folded are wrapped in RightsText directly, so
 * their distances can be counted on the literal itself. Where missing reasons matter, the
 * decisions are read first and then handed to readDecisionSignals with the same text. The last
 * tests check what the readers rest on: the order in which a dossier's fields are joined, the
 * folded form of the phrase tables, and the label and confidence steps.
 */
#include <gtest/gtest.h>

#include "rights/aid_decisions.h"
#include "rights/decision_signals.h"
#include "rights/findings.h"
#include "rights/rights_tables.h"
#include "rights_fixtures.h"

namespace ombrivel {
namespace {

using testing::foldedText;
using testing::statusOf;

// Filler that places a word at an exact distance from a label: one byte and one UTF-16 unit per
// letter, no digit, and no match with the status words. n must not be negative, because the cast
// would turn it into an enormous length.
std::string z(int n) { return std::string(static_cast<std::size_t>(n), 'z'); }

// Repeats a string of several bytes, such as an emoji, which z() cannot do since it repeats a
// single char. Zero or a negative n gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The filler lengths come from adding up the gap. After the label, a space, 129 letters, a space
// and the 9 letters of «favorable» make 140, and one more letter pushes the word's end out. Before
// it, 9 + 1 + 69 + 1 = 80. With emoji, 34 of them give 9 + 1 + 68 + 1 = 79 units and fit, while 35
// give 81. Counted in bytes, even the 34 would be out of reach.
TEST(DecisionStatus, ReadsTheNearestWordInEachWindow) {
  struct Case {
    std::string raw;
    const char* aid;
    const char* status;  // "absent" when the aid gives no decision
  } cases[] = {
      // The window after the CMI mention stops at «pch».
      {"CMI stationnement : accordée. PCH : rejet.", "CMI_STATIONNEMENT", "granted"},
      {"CMI stationnement : accordée. PCH : rejet.", "PCH", "refused"},
      // Both words stand before the label; «accorde» is nearer than «non accorde».
      {"Non accordé : AAH", "AAH", "granted"},
      {"AAH", "AAH", "requested"},
      {"Rien sur les aides ici.", "AAH", "absent"},
      {"priorité invalidité accordée", "CMI_INVALIDITE", "granted"},
      {"priorité invalidité accordée", "CMI_PRIORITE", "granted"},
      // A word after the label beats a nearer word before it.
      {"refus AAH pour le dossier transmis en janvier dernier : accordée", "AAH", "granted"},
      // The same word before the label (here «refus» of another sentence) does not hide
      // it right after the label: «refus» after AAH is nearer than «accord».
      {"Refus de la carte. AAH : refus, accord possible après recours", "AAH", "refused"},
      // Among words after the label, the nearest wins.
      {"AAH en attente puis refusée", "AAH", "pending"},
      {"AAH refusée puis en attente", "AAH", "refused"},
      {"PCH : demande en cours d'instruction", "PCH", "pending"},
      {"AAH sollicitée", "AAH", "requested"},
      // «apa» inside «incapacité» is a mention of APA and closes the AAH window.
      {"AAH incapacité accordée", "AAH", "requested"},
      {"AAH incapacité accordée", "APA", "granted"},
      // 140 units after the label's end: «favorable» must end inside.
      {"aah " + z(129) + " favorable", "AAH", "granted"},
      {"aah " + z(130) + " favorable", "AAH", "requested"},
      // 80 units before the label's start.
      {"favorable " + z(69) + " aah", "AAH", "granted"},
      {"favorable " + z(70) + " aah", "AAH", "requested"},
      // Windows count UTF-16 units: each emoji is two units (four bytes).
      {"favorable " + repeat("\xF0\x9F\x98\x80", 34) + " aah", "AAH", "granted"},
      {"favorable " + repeat("\xF0\x9F\x98\x80", 35) + " aah", "AAH", "requested"},
      {"categorie 2 : pension accordée", "INVALIDITE_CPAM", "granted"},
  };
  for (const auto& c : cases) {
    // Each row reads its text afresh and looks at one aid only, so a phrase that names two aids
    // takes two rows to check both.
    auto decisions = detectAidDecisions(foldedText(c.raw));
    EXPECT_EQ(statusOf(decisions, c.aid), c.status) << c.aid << " in «" << c.raw << "»";
  }
}

// The requested flag is separate from the status. A bare «AAH» has the status wording of a request
// but the flag stays false, because no request word was read, and «PCH en attente, aide demandée»
// sets the flag while its explanation is that of a pending decision. Pending adds no evidence
// entry of its own, unlike a grant or a refusal. In these rows one or two evidence entries go with
// «moyen» and three with «fort».
TEST(AidDecision, EvidenceConfidenceAndExplanationFollowTheReading) {
  struct Case {
    const char* raw;
    const char* aid;
    bool requested;
    bool reasonKnown;
    std::vector<std::string> evidence;
    const char* confidence;
    const char* explanation;
  } cases[] = {
      {"AAH", "AAH", false, false, {"AAH mentionnée"}, "moyen",
       "AAH semble demandée, sans décision clairement détectée dans les documents lus."},
      {"AAH sollicitée", "AAH", true, false, {"AAH mentionnée", "Demande détectée"}, "moyen",
       "AAH semble demandée, sans décision clairement détectée dans les documents lus."},
      {"AAH : refus. Motif : ressources.", "AAH", false, true,
       {"AAH mentionnée", "Refus détecté", "Motif ou critère administratif mentionné"}, "fort",
       "AAH semble refusée. Le motif doit être relu précisément avant toute analyse de recours."},
      {"AAH refusée", "AAH", false, false, {"AAH mentionnée", "Refus détecté"}, "moyen",
       "AAH semble refusée, mais le motif précis n'est pas clairement identifié. Attendre ou relire la "
       "notification détaillée."},
      {"CMI stationnement accordée", "CMI_STATIONNEMENT", false, false,
       {"CMI stationnement mentionnée", "Accord détecté"}, "moyen",
       "CMI stationnement semble accordée dans les documents lus. Vérifier la durée, les conditions et la "
       "notification officielle."},
      {"PCH en attente, aide demandée", "PCH", true, false, {"PCH mentionnée", "Demande détectée"}, "moyen",
       "PCH semble en attente ou en cours d'étude. Vérifier les pièces demandées et les délais."},
      // «apa» inside «incapacité»: no status word, but «taux» stands near.
      {"taux d'incapacité de 50 %", "APA", false, true,
       {"APA mentionnée", "Motif ou critère administratif mentionné"}, "moyen",
       "APA semble demandée, sans décision clairement détectée dans les documents lus."},
  };
  for (const auto& c : cases) {
    auto decisions = detectAidDecisions(foldedText(c.raw));
    const AidDecision* d = testing::findDecision(decisions, c.aid);
    // The pointer is dereferenced just below, so a missing aid has to end the test here; the rows
    // after it are then not checked.
    ASSERT_NE(d, nullptr) << c.raw;
    EXPECT_EQ(d->requested, c.requested) << c.raw;
    EXPECT_EQ(d->officialReasonKnown, c.reasonKnown) << c.raw;
    EXPECT_EQ(d->evidence, c.evidence) << c.raw;
    EXPECT_EQ(toString(d->confidence), c.confidence) << c.raw;
    EXPECT_EQ(d->explanation, c.explanation) << c.raw;
  }
}

// The text names APA, RQTH, AAH, then PCH, and the result comes back as AAH, PCH, RQTH, APA.
// Position in the text plays no part, which matters to callers that keep only the first few
// decisions.
TEST(AidDecision, DecisionsFollowCatalogueOrder) {
  auto decisions = detectAidDecisions(foldedText("APA refusée. RQTH accordée. AAH accordée. PCH rejet."));
  std::vector<std::string> aids;
  for (const auto& d : decisions) aids.push_back(d.aid);
  EXPECT_EQ(aids, (std::vector<std::string>{"AAH", "PCH", "RQTH", "APA"}));
}

// The reach here is wider than the one used for status words: 140 units before the label and 180
// after it. Before, «motif» (5) + 1 + 133 + 1 = 140; after, 1 + 173 + 1 + 5 = 180, so the whole
// word must fit. Sentence ends do not stop the search.
TEST(MentionedNear, LooksAroundTheFirstMentionOnly) {
  const std::vector<std::string> aah = {"aah"};
  const std::vector<std::string> motif = {"motif"};
  struct Case {
    std::string text;  // already folded
    bool near;
  } cases[] = {
      {"motif voir plus bas autre phrase aah refusee", true},  // another sentence, before
      {"motif " + z(133) + " aah", true},                      // 140 before, «motif» starts at 0
      {"motif " + z(134) + " aah", false},
      {"aah " + z(173) + " motif", true},                      // ends 180 after the label
      {"aah " + z(174) + " motif", false},
      {"aah refusee " + z(200) + " aah motif", false},          // a later mention does not count
  };
  // RightsText takes the row as it stands, without folding, so a capital or an accent added to a
  // row would not be matched.
  for (const auto& c : cases) EXPECT_EQ(mentionedNear(RightsText(c.text), aah, motif), c.near) << c.text;
}

// Findings come in a fixed order whatever the order of the words: the long «douleur, assis,
// debout, marche» row still reports walking first. A distance in km is turned into metres, so 2 km
// becomes 2000 m. The reduced mobility finding joins the walking one at 150 m but not at 200 m.
// For the standing time, 1 + 38 + 1 = 40 characters may separate «debout» from its number, and one
// more loses it.
TEST(Limitations, FixedFindingsInFixedOrder) {
  struct Case {
    std::string raw;
    std::vector<std::string> findings;
  } cases[] = {
      {"Marche limitée à 150 m", {"Marche limitée détectée : environ 150 m", "Mobilité très réduite possible"}},
      {"Marche limitée à 200 m", {"Marche limitée détectée : environ 200 m"}},
      {"marche 2 km", {"Marche limitée détectée : environ 2000 m"}},
      {"50 metres maximum", {"Marche limitée détectée : environ 50 m", "Mobilité très réduite possible"}},
      {"station debout 10 minutes", {"Station debout limitée"}},
      {"debout 120 min", {}},  // three digits never match
      {"debout " + z(38) + " 5 min", {"Station debout limitée"}},  // 40 non-digits
      {"debout " + z(39) + " 5 min", {}},
      {"assis 20min", {"Station assise limitée"}},
      {"Je ne peux plus conduire", {"Conduite manuelle impossible ou fortement limitée"}},
      {"Travail impossible depuis 2024", {"Impact professionnel important"}},
      {"Fatigue sévère", {"Fatigabilité importante"}},
      // The classifier's suggested action for a life project brings its own words.
      {"Ajouter des exemples concrets : mobilité, douleur, fatigue, aide humaine, travail",
       {"Besoin d'aide humaine à vérifier", "Douleurs chroniques ou neuropathiques mentionnées"}},
      {"douleur, assis 30 min, debout 10 min, marche 150 m",
       {"Marche limitée détectée : environ 150 m", "Mobilité très réduite possible", "Station debout limitée",
        "Station assise limitée", "Douleurs chroniques ou neuropathiques mentionnées"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(detectLimitations(foldedText(c.raw)), c.findings) << c.raw;
}

// Keywords match inside longer words, with no word boundary. «arereflexie» does not contain
// «areflexie», yet must give the same finding, so the keywords have to cover that spelling as
// well. The certificate is reported last even when it opens the text.
TEST(MedicalEvidence, SubstringsOfTheFoldedText) {
  struct Case {
    const char* raw;
    std::vector<std::string> findings;
  } cases[] = {
      {"Il faut confirmer", {"IRM mentionnée"}},  // «irm» inside «confirmer»
      {"Certificat médical, neuropathie, EMG, ALD, aréflexie",
       {"Neuropathie mentionnée", "EMG mentionné", "ALD mentionnée", "Aréflexie ou signe neurologique mentionné",
        "Certificat médical repéré"}},
      {"arereflexie", {"Aréflexie ou signe neurologique mentionné"}},
      {"certificat MDPH", {"Certificat médical repéré"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(detectMedicalEvidence(foldedText(c.raw)), c.findings) << c.raw;
}

// A rate is read on either side of its word, with different reaches. After the word, up to 80
// non-digits may come before the number: 1 + 78 + 1 = 80. Before the word, up to 60 characters may
// follow «%», and a letter among them breaks the link. Values above 100 are dropped and 0 is kept.
// A rate met twice is listed once: 50, 80, 50 gives 80 and 50.
TEST(DecisionSignals, IncapacityRates) {
  struct Case {
    std::string text;  // already folded
    std::vector<int> rates;
  } cases[] = {
      {"taux de 80 %", {80}},
      {"taux d incapacite de 50 %", {50}},
      {"50 % d incapacite", {}},  // a letter between «%» and the word
      {"80 % incapacite", {80}},
      {"taux 120 %", {}},
      {"taux 1234 %", {}},
      {"1050 % taux", {50}},  // the last three digits, as a left-to-right search finds them
      {"taux 0 %", {0}},
      {"taux 50 % et 80 % handicap puis taux 50 %", {80, 50}},
      {"taux " + z(78) + " 50 %", {50}},  // 80 non-digits
      {"taux " + z(79) + " 50 %", {}},
      {"80 %" + std::string(60, '!') + "taux", {80}},
      {"80 %" + std::string(61, '!') + "handicap", {}},
      {"", {}},
  };
  // The decision list is left empty because the rates come from the text alone.
  for (const auto& c : cases) EXPECT_EQ(readDecisionSignals(RightsText(c.text), {}).incapacityRates, c.rates) << c.text;
}

// Three plain words, «toilette», «fauteuil» and «devis», are enough to name three PCH criteria,
// and the RSDAE is recognised from its description without the acronym being written.
TEST(DecisionSignals, MentionsAndMissingReasons) {
  RightsText text = foldedText(
      "AAH refusée. PCH refusée, motif : critères non remplis. Restriction durable d'accès à l'emploi. "
      "Recours possible. Toilette, fauteuil, devis.");
  // The decisions must come from the same text as the signals: they carry whether an official
  // reason was read near each mention.
  auto decisions = detectAidDecisions(text);
  DecisionSignals s = readDecisionSignals(text, decisions);
  EXPECT_TRUE(s.rsdaeMentioned);
  EXPECT_TRUE(s.recourseDeadlineMentioned);
  EXPECT_EQ(s.pchCriteriaMentioned, (std::vector<std::string>{"actes essentiels", "aides techniques", "devis / surcoûts"}));
  // «motif» is within reach of both mentions, so no reason is missing.
  EXPECT_TRUE(s.missingOfficialReasons.empty());

  // Here no reason word appears at all, so both refused aids are listed as lacking one.
  RightsText far = foldedText("AAH refusée. " + z(200) + " PCH refusée.");
  EXPECT_EQ(readDecisionSignals(far, detectAidDecisions(far)).missingOfficialReasons,
            (std::vector<std::string>{"AAH", "PCH"}));
}

// A dossier without documents is normal input: each reader answers with empty lists or false,
// never with an error.
TEST(RightsEngine, EmptyDossierReadsNothing) {
  RightsText text(rightsDossierText({}));
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(detectAidDecisions(text).empty());
  EXPECT_TRUE(detectLimitations(text).empty());
  EXPECT_TRUE(detectMedicalEvidence(text).empty());
  DecisionSignals s = readDecisionSignals(text, {});
  EXPECT_TRUE(s.incapacityRates.empty());
  EXPECT_FALSE(s.rsdaeMentioned);
  EXPECT_FALSE(s.recourseDeadlineMentioned);
  EXPECT_TRUE(s.pchCriteriaMentioned.empty());
  EXPECT_TRUE(s.missingOfficialReasons.empty());
}

// The name, type, organization, intents, notes and suggested actions come before the document's
// text, so words from any of these fields can be read as findings. Folding turns underscores,
// dots, brackets and the curly apostrophe into spaces and leaves single spaces between words:
// «d’accord (AAH)» ends as «d accord aah».
TEST(RightsDossierText, JoinsEveryFieldOfEveryDocumentThenFolds) {
  DossierDocument a = testing::textDocument("Décision d’accord (AAH)", "Notification.pdf");
  a.type = "Courrier";
  a.organization = "MDPH";
  a.intents = {"MDPH_CASE", "REFUSAL_DECISION"};
  a.notes = {"Note un", "Note deux"};
  a.suggestedActions = {"Relire"};
  DossierDocument b = testing::textDocument("", "Vide");
  // An absent text, unlike an empty one, has no value to read; it must add neither a word nor a
  // stray space.
  b.ocrText.reset();
  EXPECT_EQ(rightsDossierText({a, b}),
            "notification pdf courrier mdph mdph case refusal decision note un note deux relire decision d accord aah vide");
}

// The mirror used for fast search assumes every phrase is ASCII and already folded.
TEST(RightsTables, PhrasesAreStoredFolded) {
  // A copy of the request words, so the insertions below leave the shared table untouched.
  std::vector<std::string> phrases = requestWords();
  for (const auto& a : aidCatalogue()) phrases.insert(phrases.end(), a.labels.begin(), a.labels.end());
  for (const auto& s : statusWordTable()) phrases.insert(phrases.end(), s.words.begin(), s.words.end());
  for (const auto* table : {&limitationKeywordTable(), &medicalEvidenceTable(), &pchCriteriaTable()})
    for (const auto& row : *table) phrases.insert(phrases.end(), row.keywords.begin(), row.keywords.end());
  for (const auto* list : {&officialReasonWords(), &rsdaeWords(), &recourseWords()})
    phrases.insert(phrases.end(), list->begin(), list->end());
  for (const auto& p : phrases) {
    // A phrase that folding would change could never be found in folded text, and its entry would
    // be dead without any other sign.
    EXPECT_EQ(foldTextPunctuation(p), p);
    // The unsigned type is needed: where char is signed, a byte of an accented letter would be
    // negative and pass the comparison.
    for (unsigned char c : p) EXPECT_LT(c, 0x80) << p;
  }
  // Adding or removing an aid changes this count on purpose, and other tests rely on the
  // catalogue's order too.
  EXPECT_EQ(aidCatalogue().size(), 8u);
}

// A status text outside the four decisions, the empty string included, must still give a label a
// person can read. confidenceLevel takes a count: zero or a negative number gives the lowest
// level, one and two the middle one, three the highest.
TEST(StatusLabels, FrenchLabelsAndConfidence) {
  struct Case {
    const char* status;
    const char* label;
  } labels[] = {{"granted", "accordée"}, {"refused", "refusée"}, {"pending", "en attente"},
                {"requested", "demandée"}, {"unknown", "à vérifier"}, {"", "à vérifier"}};
  for (const auto& c : labels) EXPECT_EQ(decisionStatusLabel(enumFromText<DecisionStatus>(c.status)), c.label);
  EXPECT_EQ(toString(confidenceLevel(0)), "faible");
  EXPECT_EQ(toString(confidenceLevel(1)), "moyen");
  EXPECT_EQ(toString(confidenceLevel(2)), "moyen");
  EXPECT_EQ(toString(confidenceLevel(3)), "fort");
  EXPECT_EQ(toString(confidenceLevel(-4)), "faible");
}

}  // namespace
}  // namespace ombrivel
