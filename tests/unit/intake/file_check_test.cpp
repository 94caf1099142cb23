// The gate before reading: order of the tests, limits, formats, duplicate keys.
#include <gtest/gtest.h>

#include "intake/file_check.h"

namespace ombrivel {
namespace {

// Builds a file from its declared name, type and size, the values the cases below vary.
FileInput offered(std::string name, std::string mime, std::int64_t size) {
  FileInput f;
  f.name = std::move(name);
  f.mimeType = std::move(mime);
  f.size = size;
  f.path = "/nonexistent/never-read";  // the gate must decide without reading
  return f;
}

TEST(CheckFile, RefusalsAndTheirOrder) {
  const std::set<std::string> known = {"avis.pdf::1200"};
  struct Case {
    FileInput file;
    const char* code;  // nullptr: accepted
    const char* reason;
  };
  // The size limit is inclusive: exactly kMaxImportFileSize passes and one byte more is refused,
  // though the message then shows 25.0 on both sides because it keeps one decimal. A supported
  // media type or a supported extension is enough alone: "lettre.docx" passes as text/plain,
  // "photo" as image/heic, and "NOTE.MD" with no type at all. The key includes the size, so
  // "avis.pdf" with 1201 bytes is no duplicate of the known one with 1200.
  const Case cases[] = {
      {offered("vide.pdf", "application/pdf", 0), "empty_file", "fichier vide"},
      // empty beats every other reason, even for an unknown format
      {offered("vide.docx", "application/msword", 0), "empty_file", "fichier vide"},
      {offered("scan.pdf", "application/pdf", kMaxImportFileSize + 1), "file_too_large",
       "fichier trop volumineux (25.0 Mo, limite 25.0 Mo)"},
      {offered("film.mov", "video/quicktime", 40 * 1048576), "file_too_large",
       "fichier trop volumineux (40.0 Mo, limite 25.0 Mo)"},
      {offered("scan.pdf", "application/pdf", kMaxImportFileSize), nullptr, nullptr},
      {offered("lettre.docx", "application/vnd.openxmlformats", 5000), "unsupported_format",
       "format non supporte pour la lecture locale"},
      {offered("sans-extension", "", 10), "unsupported_format", "format non supporte pour la lecture locale"},
      {offered("lettre.docx", "text/plain", 5000), nullptr, nullptr},
      {offered("photo", "image/heic", 5000), nullptr, nullptr},
      {offered("export", "application/pdf", 5000), nullptr, nullptr},
      {offered("NOTE.MD", "", 5), nullptr, nullptr},
      {offered("anim.GIF", "", 5), nullptr, nullptr},
      {offered("Avis.PDF", "application/pdf", 1200), "duplicate_file",
       "doublon probable deja present dans le coffre"},
      {offered("avis.pdf", "application/pdf", 1201), nullptr, nullptr},
      // unsupported is tested before duplication
      {offered("avis.pdf.docx", "", 1200), "unsupported_format", "format non supporte pour la lecture locale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.name + " " + c.file.mimeType + " " + std::to_string(c.file.size));
    std::optional<ImportRefusal> r = checkFile(c.file, known);
    if (!c.code) {
      // The streamed r->code is evaluated only when the expectation fails, that is when `r` holds
      // a refusal, so an accepted file never dereferences an empty optional.
      EXPECT_FALSE(r.has_value()) << r->code;
      continue;
    }
    // ASSERT leaves the test here if there is no refusal, because the lines below dereference `r`.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, c.code);
    EXPECT_EQ(r->reason, c.reason);
    // The refusal keeps the name as it was offered, "Avis.PDF", although the comparison used its
    // lower-case form.
    EXPECT_EQ(r->fileName, c.file.name);
    EXPECT_EQ(r->size, c.file.size);
    EXPECT_EQ(r->id.size(), 36u);
  }
}

TEST(CheckFile, NamelessFileIsReportedAsSuch) {
  // Size 0 forces a refusal, without which there would be no reported name to look at.
  std::optional<ImportRefusal> r = checkFile(offered("", "", 0), {});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->fileName, "fichier sans nom");
}

TEST(CheckFile, DuplicateKeysLowerCaseTheWholeName) {
  EXPECT_EQ(duplicateKey("Avis.PDF", 1200), "avis.pdf::1200");
  // "É" must become "é", which a lower-casing limited to ASCII would leave unchanged.
  EXPECT_EQ(duplicateKey("ÉTAT.pdf", 3), "état.pdf::3");
  DossierDocument a, b;
  a.name = "Avis.PDF";
  a.size = 1200;
  b.name = "note.txt";
  b.size = 0;
  EXPECT_EQ(duplicateKeys({a, b}), (std::set<std::string>{"avis.pdf::1200", "note.txt::0"}));
}

TEST(CheckFile, ExtensionIsFromTheLastDot) {
  EXPECT_EQ(fileExtension("dossier.v2.PDF"), ".pdf");
  EXPECT_EQ(fileExtension("README"), "");
  // A leading dot counts as the start of an extension, whereas std::filesystem::path::extension()
  // would return an empty string for ".md".
  EXPECT_EQ(fileExtension(".md"), ".md");
}

}  // namespace
}  // namespace ombrivel
