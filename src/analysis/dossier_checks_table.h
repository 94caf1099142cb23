#pragma once
// Keywords of the dossier checks' piece tests.
#include <string>
#include <vector>

namespace ombrivel {

struct PieceKeywords {
  std::vector<std::string> medical;
  std::vector<std::string> mdph;
  std::vector<std::string> lifeStory;
  std::vector<std::string> lifeStoryIntents;
};
const PieceKeywords& pieceKeywords();

}  // namespace ombrivel
