/*
 * Finds which of a set of phrases occur in a text, either read whole or as separately digested
 * pieces. Phrases are added first, then build makes them searchable; before that, a scan reports
 * nothing found.
 */
#include "knowledge/phrase_automaton.h"

#include <algorithm>

#include "core/text/folded_pieces.h"

namespace ombrivel {

int PhraseAutomaton::add(const std::string& phrase) {
  longest_ = std::max(longest_, phrase.size());
  phrases_.push_back(phrase);
  return static_cast<int>(phrases_.size() - 1);
}

void PhraseAutomaton::build() {
  std::vector<std::vector<std::string>> groups;
  groups.reserve(phrases_.size());
  // One group per phrase keeps result i aligned with the index add returned.
  for (const std::string& phrase : phrases_) groups.push_back({phrase});
  groups_ = std::make_shared<const PhraseGroups>(groups);
}

std::vector<bool> PhraseAutomaton::scan(const std::string& text) const {
  if (!groups_) return std::vector<bool>(phrases_.size(), false);
  return groups_->find(text);
}

PhraseAutomaton::PieceDigest PhraseAutomaton::digest(const std::string& piece) const {
  // The edges depend on longest_, so add every phrase before taking digests.
  return {scan(piece), pieceEdges(piece, longest_)};
}

std::vector<bool> PhraseAutomaton::scanPieces(const std::vector<const PieceDigest*>& pieces) const {
  std::vector<const std::string*> edges;
  edges.reserve(pieces.size());
  for (const PieceDigest* p : pieces) edges.push_back(&p->edges);
  // A phrase that straddles a seam is in the seams' text; one inside a piece is in its digest.
  std::vector<bool> found = scan(seamText(edges));
  // Flags are merged by index, so the digests must come from this same phrase set.
  for (const PieceDigest* p : pieces)
    for (std::size_t i = 0; i < found.size() && i < p->found.size(); ++i)
      if (p->found[i]) found[i] = true;
  return found;
}

}  // namespace ombrivel
