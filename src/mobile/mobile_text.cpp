#include "mobile/mobile_text.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {

std::string jsTrim(const std::string& text) { return trimJs(text); }

std::string collapseSpaces(const std::string& text) { return collapseWhiteSpace(text); }

bool isBlank(const std::string& text) { return jsTrim(text).empty(); }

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
