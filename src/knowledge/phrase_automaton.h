#pragma once
// Finds which of a fixed set of byte strings occur in a text, in one pass over the
// text (Aho–Corasick: PhraseGroups, one group per phrase). The dossier guidance
// searches the packs with the whole dossier's text as the query; one std::string::find
// per pack phrase would read that text once per phrase.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/phrase_groups.h"

namespace ombrivel {

class PhraseAutomaton {
 public:
  // Adds a phrase and returns its id (0, 1, 2...). Call build() after the last one.
  int add(const std::string& phrase);
  void build();
  // found[id] is true when phrase `id` occurs somewhere in `text`.
  std::vector<bool> scan(const std::string& text) const;
  std::size_t size() const { return phrases_.size(); }

  // What one piece of a long text holds, and its edges (pieceEdges): the phrases of
  // the pieces joined by blanks (joinFoldedPieces) are then found by scanPieces
  // without reading the joined text, so each piece can be read once and kept.
  struct PieceDigest {
    std::vector<bool> found;
    std::string edges;
  };
  PieceDigest digest(const std::string& piece) const;
  // scan(joinFoldedPieces(pieces)) from the pieces' digests, in the pieces' order.
  std::vector<bool> scanPieces(const std::vector<const PieceDigest*>& pieces) const;

 private:
  std::vector<std::string> phrases_;
  // One group per phrase, in one table-driven automaton (built by build()).
  std::shared_ptr<const PhraseGroups> groups_;
  std::size_t longest_ = 1;  // bytes of the longest phrase: how far one reaches past a seam
};

}  // namespace ombrivel
