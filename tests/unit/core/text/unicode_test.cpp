// The UTF-8 check shared by the vault (an opened vault must be UTF-8) and the regular
// expressions (valid text skips the repair). Its oracle is the decoder behind toUtf16:
// a text is valid exactly when decoding and encoding it again gives back its bytes,
// since every bad byte comes back as the three bytes of U+FFFD.
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace ombrivel {
namespace {

std::string hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

TEST(IsValidUtf8, AcceptsTheEdgesAndRefusesEachMalformedForm) {
  struct Case {
    std::string text;
    bool valid;
    const char* what;
  } cases[] = {
      {"", true, "empty"},
      {std::string("a\0b", 3), true, "NUL is ASCII"},
      {"Coffre local créé « été » 🔐", true, "French and an emoji"},
      {"\x7F", true, "last ASCII"},
      {"\xC2\x80", true, "first two-byte"},
      {"\xDF\xBF", true, "last two-byte"},
      {"\xE0\xA0\x80", true, "first three-byte"},
      {"\xED\x9F\xBF", true, "just below the surrogates"},
      {"\xEE\x80\x80", true, "just above the surrogates"},
      {"\xEF\xBF\xBF", true, "U+FFFF"},
      {"\xF0\x90\x80\x80", true, "first four-byte"},
      {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
      {"\x80", false, "stray continuation"},
      {"\xBF", false, "stray last continuation"},
      {"\xC0\xAF", false, "overlong slash"},
      {"\xC1\xBF", false, "overlong two-byte"},
      {"\xE0\x9F\xBF", false, "overlong three-byte"},
      {"\xF0\x8F\xBF\xBF", false, "overlong four-byte"},
      {"\xED\xA0\x80", false, "high surrogate"},
      {"\xED\xBF\xBF", false, "low surrogate"},
      {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
      {"\xF5\x80\x80\x80", false, "lead F5"},
      {"\xFF", false, "byte FF"},
      {"\xC3", false, "lead at the end"},
      {"\xE2\x82", false, "euro sign cut short"},
      {"\xF0\x9F\x94", false, "emoji cut short"},
      {"\xC3" "A", false, "continuation replaced by ASCII"},
      {"\xE2\x82\xC3\xA9", false, "continuation replaced by a lead"},
  };
  // Alone, last in the first eight-byte word, and after a whole word of ASCII; with and
  // without ASCII after it, so the word-at-a-time skip is crossed both ways.
  for (const auto& c : cases)
    for (const std::string prefix : {"", "abcdefg", "abcdefgh"})
      for (const std::string suffix : {"", "ijklmnopqrstuvwx"})
        EXPECT_EQ(isValidUtf8(prefix + c.text + suffix), c.valid)
            << c.what << " after " << prefix.size() << " ASCII bytes, " << suffix.size() << " after";
}

TEST(IsValidUtf8, AgreesWithTheDecoderOnEveryShortSequence) {
  auto decoderAccepts = [](const std::string& s) { return toUtf8(toUtf16(s)) == s; };
  int failures = 0;
  auto check = [&](const std::string& s) {
    if (isValidUtf8(s) == decoderAccepts(s)) return true;
    ADD_FAILURE() << hex(s) << (decoderAccepts(s) ? "refused" : "accepted");
    return ++failures < 10;
  };
  // Every text of one and two bytes; then every lead byte with every second byte, the
  // one that decides overlong forms, surrogates and the U+10FFFF limit, followed by
  // the edges of the continuation range and bytes outside it.
  const unsigned char tails[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xF4};
  for (int a = 0; a < 256; ++a) {
    if (!check(std::string(1, char(a)))) return;
    for (int b = 0; b < 256; ++b) {
      std::string two{char(a), char(b)};
      if (!check(two)) return;
      if (a < 0xC0) continue;
      for (unsigned char c : tails) {
        if (!check(two + char(c))) return;
        for (unsigned char d : tails)
          if (!check(two + char(c) + char(d))) return;
      }
    }
  }
}

// The prefix of valid text is cut without a UTF-16 copy; every cut must keep what
// JavaScript's slice(0, n) keeps, a half surrogate pair and bad bytes included.
TEST(Utf16Prefix, KeepsWhatSlicingTheUtf16CopyKeeps) {
  const std::string texts[] = {
      "",
      "courrier",
      "décision, délai : 2 mois",
      "a\U0001F600b\U0001F4C4",  // two units each
      "\U0001F600",
      "é\xFFz",                    // a bad byte: the copy's U+FFFD
      "ab\xE2\x82",               // a character cut short
  };
  for (const std::string& text : texts)
    for (std::size_t n = 0; n <= text.size() + 2; ++n)
      EXPECT_EQ(utf16Prefix(text, n), toUtf8(toUtf16(text).substr(0, std::min(n, toUtf16(text).size()))))
          << hex(text) << " cut at " << n;
}

}  // namespace
}  // namespace ombrivel
