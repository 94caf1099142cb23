// The document an import creates: the import's caution on incomplete readings,
// and the whole road from a file on disk to a classified document.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "intake/import_document.h"
#include "intake/read_file_text.h"

namespace ombrivel {
namespace {

// Each list holds exactly one entry, so a test can tell from a size of 1 or 2 whether the import
// added something of its own. Only the confidence varies between callers; the other fields are
// fixed so they can be compared after the import.
Classification classified(double confidence) {
  Classification c;
  c.type = "Courrier administratif";
  c.organization = "MDPH";
  c.urgency = Urgency::attention;
  c.intents = {"MDPH_CASE"};
  c.notes = {"Note du classement"};
  c.suggestedActions = {"Action du classement"};
  c.confidence = confidence;
  return c;
}

// Describes a file without pointing to one on disk: the tests that use it pass the reading in
// separately, so only the name, media type and size matter here.
FileInput offered(const std::string& name, std::int64_t size = 1200) {
  FileInput f;
  f.name = name;
  f.mimeType = "application/pdf";
  f.size = size;
  return f;
}

// Keeps the text in step with the quality: metadata_only gets an empty text and a count of 0, the
// other qualities get "Texte lu" and 8. Counting bytes is right only because this text is plain
// ASCII; an accented letter would make the count too high. The page count stays unset unless the
// test fills it in.
ReadingResult reading(OcrStatus status, ReadingQuality quality, std::optional<std::string> error = {}) {
  ReadingResult r;
  r.status = status;
  r.readingQuality = quality;
  r.text = quality == ReadingQuality::metadata_only ? "" : "Texte lu";
  r.extractedChars = static_cast<std::int64_t>(r.text.size());
  r.error = std::move(error);
  return r;
}

// The table pins a reduction of 0.12 with a floor of 0.18: 0.95 becomes 0.83 and 0.31 becomes
// 0.19, while 0.28 would drop to 0.16 and stops at 0.18. A complete reading keeps the classifier's
// figure.
TEST(ImportedDocument, ConfidenceIsLoweredOnlyForIncompleteReadings) {
  struct Case {
    OcrStatus status;
    ReadingQuality quality;
    double classifier;
    double expected;
  };
  const Case cases[] = {
      {OcrStatus::success, ReadingQuality::complete, 0.62, 0.62},
      {OcrStatus::success, ReadingQuality::uncertain, 0.62, 0.5},  // a short text file is incomplete too
      {OcrStatus::partial, ReadingQuality::partial, 0.95, 0.83},
      {OcrStatus::failed, ReadingQuality::metadata_only, 0.28, 0.18},  // 0.16 is raised to the floor
      {OcrStatus::unsupported, ReadingQuality::metadata_only, 0.31, 0.19},
      {OcrStatus::not_needed, ReadingQuality::metadata_only, 0.30, 0.18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toString(c.status) + "/" + toString(c.quality) + " " + std::to_string(c.classifier));
    DossierDocument d = buildImportedDocument(offered("avis.pdf"), reading(c.status, c.quality), classified(c.classifier));
    // Compared within a few units of rounding, since a subtraction such as 0.62 - 0.12 need not
    // give exactly the double written as 0.5.
    EXPECT_DOUBLE_EQ(d.confidence, c.expected);
    // Derived from the table instead of a column of its own, so an incomplete row must start above
    // the floor. A row of 0.18 lowered to 0.18 would be taken for a complete reading.
    const bool incomplete = c.expected != c.classifier;
    EXPECT_EQ(d.needsReview, incomplete);
    // Two means the classifier's note plus the caution. These readings carry no error, which would
    // add a third note.
    EXPECT_EQ(d.notes.size(), incomplete ? 2u : 1u);
    EXPECT_EQ(d.suggestedActions.size(), incomplete ? 2u : 1u);
  }
}

TEST(ImportedDocument, IncompleteReadingAddsItsCautionAfterTheClassifiersLists) {
  ReadingResult r = reading(OcrStatus::unsupported, ReadingQuality::metadata_only, "PDF sans texte extractible");
  r.pageCount = 4;
  DossierDocument d = buildImportedDocument(offered("Scan.pdf", 5000), r, classified(0.6));
  // The order matters: the classifier's note, the general caution, then the reading's own error.
  // The error goes to the notes only, so the actions below stop at two.
  EXPECT_EQ(d.notes, (std::vector<std::string>{"Note du classement", "Lecture documentaire à vérifier avant conclusion",
                                               "PDF sans texte extractible"}));
  EXPECT_EQ(d.suggestedActions,
            (std::vector<std::string>{"Action du classement",
                                      "Relire ou compléter le texte reconnu si ce document est important pour le dossier"}));
  EXPECT_EQ(d.ocrStatus, OcrStatus::unsupported);
  EXPECT_EQ(d.readingQuality, ReadingQuality::metadata_only);
  EXPECT_EQ(d.ocrError, "PDF sans texte extractible");
  EXPECT_EQ(d.pageCount, 4);
  EXPECT_EQ(d.extractedChars, 0);
  EXPECT_EQ(d.ocrText, "");
  EXPECT_EQ(d.name, "Scan.pdf");
  EXPECT_EQ(d.size, 5000);
  EXPECT_EQ(d.type, "Courrier administratif");
  EXPECT_EQ(d.organization, "MDPH");
  EXPECT_EQ(d.urgency, Urgency::attention);
  EXPECT_EQ(d.intents, std::vector<std::string>{"MDPH_CASE"});
  EXPECT_EQ(d.id.size(), 36u);
  EXPECT_FALSE(d.addedAt.empty());
}

TEST(ImportedDocument, DateFromTheNameWinsOverTheText) {
  ReadingResult r = reading(OcrStatus::success, ReadingQuality::complete);
  r.text = "Lyon, le 12/05/2024";
  // Both dates are day first: 3-7-2024 is 3 July, not 7 March. With the same text, removing the
  // date from the name lets 12 May come through.
  EXPECT_EQ(buildImportedDocument(offered("scan 3-7-2024.pdf"), r, classified(0.5)).detectedDate, "2024-07-03");
  EXPECT_EQ(buildImportedDocument(offered("scan.pdf"), r, classified(0.5)).detectedDate, "2024-05-12");
  r.text = "sans date";
  EXPECT_FALSE(buildImportedDocument(offered("scan.pdf"), r, classified(0.5)).detectedDate.has_value());
}

// Runs the whole import, then its two stages separately on the same file, and expects the same
// result from both. The expected type, intents and text therefore follow whatever the reader and
// classifier produce, and only a few values are written out.
TEST(ImportedDocument, FromFileToClassifiedDocument) {
  testing::TempDir dir;
  // The four lines come to about 240 characters, above the 180 a text layer needs to count as
  // complete. Shortening them below that would send this file into the branch for incomplete
  // readings.
  testing::writeFile(dir.file("notification.pdf"),
                     testing::makeTextPdf({{"MDPH du Rhône - Notification de décision du 04/03/2025",
                                            "La commission a prononcé un refus de la prestation de compensation.",
                                            "Vous disposez d'un délai de deux mois pour former un recours",
                                            "administratif préalable obligatoire auprès de la MDPH."}}));
  testing::makeScannedPdf(dir.file("scan.pdf"), 2, dir);
  // Shared by both files and both readings of each. The scan is read twice in the loop, so the
  // single model load expected at the end also shows that the session keeps its model between
  // calls.
  OcrSession ocr;
  for (const char* name : {"notification.pdf", "scan.pdf"}) {
    SCOPED_TRACE(name);
    const FileInput file = fileInputFromPath(dir.file(name), "application/pdf");
    DossierDocument d = readAndClassifyFile(file, ocr);
    ReadingResult r = readFileText(file, ocr);
    Classification c = classifyDocument({file.name, file.mimeType, file.size, r.text});

    EXPECT_EQ(d.ocrStatus, r.status);
    EXPECT_EQ(d.ocrText, r.text);
    EXPECT_EQ(d.pageCount, r.pageCount);
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.organization, c.organization);
    EXPECT_EQ(d.intents, c.intents);
    EXPECT_EQ(d.size, file.size);
    if (r.status == OcrStatus::success) {
      EXPECT_EQ(d.organization, "MDPH");
      // The file name holds no date, so this one comes from the text: 04/03/2025 read day first.
      EXPECT_EQ(d.detectedDate, "2025-03-04");
      EXPECT_DOUBLE_EQ(d.confidence, c.confidence);
      EXPECT_EQ(d.needsReview, false);
    } else {
      // Two short scanned pages, read by OCR: too little text to be trusted whole.
      EXPECT_EQ(r.status, OcrStatus::partial);
      EXPECT_EQ(r.readingQuality, ReadingQuality::uncertain);
      EXPECT_EQ(d.organization, "MDPH");
      // Computed from the classifier's own figure, because that depends on what OCR made of the
      // page and cannot be written down in advance.
      EXPECT_DOUBLE_EQ(d.confidence, lowerConfidenceForIncompleteReading(c.confidence));
      EXPECT_EQ(d.needsReview, true);
      EXPECT_NE(std::find(d.notes.begin(), d.notes.end(), "PDF scanné lu par OCR · 2 pages"), d.notes.end());
    }
  }
  EXPECT_EQ(ocr.modelLoads(), 1) << "the text PDF needs no model, the scan loads it once";
}

}  // namespace
}  // namespace ombrivel
