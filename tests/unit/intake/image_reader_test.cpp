// Images through real French OCR (few, small images), and the outcome rules on
// their own for the cases no image needs to show.
#include <gtest/gtest.h>

#include "core/unicode.h"
#include "fixtures.h"
#include "intake/image_reader.h"
#include "intake/read_file_text.h"

namespace ombrivel {
namespace {

using testing::TempDir;

// About 260 characters in all, above the 180 from which a reading counts as complete. The accents
// and the apostrophe check that French is really recognised.
const std::vector<std::string> kRefusalLetter = {
    "MDPH du Rhône - Notification de décision",
    "Madame, Monsieur,",
    "Après examen de votre demande, la commission a prononcé",
    "un refus de la prestation de compensation du handicap.",
    "Vous disposez d'un délai de deux mois pour former",
    "un recours administratif préalable obligatoire.",
};

FileInput image(const std::string& path, const std::string& mime) { return fileInputFromPath(path, mime); }

TEST(ImageReader, FrenchLettersAreReadWithTheModelLoadedOncePerSession) {
  TempDir dir;
  testing::drawLetterImage(dir.file("lettre.png"), kRefusalLetter);
  testing::drawLetterImage(dir.file("court.jpg"), {"Refus MDPH"}, 600);
  OcrSession ocr;

  ReadingResult letter = readFileText(image(dir.file("lettre.png"), "image/png"), ocr);
  EXPECT_EQ(letter.status, OcrStatus::success);
  EXPECT_EQ(letter.readingQuality, ReadingQuality::complete);
  // Single words are looked for, not the whole text, because recognition may break lines or
  // misread a character without the reading being wrong.
  for (const char* word : {"MDPH", "refus", "délai", "compensation", "recours"})
    EXPECT_NE(letter.text.find(word), std::string::npos) << word << " missing from:\n" << letter.text;
  // The count is in UTF-16 units; text.size() would be larger, as accented letters take two bytes
  // in UTF-8.
  EXPECT_EQ(letter.extractedChars, static_cast<std::int64_t>(utf16Length(letter.text)));
  EXPECT_FALSE(letter.error.has_value());

  ReadingResult shortText = readFileText(image(dir.file("court.jpg"), "image/jpeg"), ocr);
  // Ten characters were drawn, far below 180, so the text is kept but marked for rereading.
  EXPECT_EQ(shortText.status, OcrStatus::partial);
  EXPECT_EQ(shortText.readingQuality, ReadingQuality::uncertain);
  EXPECT_NE(shortText.text.find("MDPH"), std::string::npos) << shortText.text;

  // Both images went through the same session, which loads the model at the first one and keeps
  // it.
  EXPECT_EQ(ocr.modelLoads(), 1);
  ocr.release();  // the batch ends; a later image loads the model again
  // No lines at all: a white image of 400 by 120 pixels, which decodes well and has nothing to
  // recognise.
  testing::drawLetterImage(dir.file("blanc.png"), {}, 400);
  ReadingResult blank = readFileText(image(dir.file("blanc.png"), "image/png"), ocr);
  EXPECT_EQ(blank.status, OcrStatus::failed);
  EXPECT_EQ(blank.readingQuality, ReadingQuality::metadata_only);
  EXPECT_EQ(blank.error, "Aucun texte lisible détecté dans l'image");
  // The counter runs over the life of the session and release() does not reset it. The second load
  // also shows that a blank image does reach the model, unlike the broken ones in the next test.
  EXPECT_EQ(ocr.modelLoads(), 2);
}

TEST(ImageReader, ImagesThatAreNotRecognised) {
  TempDir dir;
  testing::drawLetterImage(dir.file("lettre.gif"), {"MDPH"}, 300);
  testing::drawLetterImage(dir.file("lettre.png"), {"MDPH"}, 300);
  const std::string png = testing::readFile(dir.file("lettre.png"));
  // A correct eight-byte PNG signature followed by zeros: a look at the first bytes accepts it,
  // and only decoding fails.
  testing::writeFile(dir.file("casse.png"), "\x89PNG\r\n\x1a\n" + std::string(300, '\0'));
  // Half of a real PNG keeps a valid header while its pixel data breaks off.
  testing::writeFile(dir.file("tronque.png"), png.substr(0, png.size() / 2));
  testing::writeFile(dir.file("texte.png"), "pas une image");

  struct Case {
    const char* file;
    const char* mime;
    OcrStatus status;
  };
  // Two outcomes without text are told apart: not_needed when no recognition is attempted, failed
  // when it is attempted and cannot succeed. "lettre.png" is a good image and still gives
  // not_needed, since its media type is empty. "absente.png" is never written, so a missing file
  // must also come back as a result.
  const Case cases[] = {
      {"lettre.gif", "image/gif", OcrStatus::not_needed},  // accepted by the import, never recognised
      {"lettre.png", "", OcrStatus::not_needed},          // no media type: only the extension, no OCR
      {"casse.png", "image/png", OcrStatus::failed},
      {"tronque.png", "image/png", OcrStatus::failed},
      {"texte.png", "image/png", OcrStatus::failed},
      {"absente.png", "image/png", OcrStatus::failed},
  };
  OcrSession ocr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ReadingResult r = readFileText(image(dir.file(c.file), c.mime), ocr);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.readingQuality, ReadingQuality::metadata_only);
    EXPECT_EQ(r.extractedChars, 0);
    // Only a failure carries a message; not_needed is no error to show.
    EXPECT_EQ(r.error.has_value(), c.status == OcrStatus::failed);
  }
  // Holds only if an image is decoded before the model is loaded, which spares the cost of loading
  // for files that cannot be read.
  EXPECT_EQ(ocr.modelLoads(), 0) << "undecodable images must not load the model";
}

TEST(ImageReader, MissingFrenchDataIsAFailureNotACrash) {
  TempDir dir;
  testing::drawLetterImage(dir.file("lettre.png"), {"MDPH"}, 300);
  // The session looks for its language data in the temporary folder, which holds nothing but the
  // picture.
  OcrSession ocr(dir.path());
  ReadingResult r = readImageText(testing::readFile(dir.file("lettre.png")), ocr);
  EXPECT_EQ(r.status, OcrStatus::failed);
  EXPECT_EQ(r.error, "OCR image indisponible : données de langue française introuvables.");
}

TEST(ImageReader, OutcomeRules) {
  struct Case {
    const char* label;
    OcrOutcome outcome;
    OcrStatus status;
    ReadingQuality quality;
    std::int64_t chars;
    std::size_t kept;
    std::optional<std::string> error;
  };
  // One character more than the 12000 that are kept.
  const std::string long12001 = testing::prose(12001);
  // Blank output includes a no-break space, so trimming must know more than ASCII blanks. The
  // limit of 180 applies after trimming: 179 characters between line breaks stay uncertain and 180
  // are complete. Beyond 12000 the text is cut but `chars` still gives the full length, so 12001
  // read and 12000 kept make the reading partial.
  const Case cases[] = {
      {"blank output", {true, " \n\u00a0\n ", ""}, OcrStatus::failed, ReadingQuality::metadata_only, 0, 0,
       "Aucun texte lisible détecté dans l'image"},
      {"OCR error", {false, "", "Image illisible"}, OcrStatus::failed, ReadingQuality::metadata_only, 0, 0,
       "Image illisible"},
      {"OCR error without message", {false, "", ""}, OcrStatus::failed, ReadingQuality::metadata_only, 0, 0,
       "OCR image indisponible"},
      {"179 after trim", {true, "\n  " + testing::prose(179) + "\n\n", ""}, OcrStatus::partial,
       ReadingQuality::uncertain, 179, 179, {}},
      {"180", {true, testing::prose(180), ""}, OcrStatus::success, ReadingQuality::complete, 180, 180, {}},
      {"12 001", {true, long12001, ""}, OcrStatus::partial, ReadingQuality::partial, 12001, 12000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReadingResult r = imageReadingFromOcr(c.outcome);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.readingQuality, c.quality);
    EXPECT_EQ(r.extractedChars, c.chars);
    // size() counts bytes, which equals characters here because prose() is plain ASCII.
    EXPECT_EQ(r.text.size(), c.kept);
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace
}  // namespace ombrivel
