#pragma once
// Small text helpers of the mobile readers, with JavaScript's meaning of white space
// (String.prototype.trim and /\s+/), since packets come from a JavaScript application.
#include <string>

namespace ombrivel {

std::string jsTrim(const std::string& text);
// Every run of white space to one blank, then trimmed.
std::string collapseSpaces(const std::string& text);
bool isBlank(const std::string& text);
// First UTF-16 unit upper-cased, as charAt(0).toUpperCase() + slice(1).
std::string upperFirst(const std::string& text);
// A number as JavaScript's String(n) writes it for ordinary values ("3", "1.5").
std::string jsNumberText(double value);

}  // namespace ombrivel
