// Scanned letters read by OCR: image-only and mixed PDFs, pages upside down or
// sideways, a phone photo with an EXIF rotation, and the limits of a scan's reading.
// The files come from tests/fixtures/make_scans.sh (see scanFixtures()).
#include <gtest/gtest.h>

#include <allheaders.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "analysis/classifier.h"
#include "core/unicode.h"
#include "fixtures.h"
#include "intake/exif_orientation.h"
#include "intake/import_batch.h"
#include "intake/import_document.h"
#include "intake/pdf_page_raster.h"
#include "intake/pdf_reader.h"
#include "intake/read_file_text.h"

namespace ombrivel {
namespace {

std::string scan(const std::string& name) { return testing::scanFixtures() + "/" + name; }

bool contains(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }

// The words a person must get from each letter: who writes, when, what was decided.
const std::vector<std::string> kMdphWords = {"Maison départementale", "Rhône", "14 mars 2026", "refus",
                                             "compensation", "recours", "deux mois"};
const std::vector<std::string> kCpamWords = {"CPAM", "invalidité", "catégorie 2", "avril 2026", "pension",
                                             "février 2026"};
const std::vector<std::string> kCafWords = {"allocations familiales", "adultes handicapés", "5 janvier 2026",
                                            "février 2026", "accordée"};

// What the classifier makes of the letter as it was typed: a scan must be filed the same way.
Classification classifiedAsTyped(const std::string& letter, const std::string& name, const std::string& mime) {
  return classifyDocument({name, mime, 1000, testing::readFile(scan(letter + ".txt"))});
}

TEST(ScannedLetters, AreReadByOcrAndFiledAsTheTypedLetterWouldBe) {
  struct Case {
    const char* file;
    const char* mime;
    std::vector<std::vector<std::string>> words;  // per letter in the file
    std::vector<const char*> letters;             // the letters the file holds
    const char* type;                             // the classifier's kind
    const char* organization;
    const char* summary;  // nullptr: an image, no summary
  };
  const std::vector<Case> cases = {
      {"scan-straight.pdf", "application/pdf", {kMdphWords}, {"mdph"}, "Décision / recours", "MDPH",
       "PDF scanné lu par OCR · 1 page"},
      {"scan-skewed.pdf", "application/pdf", {kCpamWords}, {"cpam"}, "Invalidité CPAM", "CPAM",
       "PDF scanné lu par OCR · 1 page"},
      {"scan-upside-down.pdf", "application/pdf", {kMdphWords}, {"mdph"}, "Décision / recours", "MDPH",
       "PDF scanné lu par OCR · 1 page"},
      {"scan-quarter.pdf", "application/pdf", {kCpamWords}, {"cpam"}, "Invalidité CPAM", "CPAM",
       "PDF scanné lu par OCR · 1 page"},
      {"mixed.pdf", "application/pdf", {kMdphWords, kCpamWords}, {"mdph", "cpam"}, "Décision / recours", "MDPH",
       "PDF mixte : 1 page lue par OCR sur 2"},
      {"photo-exif.jpg", "image/jpeg", {kCafWords}, {"caf"}, "Courrier CAF", "CAF", nullptr},
  };
  OcrSession ocr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const FileInput file = fileInputFromPath(scan(c.file), c.mime);
    const ReadingResult r = readFileText(file, ocr);
    for (const auto& words : c.words)
      for (const std::string& word : words) EXPECT_TRUE(contains(r.text, word)) << word << " missing from:\n" << r.text;
    EXPECT_EQ(r.status, OcrStatus::success);
    EXPECT_EQ(r.readingQuality, ReadingQuality::complete);
    EXPECT_EQ(r.extractedChars, static_cast<std::int64_t>(utf16Length(r.text)));
    if (c.summary) EXPECT_EQ(r.summary, c.summary);
    else EXPECT_FALSE(r.summary.has_value());

    // The letters' own order is kept (the typed page of the mixed PDF comes first).
    if (c.letters.size() == 2) EXPECT_LT(r.text.find(c.words[0][0]), r.text.find(c.words[1][0]));

    std::string typed;
    for (const char* letter : c.letters) typed += testing::readFile(scan(std::string(letter) + ".txt")) + "\n";
    const Classification asTyped = classifyDocument({file.name, file.mimeType, file.size, typed});
    const DossierDocument d = readAndClassifyFile(file, ocr);
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.type, asTyped.type);
    EXPECT_EQ(d.organization, c.organization);
    EXPECT_EQ(d.organization, asTyped.organization);
    if (c.summary)
      EXPECT_NE(std::find(d.notes.begin(), d.notes.end(), c.summary), d.notes.end()) << "the summary is a note";
  }
  EXPECT_EQ(ocr.modelLoads(), 1);
}

TEST(ScannedLetters, PagesArePutUprightAndStraightBeforeReading) {
  // Turn and skew as the OCR engine reports them, on pages whose faults are known:
  // the fixture turned them clockwise by these angles.
  struct Case {
    const char* image;
    int turnedDegrees;     // the correction expected
    double skewDegrees;    // the fixture's tilt, to be undone (sign: Leptonica's)
  };
  const std::vector<Case> cases = {
      {"p-straight.jpg", 0, 0.0},
      {"p-skewed.jpg", 0, 2.5},
      {"p-upside-down.jpg", 180, 1.5},
      {"p-quarter.jpg", 270, 0.0},
      {"photo-exif.jpg", 0, 1.2},  // the EXIF turn comes first and is not the detector's
  };
  OcrSession ocr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    const OcrOutcome out = ocr.recognize(testing::readFile(scan(c.image)));
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.turnedDegrees, c.turnedDegrees);
    EXPECT_NEAR(std::fabs(out.deskewedDegrees), c.skewDegrees, 0.5);
  }
}

TEST(ScannedLetters, ExifOrientationIsReadAndApplied) {
  EXPECT_EQ(exifOrientation(testing::readFile(scan("photo-exif.jpg"))), 6);
  EXPECT_EQ(exifOrientation(testing::readFile(scan("photo-raw.jpg"))), 1);
  EXPECT_EQ(exifOrientation(""), 1);
  EXPECT_EQ(exifOrientation("not an image at all"), 1);

  // A 3 × 2 picture with one black pixel at the top left, through each orientation:
  // where the pixel lands and the size of the result.
  PixPtr pix(pixCreate(3, 2, 8));
  pixSetAllArbitrary(pix.get(), 255);
  pixSetPixel(pix.get(), 0, 0, 0);
  struct Case {
    int orientation, width, height, blackX, blackY;
  };
  const std::vector<Case> cases = {
      {1, 3, 2, 0, 0}, {2, 3, 2, 2, 0}, {3, 3, 2, 2, 1}, {4, 3, 2, 0, 1},
      {5, 2, 3, 0, 0}, {6, 2, 3, 1, 0}, {7, 2, 3, 1, 2}, {8, 2, 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    PixPtr out = applyExifOrientation(pix.get(), c.orientation);
    ASSERT_TRUE(out);
    EXPECT_EQ(pixGetWidth(out.get()), c.width);
    EXPECT_EQ(pixGetHeight(out.get()), c.height);
    l_uint32 value = 255;
    pixGetPixel(out.get(), c.blackX, c.blackY, &value);
    EXPECT_EQ(value, 0u);
  }
}

TEST(ScannedLetters, WhichPagesNeedOcrAndHowLargeTheyAreDrawn) {
  const double a4w = 595, a4h = 842;  // points
  EXPECT_TRUE(pageNeedsOcr(0, a4w, a4h));
  EXPECT_TRUE(pageNeedsOcr(62, a4w, a4h)) << "a scanning app's stamp";
  EXPECT_FALSE(pageNeedsOcr(63, a4w, a4h)) << "one character per 10 cm² of A4 (62.4): typed";
  EXPECT_TRUE(pageNeedsOcr(100, 2 * a4w, 2 * a4h)) << "four times the area needs four times the text";

  struct Case {
    const char* label;
    double width, height;
    bool drawn;
    double dpi;
  };
  const std::vector<Case> cases = {
      {"A4", a4w, a4h, true, 300},
      {"A3 still at 300 dpi", 842, 1191, true, 300},
      {"A2, coarser to stay under the cap", 1191, 1684, true, 254},
      {"200 × 200 inches", 14400, 14400, false, 0},
      {"an empty box", 0, 842, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<RasterPlan> plan = planPageRaster(c.width, c.height);
    ASSERT_EQ(plan.has_value(), c.drawn);
    if (!plan) continue;
    EXPECT_NEAR(plan->dpi, c.dpi, 1.0);
    EXPECT_LE(static_cast<long long>(plan->width) * plan->height, kOcrPagePixels);
  }
}

TEST(ScannedLetters, LimitsGiveAFrenchReasonAndNoText) {
  struct Case {
    const char* label;
    std::string bytes;
    ReadingControl control;
    const char* reasonContains;
  };
  ReadingControl oneMillisecond;
  oneMillisecond.msPerPage = 1;
  const std::vector<Case> cases = {
      {"no page", testing::readFile(scan("zero-pages.pdf")), {}, "ne contient aucune page"},
      {"a page of 200 × 200 inches", testing::readFile(scan("giant-page.pdf")), {},
       "la page 1 mesure 508 × 508 cm"},
      {"cut in the middle of its picture", testing::readFile(scan("damaged.pdf")), {}, "Lecture PDF"},
      {"password protected", testing::makeTextPdf({{"MDPH"}}, true), {}, "mot de passe"},
      {"a page past its reading time", testing::readFile(scan("scan-straight.pdf")), oneMillisecond,
       "la page 1 demande plus de"},
  };
  OcrSession ocr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadingResult r = readPdfText(c.bytes, ocr, c.control);
    EXPECT_EQ(r.status, OcrStatus::failed);
    EXPECT_EQ(r.readingQuality, ReadingQuality::metadata_only);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.extractedChars, 0);
    EXPECT_FALSE(r.summary.has_value());
    ASSERT_TRUE(r.error.has_value());
    EXPECT_TRUE(contains(*r.error, c.reasonContains)) << *r.error;
  }
}

TEST(ScannedLetters, PagesAreReportedInOrderAndReadOnSeveralEngines) {
  // Four scanned pages: MDPH, CPAM, MDPH upside down, CPAM sideways; two engines.
  std::vector<std::pair<int, int>> reports;
  ReadingControl control;
  control.pageWorkers = 2;
  control.pageRead = [&](int read, int toRead) { reports.emplace_back(read, toRead); };
  OcrSession ocr;
  const ReadingResult r = readPdfText(testing::readFile(scan("scan-four-pages.pdf")), ocr, control);
  EXPECT_EQ(r.status, OcrStatus::success);
  EXPECT_EQ(r.pageCount, 4);
  EXPECT_EQ(r.summary, "PDF scanné lu par OCR · 4 pages");
  const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(reports, expected);
  // The pages' texts are joined in page order whichever engine finished first.
  std::size_t at = 0;
  for (const char* word : {"Rhône", "CPAM", "Rhône", "CPAM"}) {
    at = r.text.find(word, at);
    ASSERT_NE(at, std::string::npos) << word;
    ++at;
  }
}

TEST(ScannedLetters, PageLimitAndCancellation) {
  const std::string fourPages = testing::readFile(scan("scan-four-pages.pdf"));
  OcrSession ocr;

  ReadingControl twoPages;
  twoPages.pageLimit = 2;
  ReadingResult cut = readPdfText(fourPages, ocr, twoPages);
  EXPECT_EQ(cut.status, OcrStatus::partial);
  EXPECT_EQ(cut.readingQuality, ReadingQuality::partial);
  EXPECT_EQ(cut.pageCount, 4);
  EXPECT_EQ(cut.error, "Lecture limitée aux 2 premières pages ou aux 20 000 premiers caractères.");
  EXPECT_EQ(cut.summary, "PDF scanné lu par OCR · 2 pages");

  // Cancelled as the first page is shown: nothing of the file is kept.
  std::atomic<bool> cancel{false};
  int reports = 0;
  ReadingControl control;
  control.cancel = &cancel;
  control.pageRead = [&](int, int) {
    ++reports;
    cancel = true;
  };
  ReadingResult r = readPdfText(fourPages, ocr, control);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(r.status, OcrStatus::failed);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.error, "Lecture annulée : aucun texte gardé pour ce PDF.");
}

TEST(ScannedLetters, ABatchCancelledOnAPageKeepsNothingAndReadsNoFurtherFile) {
  std::vector<FileInput> files;
  for (const char* name : {"a.pdf", "b.pdf"}) {
    FileInput f;
    f.name = name;
    f.mimeType = "application/pdf";
    f.size = 10;
    files.push_back(f);
  }
  std::mutex mutex;
  std::vector<std::string> read;
  std::vector<std::pair<std::size_t, int>> shown;
  BatchReading reading;
  reading.readPages = [&](const FileInput& f, std::size_t, const ReadingControl& control) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      read.push_back(f.name);
    }
    for (int page = 1; page <= 3 && !control.cancelled(); ++page) {
      control.pageRead(page, 3);
      // A page takes a while; the cancellation must reach the reader meanwhile.
      for (int wait = 0; wait < 200 && !control.cancelled(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DossierDocument d;
    d.name = f.name;
    return d;
  };
  reading.page = [&](std::size_t position, int pagesRead, int) {
    shown.emplace_back(position, pagesRead);
    return pagesRead < 2;  // the person cancels while page 2 is shown
  };
  const ImportOutcome outcome = runImportBatch(files, {}, reading);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(outcome.documents.empty());
  const std::vector<std::pair<std::size_t, int>> expectedShown = {{0, 1}, {0, 2}};
  EXPECT_EQ(shown, expectedShown);
  EXPECT_EQ(read, std::vector<std::string>{"a.pdf"});
}

}  // namespace
}  // namespace ombrivel
