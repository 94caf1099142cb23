#include "core/text/fold.h"

#include <unordered_set>

#include "core/text/js_regex.h"
#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

enum class Extra { kNone, kDashes, kPunctuation };

bool isDash(char32_t c) { return c == '_' || c == '-'; }

bool isFoldPunctuation(char32_t c) {
  switch (c) {
    case U'\u2019': case '\'': case '/': case ':': case ';': case ',': case '.':
    case '(': case ')': case '[': case ']':
      return true;
    default:
      return false;
  }
}

// Steps 4 to 6 of every fold on already lower-cased, accent-stripped text. Every
// character the fold turns into a blank joins the surrounding white-space run, so
// "one blank per run, then collapse white space" reduces to a single pass.
std::string collapse(const std::string& lowered, Extra extra) {
  std::string out;
  out.reserve(lowered.size());
  bool pendingBlank = false;
  forEachCodePoint(lowered, [&](char32_t c, std::size_t begin, std::size_t end) {
    bool blank = isJsSpace(c) || (extra != Extra::kNone && isDash(c)) ||
                 (extra == Extra::kPunctuation && isFoldPunctuation(c));
    if (blank) {
      pendingBlank = true;
      return;
    }
    if (pendingBlank && !out.empty()) out += ' ';
    pendingBlank = false;
    out.append(lowered, begin, end - begin);
  });
  return out;
}

bool isPlainAscii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string fold(const std::string& text, Extra extra) {
  if (text.empty()) return "";
  if (isPlainAscii(text)) {
    // ASCII lower-casing and NFD are identities beyond A-Z: skip ICU.
    std::string lowered = text;
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return collapse(lowered, extra);
  }
  return collapse(lowerNoAccents(text), extra);
}

}  // namespace

std::string foldText(const std::string& text) { return fold(text, Extra::kNone); }
std::string foldTextDashes(const std::string& text) { return fold(text, Extra::kDashes); }
std::string foldTextPunctuation(const std::string& text) { return fold(text, Extra::kPunctuation); }

bool mentionsAny(const std::string& foldedText, const std::vector<std::string>& keywords, TextFold fold) {
  for (const std::string& keyword : keywords) {
    std::string k = fold ? fold(keyword) : keyword;
    // An empty keyword would match every text; it carries no information.
    if (!k.empty() && foldedText.find(k) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> uniqueNonEmpty(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const std::string& t : texts)
    if (!t.empty() && seen.insert(t).second) out.push_back(t);
  return out;
}

std::vector<std::string> uniqueNonEmpty(const std::vector<std::optional<std::string>>& texts) {
  std::vector<std::string> present;
  for (const auto& t : texts)
    if (t) present.push_back(*t);
  return uniqueNonEmpty(present);
}

}  // namespace ombrivel
