#pragma once
// Regular expressions with the semantics the rule tables were written for
// (JavaScript's RegExp without the `u` flag), implemented over PCRE2:
//   - positions and lengths are reported in UTF-16 code units;
//   - `\s` / `\S` mean any Unicode white space (JavaScript's set), line breaks included;
//   - `\b`, `\w`, `\d` stay ASCII-only (PCRE2 in UTF mode without UCP);
//   - with the `i` flag, accented capitals fold to their lower-case forms (À matches à);
//   - `.` stops at \n, \r, U+2028 and U+2029; `$` without `m` matches only at the end.
// Invalid UTF-8 input is read as a browser decoder would read it: each bad byte
// becomes U+FFFD before matching, so no input can make PCRE2 misbehave.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrivel {

struct JsMatch {
  std::size_t index = 0;   // UTF-16 position of the match in the (sanitised) text
  std::size_t length = 0;  // UTF-16 length of the match
  std::string text;        // the matched text, UTF-8
  // groups[k] is capture group k+1; absent when the group did not take part.
  std::vector<std::optional<std::string>> groups;
  // Byte offsets in the sanitised UTF-8 text; used by callers that cut the text.
  std::size_t byteBegin = 0;
  std::size_t byteEnd = 0;
};

class JsRegex {
 public:
  // flags: any of "i" (case-insensitive), "m" (multi-line), "g" (accepted, ignored:
  // replaceAll and allMatches are always global). A pattern that does not compile
  // gives an object that never matches; valid() reports it and error() says why.
  explicit JsRegex(const std::string& pattern, const std::string& flags = "");
  ~JsRegex();
  JsRegex(JsRegex&&) noexcept;
  JsRegex& operator=(JsRegex&&) noexcept;
  JsRegex(const JsRegex&) = delete;
  JsRegex& operator=(const JsRegex&) = delete;

  bool valid() const;
  const std::string& error() const;

  bool test(const std::string& text) const;
  // The same on text already known to be valid UTF-8 (a fold's or sanitizeUtf8's
  // output), without checking it again: a corpus of a whole vault is several megabytes.
  bool testValid(const std::string& validText) const;
  // First match starting at or after UTF-16 position `from`.
  std::optional<JsMatch> firstMatch(const std::string& text, std::size_t from = 0) const;
  // Every non-overlapping match, left to right (an empty match advances one character).
  std::vector<JsMatch> allMatches(const std::string& text) const;
  // The same matches handed to `fn` one at a time in one JsMatch reused along the way:
  // a reader that keeps a figure from each of hundreds of matches in a long text
  // allocates nothing per match.
  void forEachMatch(const std::string& text, const std::function<void(const JsMatch&)>& fn) const;
  // String.prototype.replace with a global regex: $1..$99, $&, $$ in `replacement`;
  // an unmatched group gives an empty text, a reference past the last group stays literal.
  std::string replaceAll(const std::string& text, const std::string& replacement) const;
  // The same on text already known to be valid UTF-8 (from sanitizeUtf8, or from an
  // earlier replacement with a valid replacement text), without checking it again: a
  // table of replacements over a long text would otherwise check it once per row.
  std::string replaceAllValid(const std::string& validText, const std::string& replacement) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Invalid UTF-8 sequences replaced by U+FFFD (valid text comes back unchanged).
std::string sanitizeUtf8(const std::string& text);

// JavaScript's \s: ASCII white space, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000, U+FEFF.
bool isJsSpace(char32_t c);

}  // namespace ombrivel
