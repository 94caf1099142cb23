// The JavaScript semantics the rule tables rely on, where PCRE2's defaults differ.
#include "core/text/js_regex.h"

#include <gtest/gtest.h>

#include "core/unicode.h"

namespace ombrivel {
namespace {

struct TestCase {
  const char* pattern;
  const char* flags;
  const char* text;
  bool matches;
};

TEST(JsRegex, MatchesWithJavaScriptSemantics) {
  const TestCase cases[] = {
      // \s is JavaScript's Unicode white space, line separators included.
      {R"(a\sb)", "", "a\u00A0b", true},
      {R"(a\sb)", "", "a\u2028b", true},
      {R"(a\sb)", "", "a\u3000b", true},
      {R"(a\sb)", "", "a\uFEFFb", true},
      {R"(a\Sb)", "", "a\u202Fb", false},
      {R"(a[^\s]b)", "", "a\u2009b", false},
      // \b and \w are ASCII-only: an accented letter is a boundary.
      {R"(\bcide)", "", "décide", true},
      {R"(\bdecide\b)", "", "décide", false},
      {R"(\w)", "", "é", false},
      // The i flag folds accented capitals.
      {"pièce à vérifier", "i", "PIÈCE À VÉRIFIER", true},
      {"pièce à vérifier", "", "PIÈCE À VÉRIFIER", false},
      // '.' stops at line terminators; '$' is the very end without m.
      {"a.b", "", "a\nb", false},
      {"a.b", "", "a\u2028b", false},
      {"a.b", "", "aéb", true},
      {"a$", "", "a\n", false},
      {"^b", "m", "a\nb", true},
      // JavaScript's empty class never matches; [^] matches anything.
      {"a[]", "", "a", false},
      {"a[^]b", "", "a\nb", true},
  };
  for (const TestCase& c : cases) {
    JsRegex re(c.pattern, c.flags);
    ASSERT_TRUE(re.valid()) << c.pattern << ": " << re.error();
    EXPECT_EQ(re.test(c.text), c.matches) << c.pattern << " on " << c.text;
  }
}

TEST(JsRegex, PositionsCountUtf16Units) {
  // 😀 takes two UTF-16 units, é one (precomposed) or two (e + combining accent).
  JsRegex re("abc");
  auto m = re.firstMatch("\U0001F600é e\u0301 abc");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 7u);
  EXPECT_EQ(m->length, 3u);
  auto again = re.firstMatch("abc \U0001F600 abc", 1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->index, 7u);

  std::vector<JsMatch> all = JsRegex(R"(\d+)").allMatches("1\U0001F6002\U0001F6003");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].index, 3u);
  EXPECT_EQ(all[2].index, 6u);

  // Long runs of one-, two-, three- and four-byte characters between the matches, each
  // match starting at a different byte alignment: the count is taken a word at a time.
  const std::string pieces[] = {"a", "é", "€", "\U0001F600"};
  std::string text;
  std::vector<std::size_t> expected;
  for (int i = 0; i < 40; ++i) {
    for (int k = 0; k <= i; ++k) text += pieces[(i + k) % 4];
    expected.push_back(utf16Length(text));
    text += "42";
  }
  std::vector<std::size_t> indexes;
  for (const JsMatch& m : JsRegex(R"(\d+)").allMatches(text)) indexes.push_back(m.index);
  EXPECT_EQ(indexes, expected);
}

TEST(JsRegex, GroupsReportAbsentWhenUnused) {
  auto m = JsRegex(R"((a)|(b))").firstMatch("b");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->groups.size(), 2u);
  EXPECT_FALSE(m->groups[0]);
  EXPECT_EQ(m->groups[1].value_or("?"), "b");

  // Along a global search, a group a later match leaves out is absent again.
  std::vector<JsMatch> all = JsRegex(R"((a)|(b))").allMatches("ab");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].groups, (std::vector<std::optional<std::string>>{"a", std::nullopt}));
  EXPECT_EQ(all[1].groups, (std::vector<std::optional<std::string>>{std::nullopt, "b"}));
}

TEST(JsRegex, ReplaceAllFollowsStringReplace) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {R"(([,.;:!?])([^\s]))", "a,b.c", "$1 $2", "a, b. c"},
      {R"((\w+)@(\w+))", "x@y", "$2@$1", "y@x"},
      {"b", "abc", "[$&]", "a[b]c"},
      {"b", "abc", "$$", "a$c"},
      {"(b)", "abc", "$3", "a$3c"},     // no third group: literal
      {"(b)", "abc", "$10", "ab0c"},    // $1 then "0"
      {"(x)?b", "abc", "[$1]", "a[]c"}, // unmatched group: empty
      {"(x)?b", "xbb", "[$1]", "[x][]"},  // ... even after a match that had it
      {"x*", "abc", "-", "-a-b-c-"},    // empty matches advance one character
      {"é", "éÉé", "e", "eÉe"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JsRegex(c.pattern, "g").replaceAll(c.text, c.replacement), c.expected) << c.pattern;
}

TEST(JsRegex, InvalidInputIsHandled) {
  // Bad bytes read as U+FFFD (one UTF-16 unit), never as raw bytes.
  std::string bad = std::string("\xFF\xC3") + "abc" + "\xFE";
  auto m = JsRegex("abc").firstMatch(bad);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 2u);
  EXPECT_EQ(JsRegex("z").replaceAll(bad, "y"), "\uFFFD\uFFFDabc\uFFFD");
  EXPECT_EQ(sanitizeUtf8("\xC0\xAF"), "\uFFFD\uFFFD");  // overlong '/'
  EXPECT_EQ(sanitizeUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // encoded surrogate

  JsRegex broken("(unclosed");
  EXPECT_FALSE(broken.valid());
  EXPECT_FALSE(broken.error().empty());
  EXPECT_FALSE(broken.test("(unclosed"));
  EXPECT_EQ(broken.replaceAll("keep", "x"), "keep");
}

}  // namespace
}  // namespace ombrivel
