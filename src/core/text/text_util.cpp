#include "core/text/text_util.h"

#include "core/text/js_regex.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

// `s` is valid UTF-8. Only its two ends are decoded: a long text is mostly not white space.
std::string trimValid(const std::string& s) {
  std::size_t first = 0, n = s.size(), len = 1;
  while (first < n && isJsSpace(decodeAt(s, first, len))) first += len;
  if (first == n) return "";
  std::size_t last = n;
  while (last > first) {
    std::size_t start = last - 1;
    while (start > first && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    if (!isJsSpace(decodeAt(s, start, len))) break;
    last = start;
  }
  return s.substr(first, last - first);
}

}  // namespace

std::string trimJs(const std::string& input) {
  // Valid text, nearly always, is trimmed without a copy of the whole of it first.
  return isValidUtf8(input) ? trimValid(input) : trimValid(sanitizeUtf8(input));
}

std::string collapseWhiteSpace(const std::string& input) {
  return collapseRuns(sanitizeUtf8(input),
                      [](char32_t c) { return c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : isJsSpace(c); });
}

std::string sliceUtf16(const std::string& s, std::size_t begin, std::size_t end) {
  std::u16string u = toUtf16(s);
  if (end > u.size()) end = u.size();
  // A cut through a surrogate pair drops the half character rather than showing a
  // replacement mark.
  auto high = [&](std::size_t i) { return u[i] >= 0xD800 && u[i] <= 0xDBFF; };
  auto low = [&](std::size_t i) { return u[i] >= 0xDC00 && u[i] <= 0xDFFF; };
  if (begin > 0 && begin < u.size() && low(begin) && high(begin - 1)) ++begin;
  if (end > 0 && end < u.size() && high(end - 1) && low(end)) --end;
  if (begin >= end) return "";
  return toUtf8(u.substr(begin, end - begin));
}

std::string escapeRegex(const std::string& literal) {
  static const std::string special = "\\^$.|?*+()[]{}/";
  std::string out;
  for (char c : literal) {
    if (special.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string joined(const std::vector<std::string>& items, std::string_view separator, std::size_t atMost) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < atMost; ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace ombrivel
