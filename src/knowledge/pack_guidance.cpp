/*
 * Compares a dossier with the knowledge packs: which packs its documents call for, which required
 * pieces remain to be checked, and which cautions to show. Each document becomes a folded corpus,
 * then digests kept per document, one for the pack search and one for the piece terms.
 * packsForDossier gives the first to the search and the second to PiecePresence, then words the
 * outcome as strengths, missing pieces and alerts. PieceUse picks the fold and the synonym table
 * together, so a corpus, its digest and the PiecePresence that reads it must share the same use.
 */
#include "knowledge/pack_guidance.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "core/document_memo.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/folded_pieces.h"
#include "core/text/js_regex.h"
#include "core/text/text_util.h"
#include "core/unicode.h"
#include "knowledge/pack_guidance_table.h"
#include "knowledge/packs.h"
#include "knowledge/phrase_automaton.h"

namespace ombrivel {

namespace {

// Applies to each document's read text, not to the dossier as a whole; fullCorpus and
// foldedFullCorpus take the text uncut.
constexpr std::size_t kSearchTextUnits = 6000;
// Shorter words, such as "de" or "RIB", would be found in too many texts to prove a piece. Length
// is in UTF-16 units, so "é" counts as one.
constexpr std::size_t kMinTermUnits = 4;
constexpr std::size_t kPiecesPerPack = 4;
constexpr std::size_t kGuardrailsPerPack = 2;
constexpr std::size_t kMaxMissing = 10;
constexpr int kPackLimit = 6;

// The blank keeps the last word of one field from fusing with the first of the next, which would
// hide both from a search.
void appendField(std::string& out, const std::string& field) {
  if (!out.empty()) out += ' ';
  out += field;
}

void appendList(std::string& out, const std::vector<std::string>& items) {
  for (const std::string& item : items) appendField(out, item);
}

void appendLabels(std::string& out, const DossierDocument& d) {
  appendField(out, d.name);
  appendField(out, d.type);
  appendField(out, d.organization);
  appendList(out, d.intents);
}

// Terms and corpus must go through the same fold, or a piece that is there would not be found.
TextFold foldOf(PieceUse use) { return use == PieceUse::dossierGuidance ? foldTextDashes : foldText; }

const std::vector<PieceSynonymRow>& synonymsOf(PieceUse use) {
  return use == PieceUse::dossierGuidance ? dossierPieceSynonyms() : actionCardPieceSynonyms();
}

// The words of a piece name, split on JavaScript white space, slashes and commas.
std::vector<std::string> pieceWords(const std::string& piece) {
  std::vector<std::string> words;
  std::string current;
  forEachCodePoint(piece, [&](char32_t cp, std::size_t b, std::size_t e) {
    if (cp == '/' || cp == ',' || isJsSpace(cp)) {
      if (!current.empty()) words.push_back(std::move(current));
      // A moved-from string has no specified content, so it is cleared before the next word is
      // gathered.
      current.clear();
    } else {
      current.append(piece, b, e - b);
    }
  });
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// A synonym row replaces the words of the name altogether, and its key must be written as this use
// folds it. Without a row, "Avis d'imposition/RIB" gives "Avis" and "d'imposition". The terms come
// back unfolded; callers fold them. A name made only of short words gives no term and so counts as
// absent.
std::vector<std::string> pieceTerms(const std::string& piece, PieceUse use) {
  const std::string key = foldOf(use)(piece);
  for (const PieceSynonymRow& row : synonymsOf(use))
    if (row.key == key) return row.terms;
  std::vector<std::string> terms;
  for (std::string& w : pieceWords(piece))
    if (utf16Length(w) >= kMinTermUnits) terms.push_back(std::move(w));
  return terms;
}

}  // namespace

namespace {

// A document's part of searchCorpus.
std::string searchPiece(const DossierDocument& d) {
  std::string piece;
  appendLabels(piece, d);
  appendList(piece, d.notes);
  appendList(piece, d.suggestedActions);
  appendField(piece, utf16Prefix(d.ocrText.value_or(""), kSearchTextUnits));
  return foldTextDashes(piece);
}

}  // namespace

// Each document is cut and folded on its own before the join, so a long first document does not
// push the next ones out.
std::string searchCorpus(const std::vector<DossierDocument>& documents) {
  std::vector<std::shared_ptr<const std::string>> pieces;
  for (const DossierDocument& d : documents) pieces.push_back(std::make_shared<const std::string>(searchPiece(d)));
  return joinFoldedPieces(pieces);
}

namespace {

// One document's fullCorpus, folded: the labels, notes and actions folded here, the read
// text folded once for every analysis (foldedOnce), joined as their fold would be.
std::string foldedFullCorpus(const DossierDocument& d, TextFold fold) {
  std::string labels;
  appendLabels(labels, d);
  appendList(labels, d.notes);
  appendList(labels, d.suggestedActions);
  // The read text is folded apart from the labels because foldedOnce shares that fold with other
  // analyses; folding the whole string here would repeat the costliest part.
  return joinFolded(fold(labels), *foldedOnce(d.ocrText.value_or(""), fold));
}

}  // namespace

// Returned unfolded, unlike searchCorpus: fold it before testing pieces against it.
std::string fullCorpus(const std::vector<DossierDocument>& documents) {
  std::string out;
  for (const DossierDocument& d : documents) {
    appendLabels(out, d);
    appendList(out, d.notes);
    appendList(out, d.suggestedActions);
    appendField(out, d.ocrText.value_or(""));
  }
  return out;
}

std::string labelCorpus(const std::vector<DossierDocument>& documents) {
  std::string out;
  for (const DossierDocument& d : documents) appendLabels(out, d);
  return out;
}

// The corpus must already be folded with foldOf(use). This tests one piece; PiecePresence answers
// for many with a single scan.
bool isDocumentPresent(const std::string& foldedCorpus, const std::string& piece, PieceUse use) {
  // mentionsAny ignores terms that fold to nothing ("----"), which would otherwise
  // be found in any corpus.
  return mentionsAny(foldedCorpus, pieceTerms(piece, use), foldOf(use));
}

// Both halves are needed: "certificat de travail" names no medical word and is refused.
bool isCertificatePiece(const std::string& piece) {
  const std::string folded = foldText(piece);
  return mentionsAny(folded, {"certificat"}, foldText) && mentionsAny(folded, {"medical", "medecin", "cerfa"}, foldText);
}

// "Certificat médical de moins de 6 mois" passes through "moins de"; "certificat médical" alone
// does not.
bool isRecentCertificatePiece(const std::string& piece) {
  return isCertificatePiece(piece) && mentionsAny(foldText(piece), {"recent", "date", "moins de"}, foldText);
}

namespace {

// Once a certificate is in the dossier, asking for it again would mislead, so the wording asks to
// check its date or its precision instead. Other pieces, and certificates while none is present,
// keep their own name.
std::string pieceWording(const std::string& piece, PieceUse use, bool certificatePresent) {
  const bool capitalised = use == PieceUse::actionCards;
  // Tested before the general case, which every recent certificate would also satisfy.
  if (isRecentCertificatePiece(piece) && certificatePresent)
    return capitalised ? "Date/récence du certificat médical à vérifier" : "date/récence du certificat médical à vérifier";
  if (isCertificatePiece(piece) && certificatePresent)
    return capitalised ? "Précision fonctionnelle du certificat médical à vérifier"
                       : "précision fonctionnelle du certificat médical à vérifier";
  return piece;
}

// Also a key of present_: both constructors add it to their pieces, so that at() finds it.
constexpr const char* kMedicalCertificatePiece = "certificat medical";

}  // namespace

std::string certificatePieceWording(const std::string& foldedCorpus, const std::string& piece, PieceUse use) {
  return pieceWording(piece, use, isDocumentPresent(foldedCorpus, kMedicalCertificatePiece, use));
}

namespace {

// Every piece that a pack names, with the terms that find it, in one automaton per use.
struct PieceTermIndex {
  PhraseAutomaton terms;
  // Keyed by the name exactly as the pack writes it; the ids are positions in the scan result.
  std::map<std::string, std::vector<int>> termIds;  // per piece name
};

// Both indexes are built once, on the first call for either use, and then shared. They cover the
// pieces named by the packs and by their views.
const PieceTermIndex& pieceTermIndex(PieceUse use) {
  static const auto build = [](PieceUse u) {
    PieceTermIndex index;
    auto addPiece = [&](const std::string& piece) {
      // Several packs may require the same piece; its terms are added once.
      if (index.termIds.count(piece)) return;
      auto& ids = index.termIds[piece];
      for (const std::string& term : pieceTerms(piece, u)) {
        const std::string k = foldOf(u)(term);
        if (!k.empty()) ids.push_back(index.terms.add(k));  // empty terms would match anything
      }
    };
    addPiece(kMedicalCertificatePiece);
    for (const KnowledgePack& pack : knowledgePacks()) {
      for (const std::string& piece : pack.documentsRequired) addPiece(piece);
      if (const PackView* view = findPackView(pack.pack))
        for (const std::string& piece : view->documentsRequired) addPiece(piece);
    }
    // Must follow the last add: digests and scans work on the built automaton.
    index.terms.build();
    return index;
  };
  static const PieceTermIndex dossierGuidance = build(PieceUse::dossierGuidance);
  static const PieceTermIndex actionCards = build(PieceUse::actionCards);
  return use == PieceUse::dossierGuidance ? dossierGuidance : actionCards;
}

}  // namespace

// The piece must be folded for this use, and the digest read only by a PiecePresence of the same
// use, since the two uses have separate automatons.
PhraseAutomaton::PieceDigest pieceDigest(const std::string& foldedPiece, PieceUse use) {
  return pieceTermIndex(use).terms.digest(foldedPiece);
}

PiecePresence::PiecePresence(const std::vector<std::shared_ptr<const PhraseAutomaton::PieceDigest>>& documents,
                             PieceUse use)
    : use_(use) {
  const PieceTermIndex& index = pieceTermIndex(use);
  // Plain pointers are enough here: the caller's shared pointers keep the digests alive during the
  // scan.
  std::vector<const PhraseAutomaton::PieceDigest*> pieces;
  for (const auto& d : documents) pieces.push_back(d.get());
  const std::vector<bool> found = index.terms.scanPieces(pieces);
  // One term found in the documents is enough for a piece; with no terms, any_of gives false and
  // the piece is absent.
  for (const auto& [piece, ids] : index.termIds)
    present_[piece] = std::any_of(ids.begin(), ids.end(), [&](int id) { return found[std::size_t(id)]; });
  certificatePresent_ = present_.at(kMedicalCertificatePiece);
}

// For a list of pieces chosen by the caller: a small automaton is built for them alone and run
// over a corpus already folded for this use. The list is taken by value because the certificate is
// added to it.
PiecePresence::PiecePresence(const std::string& foldedCorpus, std::vector<std::string> pieces, PieceUse use)
    : use_(use) {
  pieces.push_back(kMedicalCertificatePiece);
  PhraseAutomaton terms;
  std::vector<std::vector<int>> termIds;
  for (const std::string& piece : pieces) {
    // One entry per piece, in the same order, which the loop after the scan relies on. A piece
    // given twice just gets the same answer twice.
    auto& ids = termIds.emplace_back();
    for (const std::string& term : pieceTerms(piece, use)) {
      const std::string k = foldOf(use)(term);
      if (!k.empty()) ids.push_back(terms.add(k));  // empty terms would match anything
    }
  }
  terms.build();
  const std::vector<bool> found = terms.scan(foldedCorpus);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    present_[pieces[i]] = std::any_of(termIds[i].begin(), termIds[i].end(), [&](int id) { return found[id]; });
  certificatePresent_ = present_.at(kMedicalCertificatePiece);
}

std::string PiecePresence::wording(const std::string& piece) const {
  return pieceWording(piece, use_, certificatePresent_);
}

namespace {

// What the pack search and the piece tests need of one document's piece of a corpus.
struct CorpusDigest {
  // Shared pointers let partsOf hand on one kind of digest without copying it.
  std::shared_ptr<const PackSearchIndex::Digest> search;
  std::shared_ptr<const PhraseAutomaton::PieceDigest> pieces;
};

CorpusDigest corpusDigest(const std::string& foldedPiece, PieceUse use) {
  return {std::make_shared<const PackSearchIndex::Digest>(packSearchIndex().digest(foldedPiece)),
          std::make_shared<const PhraseAutomaton::PieceDigest>(pieceDigest(foldedPiece, use))};
}

// The member pointer chooses which digest to take from each document, keeping document order.
template <class Part>
std::vector<std::shared_ptr<const Part>> partsOf(const std::vector<std::shared_ptr<const CorpusDigest>>& digests,
                                                 std::shared_ptr<const Part> CorpusDigest::*part) {
  std::vector<std::shared_ptr<const Part>> out;
  out.reserve(digests.size());
  for (const auto& d : digests) out.push_back((*d).*part);
  return out;
}

// searchCorpus, document by document, for the dossier guidance.
std::vector<std::shared_ptr<const CorpusDigest>> searchCorpusDigests(const std::vector<DossierDocument>& documents) {
  DocumentMemo<CorpusDigest>& memo = keptPerDocument<CorpusDigest>(KeptPerDocument::guidanceCorpus);
  // The digest is kept with the document, so it must depend on nothing but that document.
  return memo.of(documents, [](const DossierDocument& d) {
    return corpusDigest(searchPiece(d), PieceUse::dossierGuidance);
  });
}

}  // namespace

// Searches the whole read text, where packsForDossier sees only the first 6000 units of each
// document.
std::vector<PackSearchResult> searchWholeDossier(const std::vector<DossierDocument>& documents, int limit) {
  DocumentMemo<PackSearchIndex::Digest>& memo =
      keptPerDocument<PackSearchIndex::Digest>(KeptPerDocument::packSearchDigest);
  return packSearchIndex().searchDigests(
      memo.of(documents, [](const DossierDocument& d) { return packSearchIndex().digest(foldedFullCorpus(d, foldTextDashes)); }),
      limit);
}

PiecePresence wholeDossierPieces(const std::vector<DossierDocument>& documents) {
  DocumentMemo<PhraseAutomaton::PieceDigest>& memo =
      keptPerDocument<PhraseAutomaton::PieceDigest>(KeptPerDocument::packPieceDigest);
  return PiecePresence(memo.of(documents, [](const DossierDocument& d) {
                         // foldText is the fold of actionCards; changing one without the other
                         // would make the terms miss the text.
                         return pieceDigest(foldedFullCorpus(d, foldText), PieceUse::actionCards);
                       }),
                       PieceUse::actionCards);
}

PackGuidance packsForDossier(const std::vector<DossierDocument>& documents) {
  PackGuidance out;
  const auto digests = searchCorpusDigests(documents);
  // The corpus is folded already; an empty one is no query and gives no pack.
  out.relevantPacks = packSearchIndex().searchDigests(partsOf(digests, &CorpusDigest::search), kPackLimit);
  // With no pack there is nothing to compare, so the piece scan is skipped.
  if (out.relevantPacks.empty()) return out;
  const PiecePresence present(partsOf(digests, &CorpusDigest::pieces), PieceUse::dossierGuidance);

  std::vector<std::string> missing;
  std::set<std::pair<std::string, std::string>> seenAlerts;
  for (const PackSearchResult& result : out.relevantPacks) {
    const std::string number = std::to_string(result.pack);
    out.strengths.push_back("Pack " + number + " mobilisé : " + result.title);

    std::size_t kept = 0;
    for (const std::string& piece : result.missingDocuments) {
      // Only retained pieces count: if the first two of six are present, the other four are still
      // listed.
      if (kept == kPiecesPerPack) break;
      // A recent certificate stays listed even when a certificate is present, because its date
      // still has to be checked; wording() then says so.
      if (present.present(piece) && !isRecentCertificatePiece(piece)) continue;
      missing.push_back("À vérifier pour " + result.title + " : " +
                        present.wording(piece));
      ++kept;
    }

    const PackView* view = findPackView(result.pack);
    // A pack without a view gets the alert level of no risk.
    const AlertLevel level = packAlertLevel(view ? view->risk : PackRisk::none);
    for (std::size_t i = 0; i < result.cautions.size() && i < kGuardrailsPerPack; ++i) {
      DossierAlert alert{"Garde-fou Pack " + number, result.cautions[i], level};
      // The title holds the pack number, so the same caution from two packs gives two alerts,
      // while a repeat within one pack is dropped. The set copies both strings before the alert is
      // moved.
      if (seenAlerts.emplace(alert.title, alert.message).second) out.alerts.push_back(std::move(alert));
    }
  }
  out.strengths = uniqueNonEmpty(out.strengths);
  out.missing = uniqueNonEmpty(missing);
  // Six packs with four pieces each could give 24 lines. The cut comes after duplicates are
  // removed, so that a repeat does not use up one of the 10 places.
  if (out.missing.size() > kMaxMissing) out.missing.resize(kMaxMissing);
  return out;
}

Json toJson(const PackGuidance& g) {
  Json j = Json::object();
  j["strengths"] = g.strengths;
  j["missing"] = g.missing;
  j["alerts"] = toJson(g.alerts);
  Json packs = Json::array();
  for (const PackSearchResult& r : g.relevantPacks) packs.push_back(toJson(r));
  j["relevantPacks"] = std::move(packs);
  return j;
}

}  // namespace ombrivel
