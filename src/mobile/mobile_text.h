#pragma once
// Small text helpers of the mobile readers, with JavaScript's meaning of white space
// (String.prototype.trim and /\s+/), since packets come from a JavaScript application.
#include <cstddef>
#include <string>

namespace ombrivel {

std::string jsTrim(const std::string& text);
// Every run of white space to one blank, then trimmed.
std::string collapseSpaces(const std::string& text);
// collapseSpaces(text), and lowerCase of it, made in one pass: a recognised letter of a
// few hundred kilobytes is read once for both.
struct CollapsedText {
  std::string text;
  std::string lowered;
};
CollapsedText collapseAndLower(const std::string& text);
bool isBlank(const std::string& text);
// utf16Length, counted eight bytes at a time in valid UTF-8 (a recognised letter's
// length is shown, and its text is long).
std::size_t utf16Units(const std::string& text);
// First UTF-16 unit upper-cased, as charAt(0).toUpperCase() + slice(1).
std::string upperFirst(const std::string& text);
// A number as JavaScript's String(n) writes it for ordinary values ("3", "1.5").
std::string jsNumberText(double value);

}  // namespace ombrivel
