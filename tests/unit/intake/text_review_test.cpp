// The document rewritten from text the user corrected or pasted.
#include <gtest/gtest.h>

#include "analysis/classifier.h"
#include "fixtures.h"
#include "intake/text_review.h"

namespace ombrivel {
namespace {

// A scan with no readable text: its empty text, error and 0.18 confidence are values the rewrite
// has to replace, while its page count, id and date are values it has to carry over.
DossierDocument scannedDocument() {
  DossierDocument d;
  d.id = "doc-1";
  d.name = "scan.pdf";
  d.type = "PDF";
  d.size = 5000;
  d.detectedDate = "2024-01-15";
  d.ocrStatus = OcrStatus::unsupported;
  d.ocrText = "";
  d.ocrError = "PDF sans texte extractible";
  d.readingQuality = ReadingQuality::metadata_only;
  d.extractedChars = 0;
  d.pageCount = 4;
  d.needsReview = true;
  d.confidence = 0.18;
  return d;
}

TEST(TextReview, ReadingFieldsFollowTheLengthOfTheTrimmedText) {
  const std::string longText = "Notification MDPH : refus de la PCH. " + testing::prose(200);
  struct Case {
    std::string answer;
    OcrStatus status;
    ReadingQuality quality;
    std::int64_t chars;
    // Where true, the result still needs review and carries the short-text message, which takes
    // the place of the error the scan came with.
    bool keepsError;
    const char* lastNote;
  };
  // Lengths are counted after trimming: "  Refus MDPH  " has 10 characters left and is partial,
  // while an answer made of blanks leaves 0 and is failed.
  const Case cases[] = {
      {"   \n ", OcrStatus::failed, ReadingQuality::metadata_only, 0, true,
       "Aucun texte utile fourni après relecture"},
      {"  Refus MDPH  ", OcrStatus::partial, ReadingQuality::uncertain, 10, true,
       "Texte relu ou complété manuellement par l'utilisateur"},
      {"\n" + longText + "\n", OcrStatus::success, ReadingQuality::complete,
       static_cast<std::int64_t>(longText.size()), false, "Texte relu ou complété manuellement par l'utilisateur"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toString(c.status));
    DossierDocument d = reviewDocumentWithText(scannedDocument(), c.answer);
    EXPECT_EQ(d.ocrStatus, c.status);
    EXPECT_EQ(d.readingQuality, c.quality);
    EXPECT_EQ(d.extractedChars, c.chars);
    // Even the blank answer must leave a text, though an empty one, because the optional is
    // dereferenced here without a check.
    EXPECT_EQ(d.ocrText->size(), static_cast<std::size_t>(c.chars));
    EXPECT_EQ(d.needsReview, c.keepsError);
    if (c.keepsError)
      EXPECT_EQ(d.ocrError, "Texte court ou incomplet : analyse prudente.");
    else
      EXPECT_FALSE(d.ocrError.has_value());
    EXPECT_EQ(d.notes.back(), c.lastNote);
    EXPECT_EQ(d.pageCount, 4);
    EXPECT_EQ(d.id, "doc-1");
    EXPECT_EQ(d.detectedDate, "2024-01-15");  // no date in the new text: the old one stays

    // Classifying the trimmed text with the old type label, name and size must give the same type
    // and intents as the rewrite stored.
    Classification k = classifyDocument({"scan.pdf", "PDF", 5000, *d.ocrText});
    EXPECT_EQ(d.type, k.type);
    EXPECT_EQ(d.intents, k.intents);
    // A short text costs 0.18 of the classifier's confidence, rounded to two decimals and never
    // below 0.25: 0.80 would give 0.62, and 0.40 would give 0.25.
    const double expected = c.keepsError ? std::max(0.25, std::round((k.confidence - 0.18) * 100) / 100) : k.confidence;
    EXPECT_DOUBLE_EQ(d.confidence, expected);
  }
}

TEST(TextReview, TypeLabelStandsInForTheMediaType) {
  // "Image / scan" is not an image media type: an image whose new text matches no
  // rule becomes "Document", while a name ending in .pdf still gives "PDF".
  DossierDocument photo = scannedDocument();
  photo.name = "photo.jpg";
  photo.type = "Image / scan";
  EXPECT_EQ(reviewDocumentWithText(photo, "bonjour").type, "Document");
  EXPECT_EQ(reviewDocumentWithText(scannedDocument(), "bonjour").type, "PDF");
}

TEST(TextReview, DateFoundInTheNewTextReplacesTheOldOne) {
  // The date is read day first, so 02/09 is 2 September, and it is stored in year-month-day order.
  EXPECT_EQ(reviewDocumentWithText(scannedDocument(), "Décision du 02/09/2025").detectedDate, "2025-09-02");
}

}  // namespace
}  // namespace ombrivel
