#pragma once
// Walking distances that disagree between a medical document and the person's own
// story: a difference of at least 100 m and a ratio of at least 3. The assessment and
// the dossier checks both ask it, each with its own words for "medical" and "story"
// and its own wording of the result.
#include <cstddef>
#include <optional>
#include <vector>

namespace ombrivel {

// What one document brings to the comparison.
struct WalkingReading {
  bool medical = false;
  bool story = false;
  std::optional<int> meters;  // 0 counts as none: «marche 0 m» says nothing usable
};

// A medical document and a story document (indices into the readings) that disagree.
struct WalkingDisagreement {
  std::size_t medical = 0;
  std::size_t story = 0;
  int medicalMeters = 0;
  int storyMeters = 0;
};

// Every disagreeing pair, by medical document then by story document, in reading
// order. Nothing is de-duplicated: a document imported twice gives its pair twice, and
// a caller that wants it once drops the repeats of its own wording.
std::vector<WalkingDisagreement> walkingDisagreements(const std::vector<WalkingReading>& readings);

}  // namespace ombrivel
