// PDF text layers through Poppler: cuts, quality, scans and broken files.
#include <gtest/gtest.h>

#include "core/unicode.h"
#include "fixtures.h"
#include "intake/pdf_reader.h"

namespace ombrivel {
namespace {

using testing::makeTextPdf;
using testing::PdfPage;

const char* kCutError = "Lecture limitée aux 20 premières pages ou aux 20 000 premiers caractères.";

// `count` pages, each of `linesPerPage` lines of 90 characters, every line tagged
// with its page so a test can tell which pages were read.
std::vector<PdfPage> numberedPages(int count, int linesPerPage) {
  std::vector<PdfPage> pages;
  for (int p = 1; p <= count; ++p) {
    PdfPage page;
    for (int l = 0; l < linesPerPage; ++l)
      page.push_back("p" + std::to_string(p) + "l" + std::to_string(l) + " " + testing::prose(84));
    pages.push_back(page);
  }
  return pages;
}

// `n` characters of prose as one page, broken at blanks into lines that fit the
// page width (text beyond the page's edge is not part of its text layer).
PdfPage pageOf(std::size_t n) {
  const std::string text = testing::prose(n);
  PdfPage page;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.size(), start + 90);
    if (end < text.size()) end = text.rfind(' ', end);
    page.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return page;
}

TEST(PdfReader, TwentyFivePagesAreCutAfterTheTwentieth) {
  ReadingResult r = readPdfText(makeTextPdf(numberedPages(25, 2)));
  EXPECT_EQ(r.status, OcrStatus::partial);
  EXPECT_EQ(r.readingQuality, ReadingQuality::partial);
  EXPECT_EQ(r.pageCount, 25);
  EXPECT_EQ(r.error, kCutError);
  EXPECT_NE(r.text.find("p20l1"), std::string::npos);
  EXPECT_EQ(r.text.find("p21l0"), std::string::npos);
  EXPECT_EQ(r.extractedChars, static_cast<std::int64_t>(utf16Length(r.text)));
}

TEST(PdfReader, LongTextIsCutAtTwentyThousandCharactersAndNamesThePagesRead) {
  // 5 pages × 60 lines × ~90 characters: about 27 000 characters.
  ReadingResult r = readPdfText(makeTextPdf(numberedPages(5, 60)));
  EXPECT_EQ(r.status, OcrStatus::partial);
  EXPECT_EQ(r.readingQuality, ReadingQuality::partial);
  EXPECT_EQ(r.pageCount, 5);
  EXPECT_GT(r.extractedChars, 20000);
  EXPECT_EQ(utf16Length(r.text), 20000u);
  EXPECT_EQ(r.error, "Lecture limitée aux 5 premières pages ou aux 20 000 premiers caractères.");
}

TEST(PdfReader, ShortAndFullTextLayers) {
  struct Case {
    const char* label;
    std::vector<PdfPage> pages;
    OcrStatus status;
    ReadingQuality quality;
  };
  const std::vector<Case> cases = {
      {"one page of 179", {pageOf(179)}, OcrStatus::partial, ReadingQuality::uncertain},
      {"one page of 180", {pageOf(180)}, OcrStatus::success, ReadingQuality::complete},
      {"twenty full pages", numberedPages(20, 5), OcrStatus::success, ReadingQuality::complete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReadingResult r = readPdfText(makeTextPdf(c.pages));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.readingQuality, c.quality);
    EXPECT_EQ(r.pageCount, static_cast<std::int64_t>(c.pages.size()));
    EXPECT_EQ(r.extractedChars, static_cast<std::int64_t>(utf16Length(r.text)));
    EXPECT_FALSE(r.error.has_value());
  }
}

TEST(PdfReader, ThreePagesOfOneHundredCharactersCountExactly) {
  // Pages "a…" of 32 characters joined by blank lines: 32 × 3 + 2 × 2 = 100.
  ReadingResult r = readPdfText(makeTextPdf({{std::string(32, 'a')}, {std::string(32, 'b')}, {std::string(32, 'c')}}));
  EXPECT_EQ(r.extractedChars, 100);
  EXPECT_EQ(r.status, OcrStatus::partial);
  EXPECT_EQ(r.readingQuality, ReadingQuality::uncertain);
  EXPECT_FALSE(r.error.has_value());
}

TEST(PdfReader, WhiteSpaceCollapsedInsidePagesAndBlankLineBetweenPages) {
  ReadingResult r = readPdfText(makeTextPdf({
      {"Bonjour      Madame,", "", "", "   votre   dossier"},
      {},  // an empty page is dropped, not kept as an extra blank line
      {"Décision  de la CDAPH", "délai de recours : deux mois"},
  }));
  EXPECT_EQ(r.text, "Bonjour Madame, votre dossier\n\nDécision de la CDAPH délai de recours : deux mois");
  EXPECT_EQ(r.pageCount, 3);
}

TEST(PdfReader, ScannedPdfIsUnsupportedWithItsPageCount) {
  testing::TempDir dir;
  testing::makeScannedPdf(dir.file("scan.pdf"), 4, dir);
  ReadingResult r = readPdfText(testing::readFile(dir.file("scan.pdf")));
  EXPECT_EQ(r.status, OcrStatus::unsupported);
  EXPECT_EQ(r.readingQuality, ReadingQuality::metadata_only);
  EXPECT_EQ(r.pageCount, 4);
  EXPECT_EQ(r.extractedChars, 0);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.error,
            "PDF sans texte extractible : probablement un scan image. Importer une image lisible ou "
            "coller un extrait pour analyse prudente.");
}

TEST(PdfReader, BrokenFilesFailWithAFrenchReasonAndNoPageCount) {
  const std::string good = makeTextPdf(numberedPages(3, 20));
  struct Case {
    const char* label;
    std::string bytes;
    const char* reasonContains;
  };
  const std::vector<Case> cases = {
      {"empty", "", "Lecture PDF impossible"},
      {"not a PDF", "Ceci n'est pas un PDF, seulement du texte.", "Lecture PDF impossible"},
      {"header then garbage", "%PDF-1.7\n" + std::string(4000, '\x07'), "Lecture PDF impossible"},
      {"truncated after the header", good.substr(0, 200), "Lecture PDF impossible"},
      {"password protected", makeTextPdf({pageOf(300)}, true), "mot de passe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReadingResult r = readPdfText(c.bytes);
    EXPECT_EQ(r.status, OcrStatus::failed);
    EXPECT_EQ(r.readingQuality, ReadingQuality::metadata_only);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.extractedChars, 0);
    EXPECT_FALSE(r.pageCount.has_value());
    ASSERT_TRUE(r.error.has_value());
    EXPECT_NE(r.error->find(c.reasonContains), std::string::npos) << *r.error;
  }
}

TEST(PdfReader, AnyCutOfAValidFileNeverCrashes) {
  // Truncation at every tenth of the file: Poppler may repair some; none may crash,
  // and a result is either a failure or a reading with consistent counts.
  const std::string good = makeTextPdf(numberedPages(3, 20));
  for (int tenth = 1; tenth < 10; ++tenth) {
    SCOPED_TRACE(tenth);
    ReadingResult r = readPdfText(good.substr(0, good.size() * tenth / 10));
    if (r.status == OcrStatus::failed) {
      EXPECT_EQ(r.extractedChars, 0);
    } else {
      EXPECT_TRUE(r.pageCount.has_value());
      EXPECT_EQ(r.extractedChars, static_cast<std::int64_t>(utf16Length(r.text)));
    }
  }
}

}  // namespace
}  // namespace ombrivel
