#pragma once
// White space as JavaScript's \s and trim() see it (ASCII blanks, no-break and
// typographic spaces, line and paragraph separators, BOM), on UTF-16 text. PDF text
// layers and OCR output are full of U+00A0 and U+202F, which ASCII tests would keep.
#include <string>

namespace ombrivel {

bool isJsWhiteSpace(char16_t c);

// Leading and trailing white space removed.
std::u16string trimUtf16WhiteSpace(const std::u16string& text);

// Every run of white space replaced by one space, then trimmed.
std::u16string collapseUtf16WhiteSpace(const std::u16string& text);

}  // namespace ombrivel
