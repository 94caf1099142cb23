/*
 * Checks how a walking distance read in a medical document is paired with a differing one read in
 * a story. Each table row holds readings and the pairs expected from them. pairsOf runs
 * walkingDisagreements and copies its results into Pair, whose defaulted equality lets whole
 * vectors be compared, order included. The indexes in a pair are positions in the input vector.
 */
#include <gtest/gtest.h>

#include "analysis/walking_perimeter.h"

namespace ombrivel {
namespace {

struct Pair {
  std::size_t medical, story;
  int medicalMeters, storyMeters;
  bool operator==(const Pair&) const = default;
};

std::vector<Pair> pairsOf(const std::vector<WalkingReading>& readings) {
  std::vector<Pair> out;
  for (const WalkingDisagreement& w : walkingDisagreements(readings))
    out.push_back({w.medical, w.story, w.medicalMeters, w.storyMeters});
  return out;
}

TEST(WalkingPerimeter, OnlyAMedicalDistanceMeetsAStoryDistance) {
  const WalkingReading medical{true, false, 100};
  const WalkingReading story{false, true, 500};
  struct Case {
    const char* what;
    std::vector<WalkingReading> readings;
    std::vector<Pair> expected;
  };
  // In the last case, document 1 meets document 0 (1000 m against 100 m) but not document 2 (1000
  // m against 500 m), whereas 100 m against 500 m does count.
  const std::vector<Case> cases = {
      {"medical then story", {medical, story}, {{0, 1, 100, 500}}},
      {"story then medical: the medical side still comes first", {story, medical}, {{1, 0, 100, 500}}},
      {"two stories, no medical", {story, {false, true, 100}}, {}},
      {"two medical, no story", {medical, {true, false, 500}}, {}},
      {"a zero distance is none", {{true, false, 0}, story}, {}},
      {"no distance read", {{true, false, std::nullopt}, story}, {}},
      {"one document both medical and story meets itself without a gap", {{true, true, 100}}, {}},
      {"a repeated story gives its pair twice", {medical, story, story}, {{0, 1, 100, 500}, {0, 2, 100, 500}}},
      {"pairs by medical document, then by story",
       {{true, true, 100}, {true, false, 1000}, story},
       {{0, 2, 100, 500}, {1, 0, 1000, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pairsOf(c.readings), c.expected);
  }
}

}  // namespace
}  // namespace ombrivel
