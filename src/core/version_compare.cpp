#include "core/version_compare.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ombrivel {
namespace {

bool endsWithLab(std::string_view s) {
  if (s.size() < 4) return false;
  std::string_view tail = s.substr(s.size() - 4);
  static constexpr char kLab[] = "-lab";
  for (int i = 0; i < 4; ++i)
    if ((tail[i] | 0x20) != kLab[i]) return false;  // '-' | 0x20 is still '-'
  return true;
}

// The leading digits of every part, leading zeros removed ("" stands for 0).
std::vector<std::string_view> versionParts(std::string_view s) {
  if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.remove_prefix(1);
  if (endsWithLab(s)) s.remove_suffix(4);
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t dot = s.find('.');
    std::string_view part = s.substr(0, dot);
    std::size_t digits = 0;
    while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
    part = part.substr(0, digits);
    while (!part.empty() && part[0] == '0') part.remove_prefix(1);
    parts.push_back(part);
    if (dot == std::string_view::npos) break;
    s.remove_prefix(dot + 1);
  }
  return parts;
}

// Digit runs without leading zeros compare by length, then character by character.
int compareDigits(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::int64_t digitsValue(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

std::int64_t compareVersions(const std::string& a, const std::string& b) {
  std::vector<std::string_view> pa = versionParts(a), pb = versionParts(b);
  std::size_t n = std::max(pa.size(), pb.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::string_view x = i < pa.size() ? pa[i] : std::string_view();
    std::string_view y = i < pb.size() ? pb[i] : std::string_view();
    int order = compareDigits(x, y);
    if (order == 0) continue;
    // Longer parts are ordered exactly, but their difference could overflow; the sign is what counts.
    if (x.size() > 15 || y.size() > 15) return order;
    return digitsValue(x) - digitsValue(y);
  }
  return 0;
}

}  // namespace ombrivel
