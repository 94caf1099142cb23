/*
 * Compares each usable medical distance with each usable story distance and reports the pairs that
 * are far apart both in metres and in proportion.
 */
#include "analysis/walking_perimeter.h"

#include <algorithm>

namespace ombrivel {

namespace {

constexpr int kWalkingGapMeters = 100;
constexpr int kWalkingRatio = 3;

// Both limits are inclusive: 150 and 50 contradict (100 apart, 150 >= 3 * 50), 300 and 150 do not
// (300 < 450), nor do 120 and 30 (90 apart).
bool contradicts(int x, int y) {
  const int a = std::max(x, y), b = std::min(x, y);
  return a - b >= kWalkingGapMeters && a >= kWalkingRatio * std::max(1, b);
}

std::optional<int> usableMeters(const std::optional<int>& meters) {
  return meters && *meters != 0 ? meters : std::nullopt;
}

}  // namespace

std::vector<WalkingDisagreement> walkingDisagreements(const std::vector<WalkingReading>& readings) {
  std::vector<WalkingDisagreement> found;
  for (std::size_t c = 0; c < readings.size(); ++c) {
    const std::optional<int> certificate = usableMeters(readings[c].meters);
    if (!readings[c].medical || !certificate) continue;
    for (std::size_t s = 0; s < readings.size(); ++s) {
      const std::optional<int> story = usableMeters(readings[s].meters);
      // A reading marked both medical and story also meets itself here, but its difference is 0,
      // so it is never reported.
      if (!readings[s].story || !story || !contradicts(*certificate, *story)) continue;
      found.push_back({c, s, *certificate, *story});
    }
  }
  return found;
}

}  // namespace ombrivel
