#include "core/text/folded_pieces.h"

namespace ombrivel {

std::string pieceEdges(const std::string& foldedPiece, std::size_t longest) {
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
