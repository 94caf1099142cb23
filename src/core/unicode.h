#pragma once
// Unicode primitives with JavaScript string semantics: lengths and positions in
// UTF-16 code units, locale-independent lower-casing, NFD decomposition.
#include <string>
#include <string_view>

namespace ombrivel {

// True when `text` is well-formed UTF-8: no stray continuation byte, overlong form,
// surrogate, value past U+10FFFF or sequence cut short. These are exactly the texts in
// which toUtf16 replaces no byte by U+FFFD.
bool isValidUtf8(std::string_view text);

// Invalid UTF-8 bytes become U+FFFD, as a browser's decoder would make them.
std::u16string toUtf16(const std::string& utf8);
std::string toUtf8(const std::u16string& utf16);  // lone surrogates become U+FFFD

// Length in UTF-16 code units (JavaScript's String.length).
std::size_t utf16Length(const std::string& utf8);
// First `units` UTF-16 code units, as JavaScript's slice(0, units) would keep them.
std::string utf16Prefix(const std::string& utf8, std::size_t units);

// JavaScript's toLowerCase (Unicode, locale-independent).
std::string lowerCase(const std::string& utf8);
// The same on UTF-16 text, for callers that search the result by UTF-16 positions.
std::u16string lowerCaseUtf16(const std::u16string& utf16);
// NFD, then every combining mark U+0300..U+036F removed ("é" → "e"; "œ" stays).
std::string stripAccents(const std::string& utf8);
// lowerCase then stripAccents: the first three steps of every text fold.
std::string lowerNoAccents(const std::string& utf8);

}  // namespace ombrivel
