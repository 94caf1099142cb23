#include "core/text/fold.h"

#include <array>
#include <optional>
#include <string_view>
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

// What a fold turns into a blank: white space, and the fold's own extra characters.
bool isFoldBlank(char32_t c, Extra extra) {
  if (c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : isJsSpace(c)) return true;
  return (extra != Extra::kNone && isDash(c)) || (extra == Extra::kPunctuation && isFoldPunctuation(c));
}

// Steps 4 to 6 of every fold on already lower-cased, accent-stripped text. Every
// character the fold turns into a blank joins the surrounding white-space run, so
// "one blank per run, then collapse white space" reduces to a single pass.
// isFoldBlank of each ASCII character, per fold: most of a French letter is ASCII, and a
// call per byte was most of the cost of a pass.
const std::array<bool, 128>& asciiBlanks(Extra extra) {
  static const auto kBlank = [] {
    std::array<std::array<bool, 128>, 3> blank{};
    for (Extra e : {Extra::kNone, Extra::kDashes, Extra::kPunctuation})
      for (char32_t c = 0; c < 128; ++c) blank[static_cast<int>(e)][c] = isFoldBlank(c, e);
    return blank;
  }();
  return kBlank[static_cast<int>(extra)];
}

std::string collapse(const std::string& lowered, Extra extra) {
  const std::array<bool, 128>& ascii = asciiBlanks(extra);
  return collapseRuns(lowered, [extra, &ascii](char32_t c) { return c < 0x80 ? ascii[c] : isFoldBlank(c, extra); });
}

// Per-character folds of the blocks French text lives in (Latin-1, Latin Extended-A
// and -B, general punctuation, currency), computed once with ICU. Characters of these
// blocks fold independently of their neighbours, so a text made only of them can be
// folded character by character; anything else (combining marks, Greek final sigma,
// other scripts) takes the whole-text ICU route.
struct FastFoldTable {
  static constexpr char32_t kLatinEnd = 0x250;
  std::string latin[kLatinEnd];
  bool passThrough(char32_t c) const { return (c >= 0x2000 && c < 0x2070) || (c >= 0x20A0 && c < 0x20D0); }
  FastFoldTable() {
    for (char32_t c = 0; c < kLatinEnd; ++c) latin[c] = lowerNoAccents(toUtf8(std::u16string(1, char16_t(c))));
  }
};

const FastFoldTable& fastFoldTable() {
  static const FastFoldTable kTable;
  return kTable;
}

// Lower-cased, accent-stripped text by table, or nothing when some character needs ICU.
std::optional<std::string> foldByTable(const std::string& text) {
  const FastFoldTable& table = fastFoldTable();
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0, n = text.size(), len = 1;
  while (i < n) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      // A run of ASCII, lowered in place at the end of the output.
      std::size_t end = i;
      while (end < n && static_cast<unsigned char>(text[end]) < 0x80) ++end;
      std::size_t at = out.size();
      out.append(text, i, end - i);
      for (char* p = out.data() + at; p != out.data() + out.size(); ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
      i = end;
      continue;
    }
    char32_t c = decodeAt(text, i, len);
    if (c < FastFoldTable::kLatinEnd) out += table.latin[c];
    else if (table.passThrough(c)) out.append(text, i, len);
    else return std::nullopt;
    i += len;
  }
  return out;
}

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Lower-cased, accent-stripped text, by table wherever it can. An ASCII space ends
// every context ICU looks at (final sigma, combining sequences), so a text splits
// there into words folded on their own: one character outside the table (an arrow,
// a box, a replacement mark) sends only its own word through ICU.
std::string lowerNoAccentsByWord(const std::string& text) {
  if (auto lowered = foldByTable(text)) return *lowered;
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && !isAsciiSpace(text[end])) ++end;
    const std::string word = text.substr(i, end - i);
    if (auto lowered = foldByTable(word)) out += *lowered;
    else out += lowerNoAccents(word);
    while (end < text.size() && isAsciiSpace(text[end])) out += text[end++];
    i = end;
  }
  return out;
}

// The length of the valid UTF-8 sequence starting at text[i] (a lead byte of 0x80 or
// more) and its code point, or 0 for an invalid one.
std::size_t validSequence(const std::string& text, std::size_t i, char32_t& c) {
  const auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  const unsigned b0 = at(0), b1 = at(1);
  const auto cont = [](unsigned b) { return (b & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(b1)) {
    c = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
    return 2;
  }
  const unsigned b2 = at(2);
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(b1) && cont(b2) && !(b0 == 0xE0 && b1 < 0xA0) && !(b0 == 0xED && b1 > 0x9F)) {
    c = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    return 3;
  }
  const unsigned b3 = at(3);
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(b1) && cont(b2) && cont(b3) && !(b0 == 0xF0 && b1 < 0x90) &&
      !(b0 == 0xF4 && b1 > 0x8F)) {
    c = ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
    return 4;
  }
  return 0;
}

// The whole fold in one pass, for valid text whose characters all fold by table (most
// French letters): what collapse(foldByTable(text)) gives, without its two
// intermediate copies. Nothing for any other text, which takes the general route.
std::optional<std::string> foldInOnePass(const std::string& text, Extra extra) {
  const FastFoldTable& table = fastFoldTable();
  const std::array<bool, 128>& asciiBlank = asciiBlanks(extra);

  std::string out;
  out.reserve(text.size());
  bool pendingBlank = false;
  // One folded character: a blank joins the run under way, anything else ends it.
  auto emit = [&](std::string_view folded, char32_t c) {
    if (isFoldBlank(c, extra)) {
      pendingBlank = true;
      return;
    }
    if (pendingBlank && !out.empty()) out += ' ';
    pendingBlank = false;
    out += folded;
  };
  auto emitAscii = [&](unsigned char b) {
    if (asciiBlank[b]) {
      pendingBlank = true;
      return;
    }
    if (pendingBlank && !out.empty()) out += ' ';
    pendingBlank = false;
    out += static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  };
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      emitAscii(b);
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t len = validSequence(text, i, c);
    if (len == 0) return std::nullopt;
    if (c < FastFoldTable::kLatinEnd) {
      const std::string& folded = table.latin[c];
      // Most accented letters fold to one ASCII letter (é → e).
      if (folded.size() == 1 && static_cast<unsigned char>(folded[0]) < 0x80) {
        emitAscii(static_cast<unsigned char>(folded[0]));
        i += len;
        continue;
      }
      // An entry may be several characters (a letter and what its accent leaves).
      std::size_t k = 0, pieceLen = 1;
      while (k < folded.size()) {
        const char32_t p = decodeAt(folded, k, pieceLen);
        emit(std::string_view(folded).substr(k, pieceLen), p);
        k += pieceLen;
      }
    } else if (table.passThrough(c)) {
      emit(std::string_view(text).substr(i, len), c);
    } else {
      return std::nullopt;
    }
    i += len;
  }
  return out;
}

std::string fold(const std::string& input, Extra extra) {
  if (input.empty()) return "";
  if (auto folded = foldInOnePass(input, extra)) return std::move(*folded);
  return collapse(lowerNoAccentsByWord(sanitizeUtf8(input)), extra);
}

}  // namespace

std::string foldText(const std::string& text) { return fold(text, Extra::kNone); }
std::string foldTextDashes(const std::string& text) { return fold(text, Extra::kDashes); }
std::string foldTextPunctuation(const std::string& text) { return fold(text, Extra::kPunctuation); }

std::string refold(const std::string& foldedText, TextFold to) {
  if (to == foldTextDashes) return collapse(foldedText, Extra::kDashes);
  if (to == foldTextPunctuation) return collapse(foldedText, Extra::kPunctuation);
  return foldedText;
}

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

std::string joinFolded(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ' ' + b;
}

}  // namespace ombrivel
