// Plain-text files: UTF-16 counting, the 12 000-character cut, the 180 threshold.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/unicode.h"
#include "fixtures.h"
#include "intake/read_file_text.h"
#include "intake/text_reader.h"

namespace ombrivel {
namespace {

// The rows sit on both sides of the two limits: 179 and 180 for quality, 12000 and 12001 for the
// cut. A short text lowers only the quality, while a cut changes the status as well.
TEST(TextReader, LengthsDecideStatusAndQuality) {
  struct Case {
    std::size_t length;
    OcrStatus status;
    ReadingQuality quality;
    std::size_t kept;
  };
  const Case cases[] = {
      {100, OcrStatus::success, ReadingQuality::uncertain, 100},  // the only success without complete
      {179, OcrStatus::success, ReadingQuality::uncertain, 179},
      {180, OcrStatus::success, ReadingQuality::complete, 180},
      {12000, OcrStatus::success, ReadingQuality::complete, 12000},
      {12001, OcrStatus::partial, ReadingQuality::partial, 12000},
      {15000, OcrStatus::partial, ReadingQuality::partial, 12000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ReadingResult r = readPlainText(testing::prose(c.length));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.readingQuality, c.quality);
    // The count is that of the whole input, not of what was kept: 12001 is reported although the
    // text stops at 12000.
    EXPECT_EQ(r.extractedChars, static_cast<std::int64_t>(c.length));
    // Measured in bytes, which equals characters only as long as the prose is plain ASCII.
    EXPECT_EQ(r.text.size(), c.kept);
    EXPECT_FALSE(r.error.has_value());  // no error text, even when cut
    EXPECT_FALSE(r.pageCount.has_value());
  }
}

TEST(TextReader, CountsUtf16UnitsNotBytes) {
  // "é" is 2 bytes and 1 unit; "😀" is 4 bytes and 2 units.
  std::string text;
  for (int i = 0; i < 6000; ++i) text += "é";
  for (int i = 0; i < 3001; ++i) text += "😀";
  ReadingResult r = readPlainText(text);
  // 6000 + 6002 = 12002 units, two over the limit, so exactly one emoji is dropped. Counting code
  // points would give 9001 and no cut at all; counting bytes would give 24004.
  EXPECT_EQ(r.extractedChars, 6000 + 2 * 3001);
  EXPECT_EQ(utf16Length(r.text), 12000u);
  EXPECT_EQ(r.status, OcrStatus::partial);
}

TEST(TextReader, DecodesAsABrowserWould) {
  // A UTF-8 byte-order mark is not text; a stray byte becomes U+FFFD.
  EXPECT_EQ(readPlainText("\xEF\xBB\xBFNotification").text, "Notification");
  // E9 opens a three-byte sequence in UTF-8, but "l" cannot continue it. Only that byte is
  // replaced and the "l" survives, hence five units.
  ReadingResult r = readPlainText("d\xE9lai");
  EXPECT_EQ(r.text, "d\xEF\xBF\xBDlai");
  EXPECT_EQ(r.extractedChars, 5);
}

// An empty media type leaves the choice to the extension. The same .docx is read as text or left
// alone depending on the media type given with it.
TEST(TextReader, ChosenByMediaTypeOrExtensionAndFailsCleanlyWhenUnreadable) {
  testing::TempDir dir;
  testing::writeFile(dir.file("note.md"), testing::prose(300));
  testing::writeFile(dir.file("note.docx"), testing::prose(300));
  struct Case {
    std::string path;
    std::string mime;
    OcrStatus status;
  };
  const Case cases[] = {
      {dir.file("note.md"), "", OcrStatus::success},
      {dir.file("note.docx"), "text/plain", OcrStatus::success},
      {dir.file("note.docx"), "application/vnd.openxmlformats", OcrStatus::not_needed},
      {dir.file("absent.txt"), "", OcrStatus::failed},
      {dir.path() + "/", "text/plain", OcrStatus::failed},  // a folder, not a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.mime);
    ReadingResult r = readFileText(fileInputFromPath(c.path, c.mime));
    EXPECT_EQ(r.status, c.status);
    if (r.status == OcrStatus::failed) {
      EXPECT_EQ(r.readingQuality, ReadingQuality::metadata_only);
      EXPECT_EQ(r.extractedChars, 0);
      // Stops the test here when there is no error, since the next line dereferences it.
      ASSERT_TRUE(r.error.has_value());
      EXPECT_FALSE(r.error->empty());
    }
  }
}

TEST(FileBytes, AFileAboveTheLimitIsNeverRead) {
  testing::TempDir dir;
  const std::string path = dir.file("huge.txt");
  // The file has to exist first: truncate changes a file's size but does not create one.
  testing::writeFile(path, "");
  // Sparse: 25 MiB + 1 byte on paper, nothing on disk.
  ASSERT_EQ(::truncate(path.c_str(), kMaxImportFileSize + 1), 0);
  std::string bytes, error;
  EXPECT_FALSE(loadFileBytes(fileInputFromPath(path), bytes, error));
  EXPECT_EQ(error, "Fichier trop volumineux pour la lecture locale (limite 25.0 Mo).");
  EXPECT_TRUE(bytes.empty());

  // The limit itself is allowed: one byte less than before and the same file loads in full.
  ASSERT_EQ(::truncate(path.c_str(), kMaxImportFileSize), 0);
  EXPECT_TRUE(loadFileBytes(fileInputFromPath(path), bytes, error));
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(kMaxImportFileSize));
}

}  // namespace
}  // namespace ombrivel
