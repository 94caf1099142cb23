#pragma once
// Small text helpers: code-point iteration over valid UTF-8, JavaScript's trim and
// white-space collapsing, UTF-16 slicing, joining a list.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

// The character at byte i of UTF-8 text: its code point and byte length. A bad or cut
// sequence is reported as U+FFFD of length 1 (run sanitizeUtf8 first on untrusted input).
inline char32_t decodeAt(const std::string& s, std::size_t i, std::size_t& len) {
  auto c = static_cast<unsigned char>(s[i]);
  len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  if (i + len > s.size()) len = 1;
  if (len == 1) return c < 0x80 ? c : 0xFFFD;
  char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// Calls fn(codePoint, byteBegin, byteEnd) for each character of valid UTF-8 text.
template <typename Fn>
void forEachCodePoint(const std::string& s, Fn&& fn) {
  std::size_t i = 0, n = s.size(), len = 1;
  while (i < n) {
    char32_t cp = decodeAt(s, i, len);
    fn(cp, i, i + len);
    i += len;
  }
}

// Every run of characters for which isBlank holds becomes one blank, then the ends are
// trimmed. ASCII bytes, most of any French text, skip the decoding.
template <typename IsBlank>
std::string collapseRuns(const std::string& s, IsBlank&& isBlank) {
  std::string out(s.size(), '\0');  // a run shrinks to one byte at most: never longer
  char* o = out.data();
  std::size_t k = 0, i = 0, n = s.size(), len = 1;
  bool pendingBlank = false;
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (isBlank(char32_t(c))) {
        pendingBlank = true;
      } else {
        if (pendingBlank && k) o[k++] = ' ';
        pendingBlank = false;
        o[k++] = static_cast<char>(c);
      }
      ++i;
      continue;
    }
    char32_t cp = decodeAt(s, i, len);
    if (isBlank(cp)) {
      pendingBlank = true;
    } else {
      if (pendingBlank && k) o[k++] = ' ';
      pendingBlank = false;
      for (std::size_t b = 0; b < len; ++b) o[k++] = s[i + b];
    }
    i += len;
  }
  out.resize(k);
  return out;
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
// The first `atMost` items (all by default) with `separator` between each two; an
// empty item keeps its place.
std::string joined(const std::vector<std::string>& items, std::string_view separator,
                   std::size_t atMost = std::numeric_limits<std::size_t>::max());

}  // namespace ombrivel
