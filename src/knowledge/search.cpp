#include "knowledge/search.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "core/text/fold.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

constexpr std::size_t kMinWordUnits = 2;
constexpr std::size_t kMinPhraseUnits = 3;

std::vector<std::string> splitBlanks(const std::string& folded) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= folded.size()) {
    std::size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    words.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::vector<std::string> wordsOfAtLeastTwoUnits(const std::string& folded) {
  std::vector<std::string> out;
  for (std::string& w : splitBlanks(folded))
    if (utf16Length(w) >= kMinWordUnits) out.push_back(std::move(w));
  return out;
}

PackSearchIndex::Value prepare(const std::string& raw, int weight) {
  PackSearchIndex::Value v;
  v.raw = raw;
  v.folded = foldTextDashes(raw);
  v.foldedUnits = utf16Length(v.folded);
  v.words = wordsOfAtLeastTwoUnits(v.folded);
  v.weight = weight;
  return v;
}

int scorePrepared(const std::string& foldedQuery, const std::vector<std::string>& queryWords,
                  const PackSearchIndex::Value& v) {
  if (v.foldedUnits < kMinWordUnits) return 0;
  if (v.foldedUnits >= kMinPhraseUnits && foldedQuery.find(v.folded) != std::string::npos) return 3 * v.weight;
  int count = 0;
  for (const std::string& q : queryWords) {
    for (const std::string& w : v.words) {
      if (w.find(q) != std::string::npos) {
        ++count;
        break;
      }
    }
  }
  return count * v.weight;
}

// Pairs of adjacent bytes of the folded query. A value whose byte pairs are not all
// among them cannot occur in the query; most values fail on their first pair, which
// spares a substring search per value.
class BytePairs {
 public:
  explicit BytePairs(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) present_.set(key(text, i));
  }
  bool mayOccur(const std::string& value) const {
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
      if (!present_.test(key(value, i))) return false;
    return true;
  }

 private:
  static std::size_t key(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]);
  }
  std::bitset<65536> present_;
};

std::vector<PackSearchIndex::Value> scoredValues(const KnowledgePack& p) {
  std::vector<PackSearchIndex::Value> out;
  for (const auto& [raw, weight] : scoredFieldValues(p)) out.push_back(prepare(raw, weight));
  return out;
}

struct Gate {
  int pack;
  std::vector<std::string> words;  // folded at first use
};

// A pack with a gate is listed only when the folded query contains one of its words
// (a plain substring: «capacite» opens the seniors gate through «apa»).
const std::vector<Gate>& gates() {
  static const std::vector<Gate> table = [] {
    std::vector<Gate> g = {
        {15,
         {"APA", "GIR", "senior", "seniors", "personne âgée", "personnes âgées", "plus de 60", "60 ans", "EHPAD",
          "aide ménagère", "conseil départemental", "perte d'autonomie", "perte autonomie"}},
        {34,
         {"retraite", "inaptitude", "licenciement", "médecine du travail", "medecine du travail",
          "médecin du travail", "medecin du travail", "CARSAT", "pension", "fin de carrière", "poste de travail",
          "reclassement"}},
    };
    for (Gate& gate : g)
      for (std::string& w : gate.words) w = foldTextDashes(w);
    return g;
  }();
  return table;
}

bool passesGate(int pack, const std::string& foldedQuery) {
  for (const Gate& gate : gates()) {
    if (gate.pack != pack) continue;
    for (const std::string& w : gate.words)
      if (foldedQuery.find(w) != std::string::npos) return true;
    return false;
  }
  return true;
}

// The active scenarios, read from a long query's scan: a group counts when one of its
// terms is among the phrases found.
std::vector<ScenarioMatch> scenariosAmongFound(const std::vector<bool>& phraseFound,
                                               const std::vector<SearchScenario>& scenarios,
                                               const std::vector<std::vector<std::vector<int>>>& termIds) {
  std::vector<ScenarioMatch> active;
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    int matched = 0;
    for (const std::vector<int>& ids : termIds[s])
      if (std::any_of(ids.begin(), ids.end(), [&](int id) { return id >= 0 && phraseFound[std::size_t(id)]; }))
        ++matched;
    if (matched >= scenarios[s].minGroups) active.push_back({&scenarios[s], matched});
  }
  return active;
}

// Scores the index's values against one query, as scorePrepared does, from the
// search's precomputed tables.
class ValueScorer {
 public:
  // partCounts[p]: how often the query holds part p as a word; partsOfWord[d]: the
  // parts of distinct value word d.
  ValueScorer(const std::string& folded, const std::vector<bool>& phraseFound, const std::vector<int>& partCounts,
              const std::vector<std::vector<std::uint32_t>>& partsOfWord)
      : folded_(folded),
        phraseFound_(phraseFound),
        partCounts_(partCounts),
        partsOfWord_(partsOfWord),
        pairs_(phraseFound.empty() ? folded : std::string()),  // only a short query is searched as text
        countedIn_(partCounts.size(), 0) {}

  int score(const PackSearchIndex::Value& v) {
    if (v.foldedUnits < kMinWordUnits) return 0;
    if (v.foldedUnits >= kMinPhraseUnits && containsPhrase(v)) return 3 * v.weight;
    ++round_;
    int count = 0;
    for (std::uint32_t id : v.wordIds)
      for (std::uint32_t p : partsOfWord_[id])
        if (partCounts_[p] != 0 && countedIn_[p] != round_) {
          countedIn_[p] = round_;
          count += partCounts_[p];
        }
    return count * v.weight;
  }

 private:
  bool containsPhrase(const PackSearchIndex::Value& v) const {
    if (!phraseFound_.empty()) return v.phraseId >= 0 && phraseFound_[static_cast<std::size_t>(v.phraseId)];
    return v.folded.size() <= folded_.size() && pairs_.mayOccur(v.folded) &&
           folded_.find(v.folded) != std::string::npos;
  }

  const std::string& folded_;
  const std::vector<bool>& phraseFound_;  // empty when the query was short enough not to scan
  const std::vector<int>& partCounts_;
  const std::vector<std::vector<std::uint32_t>>& partsOfWord_;
  const BytePairs pairs_;
  // A query word contained in several words of one value counts once for it: each
  // value marks the parts it has counted with its own round number.
  std::vector<std::uint32_t> countedIn_;
  std::uint32_t round_ = 0;
};

// A pack that scored, with what it scored on; texts are copied only for the packs
// that are returned.
struct Candidate {
  std::size_t index;
  int score;
  std::vector<const PackSearchIndex::Value*> values;
  std::vector<std::pair<const SearchScenario*, const ScenarioBoost*>> boosts;
};

void addScenarioBoosts(int pack, const std::vector<ScenarioMatch>& active, Candidate& c) {
  for (const ScenarioMatch& m : active) {
    for (const ScenarioBoost& boost : m.scenario->packBoosts) {
      if (boost.pack != pack) continue;
      c.score += boost.score + m.matchedGroupCount;
      c.boosts.emplace_back(m.scenario, &boost);
    }
  }
}

// Every pack with a positive score that its gate lets through, in pack order.
std::vector<Candidate> scoredCandidates(const std::vector<KnowledgePack>& packs,
                                        const std::vector<std::vector<PackSearchIndex::Value>>& values,
                                        const std::vector<ScenarioMatch>& active,
                                        const std::function<bool(int)>& passesGate, ValueScorer& scorer) {
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const KnowledgePack& pack = packs[i];
    Candidate c{i, 0, {}, {}};
    for (const PackSearchIndex::Value& v : values[i]) {
      int s = scorer.score(v);
      if (s <= 0) continue;
      c.score += s;
      c.values.push_back(&v);
    }
    addScenarioBoosts(pack.pack, active, c);
    if (c.score <= 0 || !passesGate(pack.pack)) continue;
    candidates.push_back(std::move(c));
  }
  return candidates;
}

void keepBest(std::vector<Candidate>& candidates, const std::vector<KnowledgePack>& packs, int limit) {
  std::stable_sort(candidates.begin(), candidates.end(), [&packs](const Candidate& a, const Candidate& b) {
    return a.score != b.score ? a.score > b.score : packs[a.index].pack < packs[b.index].pack;
  });
  if (candidates.size() > static_cast<std::size_t>(limit)) candidates.resize(static_cast<std::size_t>(limit));
}

PackSearchResult resultOf(const Candidate& c, const KnowledgePack& pack) {
  std::vector<std::string> terms;
  terms.reserve(c.values.size() + c.boosts.size());
  for (const PackSearchIndex::Value* v : c.values) terms.push_back(v->raw);
  for (const auto& [scenario, boost] : c.boosts) terms.push_back(scenario->label + " (" + boost->reason + ")");
  PackSearchResult r;
  r.pack = pack.pack;
  r.title = pack.title;
  r.matchedTerms = uniqueNonEmpty(terms);
  r.missingDocuments = pack.documentsRequired;
  r.cautions = pack.guardrails;
  r.score = c.score;
  return r;
}

}  // namespace

std::vector<std::pair<std::string, int>> scoredFieldValues(const KnowledgePack& p) {
  std::vector<std::pair<std::string, int>> out;
  out.emplace_back(p.title, 5);
  out.emplace_back(p.typeDossier, 4);
  out.emplace_back(p.category, 3);
  out.emplace_back(p.purpose, 2);
  for (const auto& s : p.organismes) out.emplace_back(s, 4);
  for (const auto& s : p.tags) out.emplace_back(s, 4);
  for (const auto& s : p.aiTags) out.emplace_back(s, 3);
  for (const auto& s : p.criteria) out.emplace_back(s, 2);
  for (const auto& s : p.commonErrors) out.emplace_back(s, 2);
  for (const auto& s : p.prerequisites) out.emplace_back(s, 2);
  for (const auto& s : p.scoringDimensions) out.emplace_back(s, 3);
  for (const auto& r : p.relationMap) {
    out.emplace_back(r.relation, 2);
    out.emplace_back(r.reason, 2);
  }
  return out;
}

bool isContainedPhrase(const std::string& foldedValue, const std::string& foldedQuery) {
  return utf16Length(foldedValue) >= kMinPhraseUnits && foldedQuery.find(foldedValue) != std::string::npos;
}

int scoreFieldValue(const std::string& foldedQuery, const std::string& value, int weight) {
  return scorePrepared(foldedQuery, wordsOfAtLeastTwoUnits(foldedQuery), prepare(value, weight));
}

PackSearchIndex::PackSearchIndex(std::vector<KnowledgePack> packs, std::vector<SearchScenario> scenarios)
    : packs_(std::move(packs)), scenarios_(std::move(scenarios)) {
  values_.reserve(packs_.size());
  std::unordered_map<std::string, std::uint32_t> ids;
  for (const KnowledgePack& p : packs_) {
    values_.push_back(scoredValues(p));
    for (Value& v : values_.back()) {
      for (const std::string& w : v.words) {
        auto [it, added] = ids.emplace(w, static_cast<std::uint32_t>(words_.size()));
        if (added) words_.push_back(w);
        v.wordIds.push_back(it->second);
      }
      if (v.foldedUnits >= kMinPhraseUnits) v.phraseId = phrases_.add(v.folded);
    }
  }
  for (std::size_t d = 0; d < words_.size(); ++d) {
    auto& ids = partsOfWord_.emplace_back();
    const std::string& w = words_[d];
    for (std::size_t start = 0; start + 2 <= w.size(); ++start)
      for (std::size_t len = 2; start + len <= w.size(); ++len) {
        const auto [it, added] = parts_.emplace(w.substr(start, len), static_cast<std::uint32_t>(parts_.size()));
        if (std::find(ids.begin(), ids.end(), it->second) == ids.end()) ids.push_back(it->second);
      }
  }
  // Scenario terms and gate words join the same automaton, so a long query is read once
  // for all of them.
  scenarioTermIds_.reserve(scenarios_.size());
  for (const SearchScenario& scenario : scenarios_) {
    auto& groups = scenarioTermIds_.emplace_back();
    for (const auto& group : scenario.groups) {
      auto& ids = groups.emplace_back();
      for (const std::string& term : group)
        ids.push_back(utf16Length(term) >= kMinPhraseUnits ? phrases_.add(term) : -1);
    }
  }
  for (const Gate& gate : gates()) {
    auto& [pack, ids] = gateIds_.emplace_back(gate.pack, std::vector<int>());
    for (const std::string& w : gate.words)
      if (!w.empty()) ids.push_back(phrases_.add(w));
  }
  phrases_.build();
}

std::vector<PackSearchResult> PackSearchIndex::search(const std::string& query, int limit) const {
  return searchFolded(foldTextDashes(query), limit);
}

std::vector<PackSearchResult> PackSearchIndex::searchFolded(const std::string& folded, int limit) const {
  if (folded.empty() || limit <= 0) return {};
  // A long query (a whole dossier's text) is read once for all phrases and scenario
  // terms; a typed query is short enough for one find per phrase.
  constexpr std::size_t kScanAllAbove = 4096;
  const std::vector<bool> phraseFound =
      folded.size() > kScanAllAbove ? phrases_.scan(folded) : std::vector<bool>();
  std::vector<int> partCounts(parts_.size(), 0);
  for (const auto& [part, count] : partsIn(folded)) partCounts[part] = count;
  return ranked(folded, phraseFound, partCounts, limit);
}

std::vector<std::pair<std::uint32_t, int>> PackSearchIndex::partsIn(const std::string& folded) const {
  // Each word of the query is looked up as it comes: a letter holds a few thousand words,
  // and only those that are parts are counted, in a table kept per thread.
  thread_local std::vector<int> counts;
  if (counts.size() < parts_.size()) counts.assign(parts_.size(), 0);
  std::vector<std::pair<std::uint32_t, int>> out;
  const std::string_view text = folded;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view w = text.substr(start, end - start);
    start = end + 1;
    // Five bytes or more hold at least two units; shorter words are measured.
    if (w.size() < 5 && utf16Length(std::string(w)) < kMinWordUnits) continue;  // short: no allocation
    if (auto it = parts_.find(w); it != parts_.end())
      if (counts[it->second]++ == 0) out.emplace_back(it->second, 0);
  }
  for (auto& [part, count] : out) {
    count = counts[part];
    counts[part] = 0;  // the table is left empty for the next query
  }
  return out;
}

PackSearchIndex::Digest PackSearchIndex::digest(const std::string& foldedPiece) const {
  return {phrases_.digest(foldedPiece), partsIn(foldedPiece)};
}

std::vector<PackSearchResult> PackSearchIndex::searchDigests(const std::vector<std::shared_ptr<const Digest>>& pieces,
                                                             int limit) const {
  // The joined text is empty when every piece is (an empty piece has empty edges).
  const bool anyText = std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return !p->phrases.edges.empty(); });
  if (!anyText || limit <= 0) return {};
  std::vector<const PhraseAutomaton::PieceDigest*> phrasePieces;
  std::vector<int> partCounts(parts_.size(), 0);
  for (const auto& p : pieces) {
    phrasePieces.push_back(&p->phrases);
    // Pieces are joined by blanks: a word never runs from one piece into the next.
    for (const auto& [part, count] : p->partCounts) partCounts[part] += count;
  }
  return ranked(std::string(), phrases_.scanPieces(phrasePieces), partCounts, limit);
}

// `phraseFound` is empty for a query short enough to be searched as text (`folded`).
std::vector<PackSearchResult> PackSearchIndex::ranked(const std::string& folded, const std::vector<bool>& phraseFound,
                                                      const std::vector<int>& partCounts, int limit) const {
  const std::vector<ScenarioMatch> active = phraseFound.empty()
                                                ? matchScenarios(folded, scenarios_)
                                                : scenariosAmongFound(phraseFound, scenarios_, scenarioTermIds_);
  const auto gateOpen = [&](int pack) {
    if (phraseFound.empty()) return passesGate(pack, folded);
    for (const auto& [gated, ids] : gateIds_)
      if (gated == pack)
        return std::any_of(ids.begin(), ids.end(), [&](int id) { return phraseFound[std::size_t(id)]; });
    return true;
  };
  ValueScorer scorer(folded, phraseFound, partCounts, partsOfWord_);
  std::vector<Candidate> candidates = scoredCandidates(packs_, values_, active, gateOpen, scorer);
  keepBest(candidates, packs_, limit);
  std::vector<PackSearchResult> results;
  for (const Candidate& c : candidates) results.push_back(resultOf(c, packs_[c.index]));
  return results;
}

const PackSearchIndex& packSearchIndex() {
  static const PackSearchIndex index(knowledgePacks(), searchScenarios());
  return index;
}

std::vector<PackSearchResult> searchPacks(const std::string& query, int limit) {
  return packSearchIndex().search(query, limit);
}

Json toJson(const PackSearchResult& r) {
  Json j = Json::object();
  j["pack"] = r.pack;
  j["title"] = r.title;
  j["matchedTerms"] = r.matchedTerms;
  j["missingDocuments"] = r.missingDocuments;
  j["cautions"] = r.cautions;
  return j;
}

}  // namespace ombrivel
