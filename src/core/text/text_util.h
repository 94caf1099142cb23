#pragma once
// Internal helpers of the text module: code-point iteration over valid UTF-8,
// JavaScript's trim and white-space collapsing, UTF-16 slicing.
#include <cstddef>
#include <string>

namespace ombrivel {

// Calls fn(codePoint, byteBegin, byteEnd) for each character of valid UTF-8 text
// (run sanitizeUtf8 first on untrusted input; a bad byte is reported as U+FFFD).
template <typename Fn>
void forEachCodePoint(const std::string& s, Fn&& fn) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (i + len > n) len = 1;
    char32_t cp;
    if (len == 1) {
      cp = c < 0x80 ? c : 0xFFFD;
    } else {
      cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    fn(cp, i, i + len);
    i += len;
  }
}

// JavaScript's String.prototype.trim (white space and line terminators).
std::string trimJs(const std::string& s);
// Every run of white space to one blank, then trim.
std::string collapseWhiteSpace(const std::string& s);
// JavaScript's slice(begin, end) in UTF-16 units, clamped; a character whose
// surrogate pair the cut would split is left out.
std::string sliceUtf16(const std::string& s, std::size_t begin, std::size_t end);
// ASCII-escaped literal for use inside a JsRegex pattern.
std::string escapeRegex(const std::string& literal);

}  // namespace ombrivel
