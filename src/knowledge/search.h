#pragma once
// The local search of the guidance packs: a weighted term match over pack fields,
// reinforced by the search scenarios, with two gates that keep the seniors pack (15)
// and the retirement pack (34) out of queries that do not name their public.
//
// Everything is compared after foldTextDashes (lower case, no accents, runs of '_' and
// '-' as one blank; other punctuation stays attached to words). A field value scores
//   3 × weight  when its folded form (at least 3 UTF-16 units) occurs in the query;
//   n × weight  otherwise, n being the number of query words (at least 2 units, each
//               occurrence counted) that some value word (at least 2 units) equals or
//               contains.
// Weights: title 5, type 4, category 3, purpose 2, each organisation 4, each tag 4,
// each ai tag 3, each criterion 2, each common error 2, each prerequisite 2, each
// scoring dimension 3, each relation's kind 2 and reason 2. Documents, checklist,
// guardrails, public and advice are not scored.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json.h"
#include "knowledge/packs.h"
#include "knowledge/phrase_automaton.h"
#include "knowledge/search_scenarios.h"

namespace ombrivel {

struct PackSearchResult {
  int pack = 0;
  std::string title;
  std::vector<std::string> matchedTerms;      // kept field values, then scenario labels
  std::vector<std::string> missingDocuments;  // the pack's whole documents_required
  std::vector<std::string> cautions;          // the pack's whole guardrails
  int score = 0;                              // not part of the record; for inspection
};

// The query folded, the folded field value folded the same way: true when the value
// has at least 3 UTF-16 units and occurs in the query.
bool isContainedPhrase(const std::string& foldedValue, const std::string& foldedQuery);

// The scored values of a pack with their weights, in the order that fixes the order
// of matchedTerms.
std::vector<std::pair<std::string, int>> scoredFieldValues(const KnowledgePack& pack);

// Score of one raw field value against an already folded query.
int scoreFieldValue(const std::string& foldedQuery, const std::string& value, int weight);

// The packs' scored values, folded once: the base is constant, and the search runs
// at every keystroke and every render.
class PackSearchIndex {
 public:
  PackSearchIndex(std::vector<KnowledgePack> packs, std::vector<SearchScenario> scenarios);

  // Results sorted by score (highest first), equal scores by ascending pack number,
  // at most `limit` long. Empty for a query that folds to nothing.
  std::vector<PackSearchResult> search(const std::string& query, int limit = 5) const;
  // The same for a query already passed through foldTextDashes (folding is idempotent,
  // so a whole dossier's folded corpus is not folded a second time).
  std::vector<PackSearchResult> searchFolded(const std::string& foldedQuery, int limit = 5) const;

  // What the search needs of one folded piece of a long query (one document of a
  // dossier): the phrases it holds and how often it holds each word that can score.
  // A query made of many pieces is then searched from their digests, so each piece is
  // read once and kept while its document stays unchanged.
  struct Digest {
    PhraseAutomaton::PieceDigest phrases;
    std::vector<std::pair<std::uint32_t, int>> partCounts;  // (part id, occurrences)
  };
  Digest digest(const std::string& foldedPiece) const;
  // searchFolded(joinFoldedPieces(pieces), limit) from the pieces' digests, in order.
  std::vector<PackSearchResult> searchDigests(const std::vector<std::shared_ptr<const Digest>>& pieces,
                                              int limit = 5) const;

  struct Value {
    std::string raw;
    std::string folded;
    std::size_t foldedUnits;
    std::vector<std::string> words;      // folded words of at least 2 UTF-16 units
    std::vector<std::uint32_t> wordIds;  // the same words, as entries of words_
    int weight;
    int phraseId = -1;  // in phrases_, for values long enough to count as a phrase
  };

 private:
  std::vector<KnowledgePack> packs_;
  std::vector<SearchScenario> scenarios_;
  std::vector<std::vector<Value>> values_;  // per pack, in field order
  // The query's words that are parts, each with its count (words are distinct, so parts are too).
  std::vector<std::pair<std::uint32_t, int>> partsIn(const std::string& folded) const;
  std::vector<PackSearchResult> ranked(const std::string& folded, const std::vector<bool>& phraseFound,
                                       const std::vector<int>& partCounts, int limit) const;

  // Distinct value words of the whole base: the same words recur across packs.
  std::vector<std::string> words_;
  // Every substring of at least two bytes of those words ("parts"). A query word counts
  // for a value when a value word contains it, so only a query word that is a part can
  // ever count: a query is read as its parts' counts, whatever its length.
  struct PartHash {
    using is_transparent = void;  // looked up by the query's string_views
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, PartHash, std::equal_to<>> parts_;
  std::vector<std::vector<std::uint32_t>> partsOfWord_;  // per entry of words_
  // Per gated pack, the automaton ids of its gate words.
  std::vector<std::pair<int, std::vector<int>>> gateIds_;
  // Every phrase-length value, to find them all in one pass over a long query.
  PhraseAutomaton phrases_;
  // Per scenario, per group, the automaton id of each term (-1 for a term too short
  // to count).
  std::vector<std::vector<std::vector<int>>> scenarioTermIds_;
};

// The index over the compiled-in base and scenario table, built on first use.
const PackSearchIndex& packSearchIndex();

// searchPacks(query, limit): the rights screen asks for 8, the dossier guidance 6 or 5.
std::vector<PackSearchResult> searchPacks(const std::string& query, int limit = 5);

// Members in this order, which is the record's format: pack, title, matchedTerms,
// missingDocuments, cautions (the score stays out).
Json toJson(const PackSearchResult& result);

}  // namespace ombrivel
