#pragma once
// The text review: the user corrects or pastes the text of a document already in
// the vault, and the document is classified again from that text. This is the pure
// rewrite; the action asks for the text, writes the timeline entry and saves.
#include <string>

#include "core/records.h"

namespace ombrivel {

// The document rewritten in place from the user's answer (trimmed here). The vault
// keeps no media type, so the classifier gets the document's current type label in
// its place. A text under 180 characters lowers the confidence by 0.18 (at least
// 0.25) and keeps the document marked for review; pageCount is left unchanged.
DossierDocument reviewDocumentWithText(const DossierDocument& document, const std::string& answer);

}  // namespace ombrivel
