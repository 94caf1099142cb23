#pragma once
// PDFs read through their text layer with Poppler, opened from memory; Poppler
// never runs a document's scripts.
#include <string>

#include "intake/reading_result.h"

namespace ombrivel {

// The first 20 pages: each page's text items joined by spaces, white space runs
// collapsed, empty pages dropped, pages separated by a blank line; first 20 000
// characters kept. No text at all: unsupported (a scan). Damaged, truncated beyond
// repair or password-protected files: failed with a French reason, no page count.
ReadingResult readPdfText(const std::string& bytes);

}  // namespace ombrivel
