/*
 * Tests, trims and collapses white space one UTF-16 unit at a time; every character tested fits in
 * a single unit, so surrogate pairs pass through untouched.
 */
#include "intake/white_space.h"

namespace ombrivel {

bool isJsWhiteSpace(char16_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::u16string trimUtf16WhiteSpace(const std::u16string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isJsWhiteSpace(text[begin])) ++begin;
  while (end > begin && isJsWhiteSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::u16string collapseUtf16WhiteSpace(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char16_t c : text) {
    if (isJsWhiteSpace(c)) {
      // Leading blanks owe no space, and a space still owed at the end is never written: "  a \n b
      // " gives "a b".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(u' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace ombrivel
