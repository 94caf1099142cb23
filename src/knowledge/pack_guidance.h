#pragma once
// The guidance packs applied to the user's own dossier. The documents become one
// long query, the local search picks the packs that fit, and each chosen pack says
// which of its pieces the dossier seems to lack and which guardrails to show.
//
// Also here: the three document corpora the action plan reuses, the test that decides
// whether a piece named by a pack is already in the dossier, and the rewording of
// certificate pieces (a certificate is never "missing" once one is there, but its date
// and precision always deserve a look).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"
#include "knowledge/phrase_automaton.h"
#include "knowledge/search.h"

namespace ombrivel {

// Per document: name, type, organisation, intents, every note, every suggested action
// and the first 6000 UTF-16 units of the read text; all folded with foldTextDashes.
std::string searchCorpus(const std::vector<DossierDocument>& documents);
// Per document: name, type, organisation, intents, notes, actions and the whole read
// text. Not folded: each user folds it its own way.
std::string fullCorpus(const std::vector<DossierDocument>& documents);
// Per document: name, type, organisation and intents. Not folded.
std::string labelCorpus(const std::vector<DossierDocument>& documents);

// Which of the two uses a presence test serves. It fixes the synonym table, the fold
// (foldTextDashes for the dossier guidance, foldText for the action cards) and the
// case of the certificate wordings.
enum class PieceUse { dossierGuidance, actionCards };

// True when the piece named by a pack seems to be in the dossier. `foldedCorpus` is
// already folded with the use's fold. A piece name that is a synonym-table key is
// looked up by its synonyms; any other by its words of at least 4 UTF-16 units (split
// on white space, slashes and commas). A name with no such word is never present.
bool isDocumentPresent(const std::string& foldedCorpus, const std::string& piece, PieceUse use);

// "certificat" and one of "medical", "medecin", "cerfa" in the folded name.
bool isCertificatePiece(const std::string& piece);
// A certificate piece that also asks for recency ("recent", "date", "moins de").
bool isRecentCertificatePiece(const std::string& piece);

// When the dossier already holds a certificate, a certificate piece is reworded into
// what remains to check (its date for a recent-certificate piece, otherwise its
// functional precision); otherwise the piece name comes back unchanged.
std::string certificatePieceWording(const std::string& foldedCorpus, const std::string& piece, PieceUse use);

// isDocumentPresent and certificatePieceWording for a set of pieces at once: a whole
// dossier's corpus is read in one pass for all their terms instead of once per term.
// Asking about a piece that was not given throws std::out_of_range.
class PiecePresence {
 public:
  PiecePresence(const std::string& foldedCorpus, std::vector<std::string> pieces, PieceUse use);
  // Every piece of every pack, in a corpus kept as one digest per document
  // (pieceDigest, same use), so that each document is read once for all of them.
  PiecePresence(const std::vector<std::shared_ptr<const PhraseAutomaton::PieceDigest>>& documents, PieceUse use);
  bool present(const std::string& piece) const { return present_.at(piece); }
  std::string wording(const std::string& piece) const;

 private:
  PieceUse use_;
  bool certificatePresent_ = false;
  std::map<std::string, bool> present_;
};

// One document's piece of a corpus (folded with the use's fold), read for the terms of
// every pack's pieces.
PhraseAutomaton::PieceDigest pieceDigest(const std::string& foldedPiece, PieceUse use);

// The whole dossier text (fullCorpus) read for the action plan, each document once while
// it stays unchanged: the pack search over it (foldTextDashes) and the pieces it holds
// (foldText, action-card use).
std::vector<PackSearchResult> searchWholeDossier(const std::vector<DossierDocument>& documents, int limit);
PiecePresence wholeDossierPieces(const std::vector<DossierDocument>& documents);

struct PackGuidance {
  std::vector<std::string> strengths;
  std::vector<std::string> missing;  // at most 10
  std::vector<DossierAlert> alerts;
  std::vector<PackSearchResult> relevantPacks;  // at most 6
};

// The packs that fit the dossier and what each contributes to the assessment.
PackGuidance packsForDossier(const std::vector<DossierDocument>& documents);

Json toJson(const PackGuidance& guidance);

}  // namespace ombrivel
