#pragma once
// A letter's read text (tens of kilobytes) is folded by every analysis that reads it:
// the explanation, the checks, the score, the rights signals, the pack searches, the
// appeal delay. Each fold of one text is made here once and shared while the vault is
// open; the analyses fold their short labels themselves and join the two (joinFolded
// gives what folding the joined texts gives).
#include <memory>
#include <string>

#include "core/text/fold.h"

namespace ombrivel {

// fold(text), for fold one of foldText, foldTextDashes, foldTextPunctuation: kept by
// the text's content, so that every analysis of an unchanged text gets the same copy.
// The dashes and punctuation folds are made from the plain one (refold), not from the
// text again. Short texts are folded on the spot. forgetDocumentMemos() empties the
// store with the other per-document memos; it also empties itself past a bound.
std::shared_ptr<const std::string> foldedOnce(const std::string& text, TextFold fold);

// Test hook: folds of the whole text made by foldedOnce so far (refolds not counted).
std::uint64_t textFoldsMade();

}  // namespace ombrivel
