#include "mobile/mobile_text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "core/text/js_regex.h"
#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {

std::string jsTrim(const std::string& text) { return trimJs(text); }

std::string collapseSpaces(const std::string& text) { return collapseWhiteSpace(text); }

namespace {

bool isAsciiBlank(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }

// JavaScript white space at byte i of valid UTF-8, and its length in bytes.
bool blankAt(const std::string& text, std::size_t i, std::size_t& len) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    len = 1;
    return isAsciiBlank(b);
  }
  return isJsSpace(decodeAt(text, i, len));
}

// collapseSpaces of valid UTF-8. Most of a letter is words of ASCII with one blank
// between them, which stays as it is: it is copied by the span, not byte by byte.
std::string collapseValid(const std::string& text) {
  // Bytes of ASCII other than white space: nothing to decide.
  static const auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (unsigned b = 0; b < 0x80; ++b) plain[b] = !isAsciiBlank(static_cast<unsigned char>(b));
    return plain;
  }();
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0, len = 1;
  while (i < n) {
    if (blankAt(text, i, len)) {
      i += len;
      continue;
    }
    if (!out.empty()) out += ' ';
    const std::size_t start = i;
    while (i < n) {
      while (i < n && kPlain[bytes[i]]) ++i;
      if (i == n) break;
      if (bytes[i] == ' ') {
        // One blank before more text is kept; a run, or a blank at the end, is not.
        std::size_t next = 1;
        if (i + 1 == n || blankAt(text, i + 1, next)) break;
        ++i;
      } else if (!blankAt(text, i, len)) {
        i += len;
      } else {
        break;
      }
    }
    out.append(text, start, i - start);
  }
  return out;
}

// lowerCase of collapsed valid UTF-8, word by word: ASCII words lowered here, any other
// by lowerCase (a blank ends every context of Unicode lower-casing).
std::string lowerByWord(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    const std::string word = text.substr(i, end - i);
    if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      for (char c : word) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    } else {
      out += lowerCase(word);
    }
    if (end < text.size()) out += ' ';
    i = end + 1;
  }
  return out;
}

// lowerCase of collapsed valid UTF-8. lowerCase lowers the words between blanks each on
// its own (a blank ends every context of Unicode lower-casing): ASCII is lowered here,
// eight bytes at a time, and each word holding anything else is handed to lowerCase
// whole. A word whose lower case has another length (rare: "İ") sends the text the slow
// way, word after word.
std::string lowerCollapsed(const std::string& text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  std::string out = text;
  char* o = out.data();
  const char* t = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, t + i, 8);
      if (w & kHigh) break;
      // Bit 7 of a byte set when it lies in 'A'..'Z' (all bytes are below 0x80 here).
      const std::uint64_t upper = (w + (0x80 - 'A') * kOnes) & ~(w + (0x80 - 'Z' - 1) * kOnes) & kHigh;
      w |= upper >> 2;  // 0x80 >> 2 is the 0x20 that lowers a capital
      std::memcpy(o + i, &w, 8);
    }
    for (; i < n && static_cast<unsigned char>(t[i]) < 0x80; ++i)
      if (t[i] >= 'A' && t[i] <= 'Z') o[i] = static_cast<char>(t[i] + 32);
    if (i == n) break;
    const std::size_t blank = text.rfind(' ', i);
    const std::size_t wordStart = blank == std::string::npos ? 0 : blank + 1;
    const std::size_t wordEnd = std::min(text.find(' ', i), n);
    const std::string lowered = lowerCase(text.substr(wordStart, wordEnd - wordStart));
    if (lowered.size() != wordEnd - wordStart) return lowerByWord(text);
    std::memcpy(o + wordStart, lowered.data(), lowered.size());
    i = wordEnd;
  }
  return out;
}

}  // namespace

CollapsedText collapseAndLower(const std::string& text) {
  CollapsedText out;
  out.text = isValidUtf8(text) ? collapseValid(text) : collapseSpaces(text);
  out.lowered = lowerCollapsed(out.text);
  return out;
}

bool isBlank(const std::string& text) { return jsTrim(text).empty(); }

std::size_t utf16Units(const std::string& text) {
  if (!isValidUtf8(text)) return utf16Length(text);
  // Each character has one byte that does not continue another (10xxxxxx), and one of
  // four bytes (11110xxx) makes two units.
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const char* t = text.data();
  const std::size_t n = text.size();
  std::size_t units = n, i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, t + i, 8);
    const std::uint64_t continuing = w & ~(w << 1) & kHigh;
    const std::uint64_t fourBytes = w & (w << 1) & (w << 2) & (w << 3) & kHigh;
    units += static_cast<std::size_t>(std::popcount(fourBytes)) - static_cast<std::size_t>(std::popcount(continuing));
  }
  for (; i < n; ++i) {
    const auto b = static_cast<unsigned char>(t[i]);
    units += (b >= 0xF0 ? 1 : 0) - ((b & 0xC0) == 0x80 ? 1 : 0);
  }
  return units;
}

std::string upperFirst(const std::string& text) {
  std::u16string s = toUtf16(text);
  if (s.empty()) return text;
  UChar32 c = s[0];
  // A lone surrogate has no case; a letter whose capital leaves the BMP stays.
  UChar32 up = u_toupper(c);
  if (up <= 0xFFFF) s[0] = static_cast<char16_t>(up);
  return toUtf8(s);
}

std::string jsNumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == std::floor(value) && std::fabs(value) < 1e21) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  // Shortest text that reads back as the same double.
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

}  // namespace ombrivel
