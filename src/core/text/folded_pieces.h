#pragma once
// A dossier's folded text kept as one folded piece per document, joined by blanks
// (joinFolded). Whether a keyword occurs in the joined text is then the answer of each
// piece alone, which can be kept with its document, or else of the seams: the edges of
// neighbouring pieces, where a keyword may straddle two documents.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ombrivel {

// The pieces joined as joinFolded joins them (empty ones skipped, blanks between): the
// fold of the documents' joined texts, built without folding it again.
std::string joinFoldedPieces(const std::vector<std::shared_ptr<const std::string>>& pieces);

// What a piece needs to keep for the seams: its first and last `longest` bytes joined
// by a line break (which no folded text or keyword holds, so nothing matches across
// it), or the whole piece when it is short.
std::string pieceEdges(const std::string& foldedPiece, std::size_t longest);

// The pieces' edges joined as the pieces are (non-empty ones, by blanks): a keyword of
// at most `longest` bytes that occurs in the joined text but in no piece alone occurs
// here, and anything found here, away from the line breaks, is in the joined text.
std::string seamText(const std::vector<const std::string*>& edges);

}  // namespace ombrivel
