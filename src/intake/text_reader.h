#pragma once
// Plain-text files (.txt, .md, text/…): decoded as UTF-8 the way a browser's
// file.text() does it (BOM dropped, invalid bytes become U+FFFD).
#include <string>

#include "intake/reading_result.h"

namespace ombrivel {

// First 12 000 characters kept. Cut: partial/partial; whole: success, quality
// uncertain under 180 characters, else complete. No error text, even when cut.
ReadingResult readPlainText(const std::string& bytes);

}  // namespace ombrivel
