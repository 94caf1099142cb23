/*
 * Checks how a name, a media type and an optional text are turned into one classification record.
 * Name and text are joined by a line break, folded and searched for phrases by a rule table and
 * then by a guidance table, and each match may add notes, intents and confidence. The cases pin
 * which match wins for each field: the first rule with an organisation, the last with a type, the
 * highest urgency. They also cover the cap on confidence and input that is not valid UTF-8.
 */
#include "analysis/classifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ombrivel {
namespace {

// No text is different from a text: with nullopt the search sees the name alone.
ClassifierInput input(const std::string& name, const std::string& mimeType = "",
                      std::optional<std::string> text = std::nullopt) {
  return {name, mimeType, 1234, std::move(text)};
}

TEST(ClassifyDocument, NothingMatchedGivesTheUnresolvedRecord) {
  // With no phrase matched, the confidence is the bare starting value of 0.28, which the later
  // sums build on.
  Classification c = classifyDocument(input("scan001.jpg", "image/jpeg"));
  EXPECT_EQ(toJson(c), Json::parse(R"({
    "type": "Image / scan", "organization": "À vérifier", "urgency": "normal",
    "intents": ["DOCUMENT_TO_CLASSIFY"],
    "notes": ["Organisme non détecté automatiquement"],
    "suggestedActions": ["Ouvrir le document pour identifier l'organisme avant classement définitif"],
    "confidence": 0.28})"));
}

// The media type is looked at before the name, so "photo.pdf" sent as image/png is an image. The
// ending of the name counts without regard to case when no media type is given.
TEST(ClassifyDocument, StartingTypeFromMediaTypeOrName) {
  struct Case {
    const char* name;
    const char* mime;
    const char* type;
  } cases[] = {
      {"RELEVE.PDF", "", "PDF"},
      {"releve", "application/pdf", "PDF"},
      {"photo.pdf", "image/png", "Image / scan"},
      {"notes.txt", "text/plain", "Document"},
      {"", "", "Document"},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyDocument(input(c.name, c.mime)).type, c.type) << c.name;
}

TEST(ClassifyDocument, MedicalCertificateForTheMdph) {
  Classification c = classifyDocument(input("certificat_medical_mdph.pdf"));
  EXPECT_EQ(c.organization, "MDPH");              // first rule with a body
  EXPECT_EQ(c.type, "Certificat médical");        // last rule with a type
  EXPECT_EQ(c.urgency, Urgency::normal);
  EXPECT_EQ(c.intents, (std::vector<std::string>{"MDPH_CASE", "MEDICAL_CERTIFICATE", "MDPH_MEDICAL_CERTIFICATE_PREP"}));
  EXPECT_EQ(c.confidence, 0.84);  // 0.28 + 0.24 + 0.22 + 0.1, rounded
  // This has to stop the test, because the range below reads four notes from the start and would
  // run past the end of a shorter list.
  ASSERT_GE(c.notes.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(c.notes.begin(), c.notes.begin() + 4),
            (std::vector<std::string>{"Document lié au dossier MDPH",
                                      "Vérifier la date du certificat et la lisibilité des limitations fonctionnelles",
                                      "[Pack 11] Préparer certificat médical MDPH",
                                      "Préparer certificat médical MDPH"}));
  // Guardrail notes arrive twice (the rule's notes, then step 6) and are kept once.
  EXPECT_EQ(std::count(c.notes.begin(), c.notes.end(), "Garde-fou : Ne pas diagnostiquer"), 1);
}

TEST(ClassifyDocument, InvalidityAndInsuranceTogether) {
  Classification c = classifyDocument(input("courrier.txt", "text/plain", "refus de pension, voir votre assurance"));
  EXPECT_EQ(c.type, "Décision / recours");
  EXPECT_EQ(c.organization, "CPAM / assurance à vérifier");
  EXPECT_EQ(c.urgency, Urgency::urgent);
  // Gives the position of a note, or the size of the list when it is absent, so a result below
  // size means the note was found.
  auto at = [&](const char* note) { return std::find(c.notes.begin(), c.notes.end(), note) - c.notes.begin(); };
  std::ptrdiff_t size = static_cast<std::ptrdiff_t>(c.notes.size());
  EXPECT_LT(at("Action à vérifier rapidement"), size);
  EXPECT_LT(at("Action à vérifier rapidement"),
            at("Le document peut concerner la CPAM ou une assurance : ne pas conclure trop vite"));
  // Needed beside the order check: a missing second note would get the position size, and the
  // comparison above would pass without it.
  EXPECT_LT(at("Le document peut concerner la CPAM ou une assurance : ne pas conclure trop vite"), size);
}

TEST(ClassifyDocument, UrgencyOnlyRises) {
  // The second text holds the phrase of the first plus "refus": both rules match, and the result
  // must be the higher level whatever their order.
  struct Case {
    const char* text;
    Urgency urgency;
  } cases[] = {
      {"pièce justificative", Urgency::attention},
      {"refus, pièce justificative", Urgency::urgent},  // attention never lowers urgent
      {"le certificat est vide", Urgency::attention},   // from a guidance rule
      {"bonjour", Urgency::normal},
  };
  for (const auto& c : cases)
    EXPECT_EQ(classifyDocument(input("x", "", std::string(c.text))).urgency, c.urgency) << c.text;
}

TEST(ClassifyDocument, MatchesNameAndTextBySubstring) {
  // The first body found wins, whatever rules come later.
  Classification both = classifyDocument(input("mdph", "", std::string("CPAM catégorie")));
  // The name matches MDPH and the text matches CPAM. Organisation and type follow opposite rules,
  // so one record can carry MDPH as body and a CPAM type.
  EXPECT_EQ(both.organization, "MDPH");
  EXPECT_EQ(both.type, "Invalidité CPAM");
  // Short phrases catch longer words: "caf" in "café", "ipt" in "prescription".
  EXPECT_EQ(classifyDocument(input("café.txt")).organization, "CAF");
  EXPECT_EQ(classifyDocument(input("prescription")).organization, "Assurance / prévoyance");
  // Accents and dashes fold: "Impôt" meets "impot", "Maison-Départementale" the MDPH.
  EXPECT_EQ(classifyDocument(input("avis", "", std::string("IMPÔT 2025"))).organization, "Impôts / retraite");
  EXPECT_EQ(classifyDocument(input("Maison-Départementale.pdf")).organization, "MDPH");
}

TEST(ClassifyDocument, NameAndTextReadAsJoinedByALineBreak) {
  // "projet de vie" is a rule label (LIFE_PROJECT) and a guidance phrase
  // (LIFE_PROJECT_MDPH_DRAFT): both tables see the same joined fold.
  struct Case {
    // The pieces are cut at different places around the join. "projet" and "devie" become "projet
    // devie", which does not contain the phrase, so joining without a separator would wrongly find
    // it.
    const char* name;
    std::optional<std::string> text;
    bool found;
  } cases[] = {
      {"Projet de vie", std::nullopt, true},
      {"Projet_de", "vie", true},                // dashes fold to blanks up to the seam
      {"", "  projet\n de\tvie  ", true},
      {"projet de", "\u00A0\u2028vie", true},  // Unicode white space after the seam
      {"projet", "devie", false},                // the seam is a blank, not nothing
      {"projet de vi", "e", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> intents = classifyDocument(input(c.name, "", c.text)).intents;
    // Each intent comes from a different table, so a table that searched only the name or folded
    // differently would fail on its own intent.
    for (const char* intent : {"LIFE_PROJECT", "LIFE_PROJECT_MDPH_DRAFT"})
      EXPECT_EQ(std::find(intents.begin(), intents.end(), intent) != intents.end(), c.found)
          << c.name << " | " << c.text.value_or("") << " | " << intent;
  }
}

TEST(ClassifyDocument, ConfidenceCappedAndRounded) {
  std::string everything =
      "mdph certificat projet de vie cpam assurance caf refus pièce impôt je suis perdu courrier "
      "dossier mdph certificat mdph projet de vie vide preuve date limite organisme";
  // The text touches as many rules as possible so that the added confidence exceeds the cap of
  // 0.95, which must then be returned exactly.
  Classification c = classifyDocument(input("tout.pdf", "", everything));
  EXPECT_EQ(c.confidence, 0.95);
  // Rounded to two decimals: 0.28 + 0.22 (caf) + 0.14 + 0.12 (guidance) ...
  for (const char* name : {"caf.pdf", "recours.pdf", "impot.pdf", "avis_mdph.pdf"}) {
    // A value with two decimals times 100 is a whole number up to floating error, hence the
    // tolerant comparison.
    double v = classifyDocument(input(name)).confidence;
    EXPECT_DOUBLE_EQ(v * 100, std::round(v * 100)) << name;
  }
}

TEST(ClassifyDocument, ArbitraryBytesNeverBreakIt) {
  // Bytes that never occur in UTF-8, a two-byte start without its second byte, and an encoded
  // surrogate. The plain "mdph" between them must still be found.
  std::string bytes = "\xFF\xFE mdph \xC3\x28 \xED\xA0\x80";
  Classification c = classifyDocument(input(bytes, "\x80", bytes));
  EXPECT_EQ(c.organization, "MDPH");
  // The record has to stay writable as JSON, so no broken byte from the input may make the dump
  // fail.
  EXPECT_NO_THROW(toJson(c).dump());
}

}  // namespace
}  // namespace ombrivel
