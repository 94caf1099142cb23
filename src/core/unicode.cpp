#include "core/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ombrivel {

namespace {

// Reads UTF-8 as a browser's decoder does and calls emit(codePoint) per character, a
// bad byte giving U+FFFD. Shared by the conversion and the length so both agree.
template <typename Emit>
void decodeUtf8(const std::string& utf8, Emit&& emit) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t n = utf8.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    char32_t cp;
    std::size_t len;
    if (c < 0x80) {
      emit(char32_t(c));
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      emit(char32_t(0xFFFD));
      ++i;
      continue;
    }
    bool ok = i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      ok = false;
    if (!ok) {
      emit(char32_t(0xFFFD));
      ++i;
      continue;
    }
    emit(cp);
    i += len;
  }
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // ASCII dominates the texts checked (a whole vault, every text before a match):
    // skip it eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    // C0 and C1 can only start an overlong form, F5..FF a value past U+10FFFF.
    int extra;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    char32_t cp = c & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

std::u16string toUtf16(const std::string& utf8) {
  // Each byte gives at most one unit (a four-byte character gives two).
  std::u16string out(utf8.size(), u'\0');
  char16_t* o = out.data();
  std::size_t k = 0;
  decodeUtf8(utf8, [&](char32_t cp) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      o[k++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      o[k++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      o[k++] = static_cast<char16_t>(cp);
    }
  });
  out.resize(k);
  return out;
}

std::string toUtf8(const std::u16string& u) {
  // Each unit gives at most three bytes (a surrogate pair, two units, gives four).
  std::string out(u.size() * 3, '\0');
  char* o = out.data();
  std::size_t k = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    char32_t cp = u[i];
    if (cp < 0x80) {
      o[k++] = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x800) {
      o[k++] = static_cast<char>(0xC0 | (cp >> 6));
      o[k++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      o[k++] = static_cast<char>(0xE0 | (cp >> 12));
      o[k++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      o[k++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      o[k++] = static_cast<char>(0xF0 | (cp >> 18));
      o[k++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      o[k++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      o[k++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(k);
  return out;
}

std::size_t utf16Length(const std::string& utf8) {
  std::size_t units = 0;
  decodeUtf8(utf8, [&](char32_t cp) { units += cp >= 0x10000 ? 2 : 1; });
  return units;
}

std::string utf16Prefix(const std::string& utf8, std::size_t units) {
  // Valid text is cut where its units run out, without a UTF-16 copy of all of it (a
  // letter's first few thousand units are asked of letters of tens of kilobytes). A cut
  // through a surrogate pair keeps a half character, which only the copy can say.
  if (isValidUtf8(utf8)) {
    std::size_t counted = 0;
    bool halfPair = false;
    for (std::size_t i = 0; i < utf8.size() && !halfPair; ++i) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      if ((b & 0xC0) == 0x80) continue;  // inside a character
      const std::size_t width = b >= 0xF0 ? 2 : 1;
      if (counted + width > units) {
        if (counted == units) return utf8.substr(0, i);
        halfPair = true;
      }
      counted += width;
    }
    if (!halfPair) return utf8;  // all of it fits
  }
  std::u16string u = toUtf16(utf8);
  if (u.size() <= units) return toUtf8(u);
  return toUtf8(u.substr(0, units));
}

namespace {

// ICU's full lower-casing; false when ICU fails.
bool icuLower(const std::u16string& u, std::u16string& out) {
  UErrorCode status = U_ZERO_ERROR;
  std::vector<UChar> dest(u.size() * 3 + 8);
  int32_t len = u_strToLower(dest.data(), static_cast<int32_t>(dest.size()), reinterpret_cast<const UChar*>(u.data()),
                             static_cast<int32_t>(u.size()), "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    dest.resize(static_cast<std::size_t>(len) + 1);
    len = u_strToLower(dest.data(), static_cast<int32_t>(dest.size()), reinterpret_cast<const UChar*>(u.data()),
                       static_cast<int32_t>(u.size()), "", &status);
  }
  if (U_FAILURE(status)) return false;
  out.assign(reinterpret_cast<const char16_t*>(dest.data()), static_cast<std::size_t>(len));
  return true;
}

}  // namespace

std::u16string lowerCaseUtf16(const std::u16string& u) {
  std::u16string out;
  if (u.empty() || !icuLower(u, out)) return u;
  return out;
}

namespace {

// Per-character lower case of the blocks French text lives in (Latin-1, Latin
// Extended-A and -B, general punctuation, currency), computed once with ICU. These
// characters lower-case independently of their neighbours (final sigma, the one
// context rule of the root locale, is Greek).
struct LowerTable {
  static constexpr char32_t kLatinEnd = 0x250;
  std::string latin[kLatinEnd];
  std::string punctuation[0x70];  // U+2000..U+206F
  std::string currency[0x30];     // U+20A0..U+20CF
  LowerTable() {
    auto lowered = [](char32_t c) {
      std::u16string out;
      std::u16string one(1, static_cast<char16_t>(c));
      return toUtf8(icuLower(one, out) ? out : one);
    };
    for (char32_t c = 0; c < kLatinEnd; ++c) latin[c] = lowered(c);
    for (char32_t c = 0; c < 0x70; ++c) punctuation[c] = lowered(0x2000 + c);
    for (char32_t c = 0; c < 0x30; ++c) currency[c] = lowered(0x20A0 + c);
  }
  const std::string* of(char32_t c) const {
    if (c < kLatinEnd) return &latin[c];
    if (c >= 0x2000 && c < 0x2070) return &punctuation[c - 0x2000];
    if (c >= 0x20A0 && c < 0x20D0) return &currency[c - 0x20A0];
    return nullptr;
  }
};

const LowerTable& lowerTable() {
  static const LowerTable kTable;
  return kTable;
}

// The lower case of `utf8` by table; false (and `out` unfinished) when some character
// is outside it. Bad bytes read as U+FFFD, which the table does not hold.
bool lowerByTable(const std::string& utf8, std::string& out) {
  const LowerTable& table = lowerTable();
  out.clear();
  out.reserve(utf8.size());
  bool ok = true;
  decodeUtf8(utf8, [&](char32_t cp) {
    if (!ok) return;
    if (cp < 0x80) out += (cp >= 'A' && cp <= 'Z') ? static_cast<char>(cp - 'A' + 'a') : static_cast<char>(cp);
    else if (const std::string* lowered = table.of(cp)) out += *lowered;
    else ok = false;
  });
  return ok;
}

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string lowerCase(const std::string& utf8) {
  if (utf8.empty()) return "";
  std::string out;
  if (lowerByTable(utf8, out)) return out;
  // An ASCII space ends every context of ICU's lower-casing (and no UTF-8 sequence
  // spans it): only the words the table cannot lower go through ICU.
  out.clear();
  std::string word, lowered;
  std::u16string icuOut;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t end = i;
    while (end < utf8.size() && !isAsciiSpace(utf8[end])) ++end;
    word.assign(utf8, i, end - i);
    if (lowerByTable(word, lowered)) {
      out += lowered;
    } else {
      if (!icuLower(toUtf16(word), icuOut)) return utf8;
      out += toUtf8(icuOut);
    }
    while (end < utf8.size() && isAsciiSpace(utf8[end])) out += utf8[end++];
    i = end;
  }
  return out;
}

std::string stripAccents(const std::string& utf8) {
  std::u16string u = toUtf16(utf8);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return utf8;
  icu::UnicodeString src(reinterpret_cast<const UChar*>(u.data()), static_cast<int32_t>(u.size()));
  icu::UnicodeString decomposed = nfd->normalize(src, status);
  if (U_FAILURE(status)) return utf8;
  std::u16string out;
  out.reserve(static_cast<std::size_t>(decomposed.length()));
  for (int32_t i = 0; i < decomposed.length(); ++i) {
    char16_t c = decomposed.charAt(i);
    if (c >= 0x0300 && c <= 0x036F) continue;
    out.push_back(c);
  }
  return toUtf8(out);
}

std::string lowerNoAccents(const std::string& utf8) { return stripAccents(lowerCase(utf8)); }

}  // namespace ombrivel
