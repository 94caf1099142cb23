/*
 * Checks how mobilePacketToDocument combines a phone packet, the current time and a classifier
 * function into a DossierDocument. Most tests hand it a fake classifier with a set answer, so a
 * value in the result can be traced to the packet or to the classifier; the last test uses the
 * real one. Some expected values come from mobileImportDigest and composeMobileText run on the
 * same packet, which checks that the functions agree rather than how they word things. The making
 * of intents from tags is also tested alone.
 */
#include "mobile/packet_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "analysis/classifier.h"
#include "core/unicode.h"
#include "example_packet_fixture.h"
#include "mobile/digest.h"
#include "mobile/packet.h"

namespace ombrivel {
namespace {

// Differs from the creation times in the packets, so a result shows which of the two was used.
const char* kNow = "2026-06-12T10:00:00.000Z";
using Lines = std::vector<std::string>;

// A classifier that answers what the case says and keeps what it was asked, so the
// rules between the phone's values and the classifier's can be seen one by one.
struct FakeClassifier {
  // The type and the body are the generic values that the phone may replace, while the other texts
  // and 0.42 are easy to recognise in the result.
  Classification answer{"Document", "À vérifier", Urgency::normal, {"CLASSIFIED"}, {"note du classement"},
                              {"action du classement"}, 0.42};
  std::vector<ClassifierInput> asked;
  MobileClassifier fn() {
    // Captures this, so the fake must stay alive and in place as long as the function is used. The
    // answer is read at the call, so changing it after fn() still takes effect.
    return [this](const ClassifierInput& in) {
      asked.push_back(in);
      return answer;
    };
  }
};

Classification realClassifier(const ClassifierInput& in) {
  return classifyDocument(in);
}

// The order of preference differs by field. A non-empty document member comes first for name, type
// and body. Without one, the name is a fixed text chosen by transfer type, and a dictation's type
// is "Dictée mobile" even against a precise classifier. Otherwise the classifier's type and body
// hold unless generic, when the suspected values step in. Urgency goes the other way: a valid
// metadata value beats the classifier.
TEST(MobilePacketToDocumentTest, ThePhoneWinsWhereItKnows) {
  struct Case {
    const char* why;
    Json packet;
    Classification classified;
    const char* name;
    const char* type;
    const char* organization;
    Urgency urgency;
  };
  const Classification none{"Document", "À vérifier", Urgency::normal};
  // Generic in type but not in body, which shows that the two are judged separately: with the
  // metadata below, the type comes from the phone ("Courrier administratif") and the body stays
  // "CAF".
  const Classification caf{"PDF", "CAF", Urgency::attention};
  const Classification letter{"Notification", "MDPH", Urgency::urgent};
  const Json meta = {{"suspected_organism", "CPAM"}, {"suspected_document_type", "Courrier administratif"}};
  // Generic values are matched on the whole text, ignoring case and outer spaces: "  à Vérifier "
  // gives way to "CPAM", but "Document médical" is kept although it contains "Document". Urgency
  // is stricter: "URGENT" in capitals is no known value, so the classifier's attention stands.
  const Case cases[] = {
      {"nothing from the phone, a capture", {{"document", Json::object()}}, none,
       "Capture mobile - document transmis.txt", "Document", "À vérifier", Urgency::normal},
      {"nothing from the phone, a dictation", {{"transfer_type", "mobile_dictation"}, {"dictation", {{"raw", "x"}}}},
       letter, "Dictée mobile - message utilisateur.txt", "Dictée mobile", "MDPH", Urgency::urgent},
      {"a dictation keeps the document's own type",
       {{"transfer_type", "mobile_dictation"}, {"document", {{"type", "Compte rendu"}}}}, letter,
       "Dictée mobile - message utilisateur.txt", "Compte rendu", "MDPH", Urgency::urgent},
      {"document members override the classifier",
       {{"document", {{"name", "n.pdf"}, {"type", "Avis"}, {"organization", "CAF"}}}, {"metadata", meta}}, letter,
       "n.pdf", "Avis", "CAF", Urgency::urgent},
      {"empty document members do not", {{"document", {{"name", ""}, {"type", ""}, {"organization", ""}}}}, letter,
       "Capture mobile - document transmis.txt", "Notification", "MDPH", Urgency::urgent},
      {"suspected body only when the classifier found none", {{"document", Json::object()}, {"metadata", meta}},
       none, "Capture mobile - document transmis.txt", "Courrier administratif", "CPAM", Urgency::normal},
      {"a body found by the classifier beats the suspected one", {{"document", Json::object()}, {"metadata", meta}},
       caf, "Capture mobile - document transmis.txt", "Courrier administratif", "CAF", Urgency::attention},
      {"a precise classifier type beats the suspected one", {{"document", Json::object()}, {"metadata", meta}},
       letter, "Capture mobile - document transmis.txt", "Notification", "MDPH", Urgency::urgent},
      {"generic types in any case", {{"document", Json::object()}, {"metadata", meta}},
       {"IMAGE / SCAN", "  à Vérifier ", Urgency::normal}, "Capture mobile - document transmis.txt",
       "Courrier administratif", "CPAM", Urgency::normal},
      {"a type that only contains a generic word is kept", {{"document", Json::object()}, {"metadata", meta}},
       {"Document médical", "X", Urgency::normal}, "Capture mobile - document transmis.txt", "Document médical", "X",
       Urgency::normal},
      {"an empty classifier body falls back to the fixed text", {{"document", Json::object()}},
       {"Document", "", Urgency::normal}, "Capture mobile - document transmis.txt", "Document", "À vérifier",
       Urgency::normal},
      {"metadata urgency wins", {{"document", Json::object()}, {"metadata", {{"urgency", "normal"}}}}, letter,
       "Capture mobile - document transmis.txt", "Notification", "MDPH", Urgency::normal},
      {"an urgency outside the set is ignored", {{"document", Json::object()}, {"metadata", {{"urgency", "URGENT"}}}},
       caf, "Capture mobile - document transmis.txt", "PDF", "CAF", Urgency::attention},
  };
  for (const Case& c : cases) {
    FakeClassifier fake;
    // Only these three members are copied, as replacing the whole answer would also wipe the
    // fake's intents, notes, actions and confidence, which the table leaves empty.
    fake.answer.type = c.classified.type;
    fake.answer.organization = c.classified.organization;
    fake.answer.urgency = c.classified.urgency;
    DossierDocument d = mobilePacketToDocument(c.packet, kNow, fake.fn());
    EXPECT_EQ(d.name, c.name) << c.why;
    EXPECT_EQ(d.type, c.type) << c.why;
    EXPECT_EQ(d.organization, c.organization) << c.why;
    EXPECT_EQ(d.urgency, c.urgency) << c.why;
  }
}

// The classifier must see the same name, text and size as the finished document holds, and the
// text is the composed one, not the bare ocr_text. A size counts only when it is a positive number
// that fits: 10.6 becomes 11, while 0, -5, "2048" and 1e300 fall back to the length of the
// composed text. Converting 1e300 to a 64-bit integer would be undefined behaviour.
TEST(MobilePacketToDocumentTest, WhatTheClassifierIsGiven) {
  struct Case {
    const char* why;
    Json document;
    const char* mimeType;
    std::int64_t size;  // -1: the composed text's UTF-8 length
  };
  const Case cases[] = {
      {"phone's values", {{"name", "a.jpg"}, {"mimeType", "image/jpeg"}, {"size", 2048}}, "image/jpeg", 2048},
      {"defaults", Json::object(), "text/plain", -1},
      {"a size of zero is no size", {{"size", 0}}, "text/plain", -1},
      {"a negative size is no size", {{"size", -5}}, "text/plain", -1},
      {"a size as text is no size", {{"size", "2048"}}, "text/plain", -1},
      {"a fractional size is rounded", {{"size", 10.6}}, "text/plain", 11},
      {"a size beyond a byte count is no size", {{"size", 1e300}}, "text/plain", -1},
  };
  for (const Case& c : cases) {
    FakeClassifier fake;
    DossierDocument d = mobilePacketToDocument({{"document", c.document}}, kNow, fake.fn());
    // Has to stop the test, since asked[0] below would read past the end of an empty list. It also
    // fixes that one conversion asks the classifier once.
    ASSERT_EQ(fake.asked.size(), 1u) << c.why;
    const ClassifierInput& in = fake.asked[0];
    EXPECT_EQ(in.name, d.name) << c.why;
    EXPECT_EQ(in.mimeType, c.mimeType) << c.why;
    EXPECT_EQ(in.textContent, *d.ocrText) << c.why;
    // The fallback can be worked out only here, once the composed text exists. size() counts UTF-8
    // bytes, not characters.
    std::int64_t size = c.size < 0 ? static_cast<std::int64_t>(d.ocrText->size()) : c.size;
    EXPECT_EQ(in.size, size) << c.why;
    EXPECT_EQ(d.size, size) << c.why;
  }
}

TEST(MobilePacketToDocumentTest, NotesActionsAndIntentsInOrder) {
  FakeClassifier fake;
  Json packet = testing::examplePacket();
  // Set before both the conversion and the digest, so that the two read the same packet. The
  // blank, the repeat and the accented letters each try one rule of the intents expected below.
  packet["document"]["tags"] = {"ALD 100%", "dictée", "", "ALD 100%", "Straße"};
  DossierDocument d = mobilePacketToDocument(packet, kNow, fake.fn());
  MobileImportDigest digest = mobileImportDigest(mobilePacketFromJson(packet));

  // The expected order is fixed lines, what the digest received, what it found missing, then
  // dictation, functional reality, coherence and last the classifier's note.
  Lines notes = {"Import depuis passerelle Mobile vers Logiciel", "Texte a relire avant decision ou partage"};
  notes.insert(notes.end(), digest.received.begin(), digest.received.end());
  notes.insert(notes.end(), digest.missing.begin(), digest.missing.end());
  for (const char* n :
       {"Informations issues de la dictée mobile : récit utilisateur à confirmer par pièces, certificat ou "
        "professionnel",
        "Réalité fonctionnelle mobile importée : à relire avant export ou partage",
        "1 alerte(s) de cohérence mobile à relire",
        "Alertes non bloquantes : corriger, justifier ou ignorer selon relecture humaine", "note du classement"})
    notes.push_back(n);
  EXPECT_EQ(d.notes, notes);
  EXPECT_EQ(d.suggestedActions,
            (Lines{"Verifier que le texte transmis depuis le telephone correspond bien au document original",
                   "Relire les informations issues de la dictée mobile et les confirmer avec les pièces du dossier",
                   "Relire les éléments fonctionnels mobiles avec la personne",
                   "Vérifier marche, courses, toilette/habillage, ménage et modes de déplacement réels",
                   "Relire les alertes de cohérence transmises par le mobile",
                   "Comparer les points mobiles avec les pièces du coffre avant export", "action du classement"}));
  // Document tags before metadata tags; duplicates kept, blank tags give nothing.
  EXPECT_EQ(d.intents,
            (Lines{"MOBILE_DOCUMENT_TRANSFER", "MOBILE_VOICE_DOSSIER_FIELDS", "MOBILE_FUNCTIONAL_REALITY",
                   "MOBILE_COHERENCE_ALERTS", "CLASSIFIED", "TAG_ALD_100_", "TAG_DICT_E", "TAG_ALD_100_",
                   "TAG_STRASSE", "TAG_MOBILE", "TAG_OCR", "TAG_MDPH", "TAG_PIECES_MANQUANTES"}));
}

// Having a dictation isn't enough for the dictation note, action and intent: the raw text "ok"
// brings none of them.
TEST(MobilePacketToDocumentTest, APlainPacketGetsOnlyTheFixedLines) {
  FakeClassifier fake;
  // With the fake's notes and actions emptied, any that remain come from the conversion itself.
  // Its intents are kept, hence CLASSIFIED below.
  fake.answer.notes.clear();
  fake.answer.suggestedActions.clear();
  Json packet = {{"transfer_type", "mobile_dictation"},
                 {"dictation", {{"raw", "ok"}}},
                 {"metadata", {{"tags", "mobile"}}}};  // a lone text is not a tag list
  DossierDocument d = mobilePacketToDocument(packet, kNow, fake.fn());
  EXPECT_EQ(d.intents, (Lines{"MOBILE_DICTATION_TO_DESKTOP", "CLASSIFIED"}));
  EXPECT_EQ(d.suggestedActions,
            Lines{"Verifier que le texte transmis depuis le telephone correspond bien au document original"});
  // Searches for one phrase rather than comparing the list, as other notes aren't the subject
  // here.
  EXPECT_EQ(std::count_if(d.notes.begin(), d.notes.end(),
                          [](const std::string& n) { return n.find("dictée mobile : récit") != std::string::npos; }),
            0);
}

TEST(MobilePacketToDocumentTest, ReadingFieldsDatesAndIdentity) {
  FakeClassifier fake;
  Json packet = {{"createdAt", "2026-03-01T09:00:00.000Z"},
                 {"document", {{"name", "courrier 03/02/2026.pdf"}, {"ocr_text", "Décision du 15/01/2026. Été."}}}};
  DossierDocument a = mobilePacketToDocument(packet, kNow, fake.fn());
  DossierDocument b = mobilePacketToDocument(packet, kNow, fake.fn());
  // The shape of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9, a
  // or b.
  EXPECT_TRUE(std::regex_match(a.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_NE(a.id, b.id);
  // With the one random member made equal, comparing the JSON forms covers all the serialised
  // fields at once.
  b.id = a.id;
  EXPECT_EQ(toJson(a), toJson(b));  // only the id depends on chance

  EXPECT_EQ(a.addedAt, "2026-03-01T09:00:00.000Z");
  // Dates are read day first: 03/02/2026 is 3 February. The 15/01/2026 in the text is passed over
  // although it is earlier.
  EXPECT_EQ(a.detectedDate, "2026-02-03");  // the name is read before the text
  // Exact equality is right for this double, because the classifier's value is expected to come
  // through unchanged.
  EXPECT_EQ(a.confidence, 0.42);
  EXPECT_EQ(a.ocrStatus, OcrStatus::success);
  EXPECT_EQ(a.readingQuality, ReadingQuality::complete);
  EXPECT_FALSE(a.ocrError);
  EXPECT_FALSE(a.pageCount);
  EXPECT_EQ(a.needsReview, false);
  EXPECT_EQ(a.ocrText, composeMobileText(mobilePacketFromJson(packet)));
  // Characters as the page counts them (UTF-16 units), not bytes.
  EXPECT_EQ(a.extractedChars, static_cast<std::int64_t>(utf16Length(*a.ocrText)));
  // Holds because an accented letter such as "é" takes two bytes in UTF-8 but one UTF-16 unit.
  // With plain ASCII both counts would be equal and a mix-up would go unseen.
  EXPECT_LT(*a.extractedChars, static_cast<std::int64_t>(a.ocrText->size()));

  // Takes away both first choices, so the added date falls back to kNow and the detected date to
  // the one in the text.
  packet.erase("createdAt");
  packet["document"]["name"] = "courrier.pdf";
  DossierDocument c = mobilePacketToDocument(packet, kNow, fake.fn());
  EXPECT_EQ(c.addedAt, kNow);
  EXPECT_EQ(c.detectedDate, "2026-01-15");
  // With no date to read, the detected date stays empty; kNow is not used in its place.
  EXPECT_EQ(mobilePacketToDocument(Json::object(), kNow, fake.fn()).detectedDate, std::nullopt);
}

// Upper-casing comes before the replacement: "straße" gives STRASSE, where the other order would
// give STRA_E. "É" is still outside A-Z and becomes an underscore. Ends aren't trimmed, so "  mdph
// " gives TAG__MDPH_, the first underscore from the prefix and the second from the leading spaces.
TEST(TagIntentTest, UpperCaseRunsOfOtherCharactersBecomeOneUnderscore) {
  const std::pair<const char*, const char*> cases[] = {
      {"pieces manquantes", "TAG_PIECES_MANQUANTES"},
      {"dictée", "TAG_DICT_E"},
      {"ALD 100%", "TAG_ALD_100_"},
      {"  mdph  ", "TAG__MDPH_"},
      {"a--b__c", "TAG_A_B_C"},
      {"straße", "TAG_STRASSE"},      // full upper case, as the phone writes it
      {"ﬁchier", "TAG_FICHIER"},      // a ligature splits into capitals
      {"é😀é", "TAG__"},              // one run, however many UTF-16 units
      {"x\xC3\x28y", "TAG_X_Y"},      // a broken byte is a character outside A-Z too
  };
  for (const auto& [tag, intent] : cases) EXPECT_EQ(tagIntent(tag), intent) << tag;
}

// Values that the phone supplies are compared exactly, those that depend on the real classifier
// only loosely, so that tuning its rules needn't break this test.
TEST(MobilePacketToDocumentTest, ExamplePacketWithTheRealClassifier) {
  DossierDocument d = mobilePacketToDocument(testing::examplePacket(), kNow, realClassifier);
  EXPECT_EQ(d.name, "Notification CDAPH mobile fictive OCR bruitee.txt");
  EXPECT_EQ(d.size, 1420);
  EXPECT_EQ(d.addedAt, "2026-06-12T08:30:00.000Z");
  EXPECT_EQ(d.urgency, Urgency::attention);  // the phone's metadata, whatever the letter says
  EXPECT_FALSE(d.organization.empty());
  EXPECT_NE(d.organization, "À vérifier");  // the repaired text names the MDPH
  EXPECT_GT(d.confidence, 0.28);
  auto tag = std::find(d.intents.begin(), d.intents.end(), "TAG_MOBILE");
  // Must come first: if the tag were absent, the distance to end() could still exceed 4 and the
  // next check would pass for nothing.
  ASSERT_NE(tag, d.intents.end());
  // The four fixed mobile intents fill places 0 to 3, so a first tag at place 4 would mean that
  // the classifier had added nothing.
  EXPECT_GT(tag - d.intents.begin(), 4);  // the classifier's intents come before the tags
}

}  // namespace
}  // namespace ombrivel
