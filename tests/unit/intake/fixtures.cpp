/*
 * Makes the input files of the intake tests at run time, either as bytes assembled in memory or
 * through shell commands. Text PDFs are built object by object into a string that the caller then
 * writes to disk, while letter images and scanned PDFs come from external tools started through
 * one helper that throws when a command fails. Every path or text that a test passes to those
 * tools is shell-quoted first. The larger set of scans is made by a script into a folder that
 * outlives the process, so a lock and a copy of the script decide whether it has to be made again.
 */
#include "fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/unicode.h"

namespace ombrivel::testing {

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // A file that could not be opened leaves the stream failed, so a missing folder also ends here
  // rather than in a confusing reading error later.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, not an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// WinAnsi covers Latin-1 plus a few typographic signs French letters use.
std::string toWinAnsi(const std::string& utf8) {
  std::string out;
  for (char16_t c : toUtf16(utf8)) {
    // From A0 to FF, WinAnsi has the same codes as Latin-1, so "é" (U+00E9) is the single byte E9.
    // 80 to 9F is left out because WinAnsi puts other signs there.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) out.push_back(static_cast<char>(c));
    else if (c == u'\u0153') out.push_back('\x9C');  // œ
    else if (c == u'\u2019') out.push_back('\x92');  // ’
    else if (c == u'\u20AC') out.push_back('\x80');  // €
    else out.push_back('?');
  }
  return out;
}

std::string pdfString(const std::string& utf8) {
  std::string out = "(";
  for (char c : toWinAnsi(utf8)) {
    // Parentheses delimit a PDF string and the backslash escapes, so "a(b)" is written as
    // "(a\(b\))"; unescaped, an unbalanced parenthesis would swallow what follows.
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + ")";
}

}  // namespace

// Object numbers are fixed by the order of the push_back calls: 1 catalog, 2 page tree, 3 font,
// then page i at 4 + 2i with its content at 5 + 2i. Two pages thus use 4 to 7. An object inserted
// earlier would shift every reference written below.
std::string makeTextPdf(const std::vector<PdfPage>& pages, bool locked) {
  std::vector<std::string> objects;  // objects[i] is object i + 1
  const int n = static_cast<int>(pages.size());
  std::string kids;
  for (int i = 0; i < n; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int i = 0; i < n; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(5 + 2 * i) + " 0 R >>");
    // Text starts at x 30, y 810 on an A4 page of 595 by 842 points, and T* moves down by the
    // 11-point leading set with TL. Lines are not wrapped.
    std::string content = "BT /F1 9 Tf 11 TL 30 810 Td\n";
    for (const std::string& line : pages[i]) content += pdfString(line) + " Tj T*\n";
    content += "ET";
    // /Length is taken after conversion and escaping, and leaves out the line breaks next to
    // "stream" and "endstream".
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  // The encryption dictionary goes last, so the page numbers stay the same and objects.size() is
  // its own number in the trailer.
  if (locked) {
    const std::string pad(64, 'A');  // hashes that no empty password produces
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /O <" + pad + "> /U <" + pad + "> /P -44 >>");
  }

  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, because the table must point at its "N 0 obj" line; the
    // first one starts at byte 9, right after the header.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char line[32];
    // A table entry must be exactly 20 bytes, trailing blank and newline included, since readers
    // find entry N by multiplying.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    pdf += line;
  }
  // /Size counts the free entry 0 as well, hence one more than the objects.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
  if (locked)
    pdf += " /Encrypt " + std::to_string(objects.size()) +
           " 0 R /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>]";
  pdf += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

namespace {

std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: d'un becomes 'd'\''un'. French apostrophes make this common.
    if (c == '\'') out += "'\\''";
    else out.push_back(c);
  }
  return out + "'";
}

}  // namespace

void drawLetterImage(const std::string& path, const std::vector<std::string>& lines, int width) {
  // 80 pixels down to the first baseline, 44 for each line and 40 more below: six lines give 384.
  // With no lines the result is a blank image 120 pixels high.
  const int height = 80 + 44 * static_cast<int>(lines.size()) + 40;
  std::string cmd = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                    " xc:white -fill black -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 28";
  int y = 80;
  for (const std::string& line : lines) {
    // -annotate reads backslash escapes and leading '@' as a file name; our lines have neither.
    cmd += " -annotate +60+" + std::to_string(y) + " " + shellQuote(line);
    y += 44;
  }
  run(cmd + " " + shellQuote(path));
}

// The same picture is repeated on each page. It stays in `scratch` under a fixed name, so another
// call with that folder overwrites it.
void makeScannedPdf(const std::string& path, int pages, const TempDir& scratch) {
  const std::string image = scratch.file("scan-page.png");
  drawLetterImage(image, {"Page scannee sans couche texte", "MDPH - notification"}, 800);
  std::string cmd = "img2pdf";
  for (int i = 0; i < pages; ++i) cmd += " " + shellQuote(image);
  run(cmd + " -o " + shellQuote(path));
}

std::string scanFixtures() {
  // The static runs the script check once per process, even with several threads; if it throws,
  // the next call tries again.
  static const std::string dir = [] {
    const std::string script = std::string(OMBRIVEL_SOURCE_DIR) + "/tests/fixtures/make_scans.sh";
#ifdef OMBRIVEL_BINARY
    const std::string out = std::filesystem::path(OMBRIVEL_BINARY).parent_path().string() + "/test-scans";
#else  // a benchmark reading these fixtures: no build folder of tests to keep them in
    const std::string out = (std::filesystem::temp_directory_path() / "ombrivel-test-scans").string();
#endif
    // The folder must exist before flock can create its lock file there. Under the lock, the
    // script runs only if cmp finds its copy absent or different, and the copy is renewed only
    // after the script succeeds, so a failed run is repeated next time.
    std::filesystem::create_directories(out);
    // The copy of the script kept beside its output says which script made it.
    run("flock " + shellQuote(out + "/.lock") + " sh -c " +
        shellQuote("cmp -s " + shellQuote(script) + " " + shellQuote(out + "/.made-by") + " || { " +
                   shellQuote(script) + " " + shellQuote(out) + " >/dev/null && cp " + shellQuote(script) + " " +
                   shellQuote(out + "/.made-by") + "; }"));
    return out;
  }();
  return dir;
}

std::string prose(std::size_t n) {
  static const std::string kSentence =
      "La commission des droits et de l'autonomie a examine la demande de prestation. ";
  std::string out;
  while (out.size() < n) out += kSentence;
  // The loop overshoots by up to one sentence, and the cut brings the text to exactly n
  // characters; n = 0 gives an empty string.
  out.resize(n);
  // Readers trim; a trailing blank would make the length differ from n.
  if (n > 0 && out.back() == ' ') out.back() = '.';
  return out;
}

}  // namespace ombrivel::testing
