/*
 * Joins folded pieces with single blanks, skipping empty ones, and cuts long pieces down to their
 * two ends so that matches across a join can be sought without the full text.
 */
#include "core/text/folded_pieces.h"

namespace ombrivel {

std::string joinFoldedPieces(const std::vector<std::shared_ptr<const std::string>>& pieces) {
  std::size_t size = 0;
  for (const auto& p : pieces) size += p->size() + 1;
  std::string out;
  out.reserve(size);
  for (const auto& p : pieces) {
    if (p->empty()) continue;
    if (!out.empty()) out += ' ';
    out += *p;
  }
  return out;
}

std::string pieceEdges(const std::string& foldedPiece, std::size_t longest) {
  // With longest 3, seven bytes stay whole, since cutting would save nothing; "abcdefgh" becomes
  // "abc", a line break, "fgh".
  if (foldedPiece.size() <= 2 * longest + 1) return foldedPiece;
  return foldedPiece.substr(0, longest) + '\n' + foldedPiece.substr(foldedPiece.size() - longest);
}

std::string seamText(const std::vector<const std::string*>& edges) {
  std::string out;
  for (const std::string* e : edges) {
    if (e->empty()) continue;  // an empty piece adds nothing to the joined text
    if (!out.empty()) out += ' ';
    out += *e;
  }
  return out;
}

}  // namespace ombrivel
