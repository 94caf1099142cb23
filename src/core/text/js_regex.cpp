#include "core/text/js_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <cstring>

#include "core/unicode.h"

namespace ombrivel {

namespace {

// JavaScript's white space beyond what PCRE2's \s already covers without UCP.
// Written as \uhhhh: with PCRE2_ALT_BSUX (JavaScript's escapes) \x{...} is not available.
constexpr const char* kExtraSpaces =
    "\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff";

// Rewrites the JavaScript-only parts of a pattern into PCRE2 syntax. Everything the
// two dialects share (groups, quantifiers, \b, \d, \w, escapes) is copied unchanged.
std::string translatePattern(const std::string& p, bool dotAll) {
  std::string out;
  out.reserve(p.size() + 32);
  bool inClass = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      char e = p[i + 1];
      ++i;
      if (e == 's') {
        out += inClass ? std::string("\\s") + kExtraSpaces : std::string("[\\s") + kExtraSpaces + "]";
      } else if (e == 'S' && !inClass) {
        out += std::string("[^\\s") + kExtraSpaces + "]";
      } else {
        out += '\\';
        out += e;
      }
      continue;
    }
    if (inClass) {
      if (c == ']') inClass = false;
      out += c;
      continue;
    }
    if (c == '[') {
      // JavaScript's [] never matches and [^] matches anything; PCRE2 would read the
      // bracket as a literal member instead.
      if (p.compare(i, 2, "[]") == 0) {
        out += "(?!)";
        ++i;
        continue;
      }
      if (p.compare(i, 3, "[^]") == 0) {
        out += "[\\s\\S]";
        i += 2;
        continue;
      }
      inClass = true;
      out += c;
      if (i + 1 < p.size() && p[i + 1] == '^') out += p[++i];
      continue;
    }
    if (c == '.' && !dotAll) {
      out += "[^\\n\\r\\u2028\\u2029]";
      continue;
    }
    out += c;
  }
  return out;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// How many bytes of `w` have bit 7 set, when no other bit is: the bytes' sum gathered
// in the top byte by one multiplication (the baseline x86-64 set has no popcount).
std::size_t highBitsSet(std::uint64_t w) { return static_cast<std::size_t>(((w >> 7) * 0x0101010101010101ULL) >> 56); }

// UTF-16 units taken by the UTF-8 bytes [begin, end) of valid text: one per byte that
// is not a continuation, one more per four-byte lead. allMatches counts every byte of
// the text up to its last match, so eight bytes are counted at a time.
std::size_t utf16Units(const std::string& s, std::size_t begin, std::size_t end) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t n = 0, i = begin;
  for (; i + 8 <= end; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    // Folded French text is nearly all ASCII: eight characters, eight units.
    if (!(w & kHighBits)) {
      n += 8;
      continue;
    }
    // Bit 7 of each byte, and bits 6, 5 and 4 shifted onto it.
    const std::uint64_t continuation = w & ~(w << 1) & kHighBits;                       // 10xxxxxx
    const std::uint64_t fourByteLead = w & (w << 1) & (w << 2) & (w << 3) & kHighBits;  // 1111xxxx
    n += 8 - highBitsSet(continuation) + highBitsSet(fourByteLead);
  }
  for (; i < end; ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (!isContinuation(b)) n += (b >= 0xF0) ? 2 : 1;
  }
  return n;
}

// Byte offset of UTF-16 position `units` (clamped to the end; a position inside a
// surrogate pair rounds up to the next character).
std::size_t byteOffsetOf(const std::string& s, std::size_t units) {
  std::size_t i = 0, n = 0;
  while (i < s.size() && n < units) {
    auto b = static_cast<unsigned char>(s[i]);
    n += (b >= 0xF0) ? 2 : 1;
    ++i;
    while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

std::size_t nextCharEnd(const std::string& s, std::size_t i) {
  ++i;
  while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The text a match reads: valid text where it lies, invalid text repaired as
// sanitizeUtf8 does. Matching a long folded text must not copy it first.
class MatchedText {
 public:
  explicit MatchedText(const std::string& text) : text_(&text) {
    if (!isValidUtf8(text)) {
      repaired_ = toUtf8(toUtf16(text));
      text_ = &repaired_;
    }
  }
  const std::string& get() const { return *text_; }

 private:
  const std::string* text_;
  std::string repaired_;
};

}  // namespace

std::string sanitizeUtf8(const std::string& text) {
  if (isValidUtf8(text)) return text;
  return toUtf8(toUtf16(text));
}

bool isJsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

struct JsRegex::Impl {
  pcre2_code* code = nullptr;
  std::string error;
  uint32_t groupCount = 0;
  ~Impl() {
    if (code) pcre2_code_free(code);
  }

  // Match data sized for the pattern, made once per search rather than once per match:
  // a global search of a long text may match hundreds of times.
  class Matcher {
   public:
    explicit Matcher(const Impl& impl)
        : impl_(impl), md_(impl.code ? pcre2_match_data_create_from_pattern(impl.code, nullptr) : nullptr) {}
    ~Matcher() {
      if (md_) pcre2_match_data_free(md_);
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Runs one match on sanitised text from byte `start`; fills `m` on success. The
    // texts of `m` are overwritten in place, so a match reused along a search keeps
    // its storage.
    bool matchAt(const std::string& s, std::size_t start, JsMatch& m) const {
      if (!md_ || start > s.size()) return false;
      int rc = pcre2_match(impl_.code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), start, PCRE2_NO_UTF_CHECK,
                           md_, nullptr);
      if (rc <= 0) return false;
      PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md_);
      m.byteBegin = ov[0];
      m.byteEnd = ov[1] < ov[0] ? ov[0] : ov[1];  // \K could invert them; keep a sane range
      m.text.assign(s, m.byteBegin, m.byteEnd - m.byteBegin);
      m.groups.resize(impl_.groupCount);
      for (uint32_t g = 1; g <= impl_.groupCount; ++g) {
        std::optional<std::string>& group = m.groups[g - 1];
        if (static_cast<int>(g) >= rc || ov[2 * g] == PCRE2_UNSET) {
          group.reset();
          continue;
        }
        if (!group) group.emplace();
        group->assign(s, ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
      }
      return true;
    }

   private:
    const Impl& impl_;
    pcre2_match_data* md_;
  };
};

JsRegex::JsRegex(const std::string& pattern, const std::string& flags) : impl_(std::make_unique<Impl>()) {
  uint32_t options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_BSUX;
  bool dotAll = false;
  for (char f : flags) {
    if (f == 'i') options |= PCRE2_CASELESS;
    else if (f == 'm') options |= PCRE2_MULTILINE;
    else if (f == 's') dotAll = true;
  }
  if (dotAll) options |= PCRE2_DOTALL;
  std::string translated = translatePattern(sanitizeUtf8(pattern), dotAll);
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(cc, PCRE2_NEWLINE_ANY);
  int err = 0;
  PCRE2_SIZE errOffset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), options, &err,
                              &errOffset, cc);
  pcre2_compile_context_free(cc);
  if (!impl_->code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(err, buffer, sizeof buffer);
    impl_->error = reinterpret_cast<const char*>(buffer);
    return;
  }
  pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter on failure
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &impl_->groupCount);
}

JsRegex::~JsRegex() = default;
JsRegex::JsRegex(JsRegex&&) noexcept = default;
JsRegex& JsRegex::operator=(JsRegex&&) noexcept = default;

bool JsRegex::valid() const { return impl_ && impl_->code; }
const std::string& JsRegex::error() const { return impl_->error; }

bool JsRegex::test(const std::string& text) const { return testValid(MatchedText(text).get()); }

bool JsRegex::testValid(const std::string& validText) const {
  JsMatch m;
  return Impl::Matcher(*impl_).matchAt(validText, 0, m);
}

std::optional<JsMatch> JsRegex::firstMatch(const std::string& text, std::size_t from) const {
  const MatchedText matched(text);
  const std::string& s = matched.get();
  JsMatch m;
  if (!Impl::Matcher(*impl_).matchAt(s, byteOffsetOf(s, from), m)) return std::nullopt;
  m.index = utf16Units(s, 0, m.byteBegin);
  m.length = utf16Units(s, m.byteBegin, m.byteEnd);
  return m;
}

std::vector<JsMatch> JsRegex::allMatches(const std::string& text) const {
  std::vector<JsMatch> out;
  forEachMatch(text, [&out](const JsMatch& m) { out.push_back(m); });
  return out;
}

void JsRegex::forEachMatch(const std::string& text, const std::function<void(const JsMatch&)>& fn) const {
  const MatchedText matched(text);
  const std::string& s = matched.get();
  std::size_t pos = 0, countedBytes = 0, countedUnits = 0;
  const Impl::Matcher matcher(*impl_);
  JsMatch m;
  while (pos <= s.size() && matcher.matchAt(s, pos, m)) {
    countedUnits += utf16Units(s, countedBytes, m.byteBegin);
    countedBytes = m.byteBegin;
    m.index = countedUnits;
    m.length = utf16Units(s, m.byteBegin, m.byteEnd);
    // As JavaScript's lastIndex: after an empty match, move on by one character.
    pos = m.byteEnd > m.byteBegin ? m.byteEnd : nextCharEnd(s, m.byteEnd);
    fn(m);
  }
}

std::string JsRegex::replaceAll(const std::string& text, const std::string& replacement) const {
  if (isValidUtf8(text)) return replaceAllValid(text, replacement);
  return replaceAllValid(toUtf8(toUtf16(text)), replacement);
}

std::string JsRegex::replaceAllValid(const std::string& s, const std::string& replacement) const {
  if (!valid()) return s;
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0, copied = 0;
  const uint32_t groups = impl_->groupCount;
  const Impl::Matcher matcher(*impl_);
  JsMatch m;
  while (pos <= s.size() && matcher.matchAt(s, pos, m)) {
    out.append(s, copied, m.byteBegin - copied);
    for (std::size_t i = 0; i < replacement.size(); ++i) {
      char c = replacement[i];
      if (c != '$' || i + 1 >= replacement.size()) {
        out += c;
        continue;
      }
      char n = replacement[i + 1];
      if (n == '$') {
        out += '$';
        ++i;
      } else if (n == '&') {
        out += m.text;
        ++i;
      } else if (n == '`') {
        out.append(s, 0, m.byteBegin);
        ++i;
      } else if (n == '\'') {
        out.append(s, m.byteEnd, std::string::npos);
        ++i;
      } else if (n >= '0' && n <= '9') {
        // Two digits when they name an existing group, else one digit, else literal.
        unsigned one = static_cast<unsigned>(n - '0');
        unsigned two = 0;
        bool hasTwo = i + 2 < replacement.size() && replacement[i + 2] >= '0' && replacement[i + 2] <= '9';
        if (hasTwo) two = one * 10 + static_cast<unsigned>(replacement[i + 2] - '0');
        unsigned g = 0;
        std::size_t used = 0;
        if (hasTwo && two >= 1 && two <= groups) g = two, used = 2;
        else if (one >= 1 && one <= groups) g = one, used = 1;
        if (!g) {
          out += c;
          continue;
        }
        if (m.groups[g - 1]) out += *m.groups[g - 1];
        i += used;
      } else {
        out += c;
      }
    }
    copied = m.byteEnd;
    pos = m.byteEnd > m.byteBegin ? m.byteEnd : nextCharEnd(s, m.byteEnd);
  }
  if (copied < s.size()) out.append(s, copied, std::string::npos);
  return out;
}

}  // namespace ombrivel
