#pragma once
// Files the intake tests read, made by code so a reader sees what each one holds:
// text PDFs written object by object (Helvetica, WinAnsi), scans through img2pdf,
// letter images drawn by ImageMagick with a DejaVu font.
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace ombrivel::testing {

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// One page = its lines of text (UTF-8; characters outside WinAnsi become '?').
using PdfPage = std::vector<std::string>;

// A PDF with a text layer, one Helvetica text block per page. With `locked`, the
// file carries a standard security handler whose user password is not empty, as a
// password-protected PDF does.
std::string makeTextPdf(const std::vector<PdfPage>& pages, bool locked = false);

// Runs a shell command; throws std::runtime_error with the command when it fails.
void run(const std::string& command);

// A white image of `width` pixels with the lines drawn in black, 28-point DejaVu
// Sans, written by ImageMagick in the format named by `path`'s extension.
void drawLetterImage(const std::string& path, const std::vector<std::string>& lines, int width = 1240);

// A PDF of `pages` pages, each only a picture of text (no text layer), via img2pdf.
void makeScannedPdf(const std::string& path, int pages, const TempDir& scratch);

// The folder of scanned letters made by tests/fixtures/make_scans.sh (scans, photo,
// mixed PDF, limit cases, and each letter's text as LETTER.txt). Made once under the
// build folder and reused while the script is unchanged; test programs running at the
// same time wait for one another. Throws when the script fails.
std::string scanFixtures();

// `n` characters of French prose, never ending in a blank (ASCII only, so bytes =
// characters = UTF-16 units).
std::string prose(std::size_t n);

}  // namespace ombrivel::testing
