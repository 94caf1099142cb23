#include "knowledge/search.h"

#include <algorithm>
#include <bitset>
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
  // Scenario terms join the same automaton, so a long query is read once for both.
  scenarioTermIds_.reserve(scenarios_.size());
  for (const SearchScenario& scenario : scenarios_) {
    auto& groups = scenarioTermIds_.emplace_back();
    for (const auto& group : scenario.groups) {
      auto& ids = groups.emplace_back();
      for (const std::string& term : group)
        ids.push_back(utf16Length(term) >= kMinPhraseUnits ? phrases_.add(term) : -1);
    }
  }
  phrases_.build();
}

std::vector<PackSearchResult> PackSearchIndex::search(const std::string& query, int limit) const {
  std::vector<PackSearchResult> results;
  const std::string folded = foldTextDashes(query);
  if (folded.empty() || limit <= 0) return results;
  const std::vector<std::string> queryWords = wordsOfAtLeastTwoUnits(folded);
  // A long query (a whole dossier's text) is read once for all phrases and scenario
  // terms; a typed query is short enough for one find per phrase.
  constexpr std::size_t kScanAllAbove = 4096;
  const std::vector<bool> phraseFound =
      folded.size() > kScanAllAbove ? phrases_.scan(folded) : std::vector<bool>();
  std::vector<ScenarioMatch> active;
  if (phraseFound.empty()) {
    active = matchScenarios(folded, scenarios_);
  } else {
    for (std::size_t s = 0; s < scenarios_.size(); ++s) {
      int matched = 0;
      for (const std::vector<int>& ids : scenarioTermIds_[s])
        if (std::any_of(ids.begin(), ids.end(), [&](int id) { return id >= 0 && phraseFound[std::size_t(id)]; }))
          ++matched;
      if (matched >= scenarios_[s].minGroups) active.push_back({&scenarios_[s], matched});
    }
  }

  // A repeated query word counts as many times as it was typed. contained[d] lists,
  // for distinct value word d, the distinct query words it contains: a short list
  // even when the query is a whole dossier with thousands of words.
  std::vector<std::string> distinct;
  std::vector<int> multiplicity;
  {
    std::unordered_map<std::string, std::size_t> position;
    for (const std::string& q : queryWords) {
      auto [it, added] = position.emplace(q, distinct.size());
      if (added) {
        distinct.push_back(q);
        multiplicity.push_back(0);
      }
      ++multiplicity[it->second];
    }
  }
  std::vector<std::vector<std::uint32_t>> contained(words_.size());
  // A dossier-length query has thousands of distinct words: rather than one find per
  // (value word, query word), each substring of each value word is looked up among the
  // query words (value words are short, so they have few substrings).
  constexpr std::size_t kLookUpAbove = 32;
  if (distinct.size() > kLookUpAbove) {
    std::unordered_map<std::string_view, std::size_t> lookup;
    std::size_t longest = 0;
    for (std::size_t q = 0; q < distinct.size(); ++q) {
      lookup.emplace(distinct[q], q);
      longest = std::max(longest, distinct[q].size());
    }
    for (std::size_t d = 0; d < words_.size(); ++d) {
      const std::string_view w = words_[d];
      // Query words have at least two UTF-16 units, hence at least two bytes.
      for (std::size_t start = 0; start + 2 <= w.size(); ++start)
        for (std::size_t len = 2; len <= longest && start + len <= w.size(); ++len) {
          auto it = lookup.find(w.substr(start, len));
          if (it != lookup.end()) contained[d].push_back(static_cast<std::uint32_t>(it->second));
        }
    }
  } else {
    for (std::size_t d = 0; d < words_.size(); ++d)
      for (std::size_t q = 0; q < distinct.size(); ++q)
        if (words_[d].size() >= distinct[q].size() && words_[d].find(distinct[q]) != std::string::npos)
          contained[d].push_back(static_cast<std::uint32_t>(q));
  }
  const BytePairs pairs(folded);
  auto containsPhrase = [&](const Value& v) {
    if (!phraseFound.empty()) return v.phraseId >= 0 && phraseFound[static_cast<std::size_t>(v.phraseId)];
    return v.folded.size() <= folded.size() && pairs.mayOccur(v.folded) && folded.find(v.folded) != std::string::npos;
  };
  // A query word contained in several words of one value counts once for it: each
  // value marks the words it has counted with its own round number.
  std::vector<std::uint32_t> countedIn(distinct.size(), 0);
  std::uint32_t round = 0;
  auto scoreOf = [&](const Value& v) {
    if (v.foldedUnits < kMinWordUnits) return 0;
    if (v.foldedUnits >= kMinPhraseUnits && containsPhrase(v)) return 3 * v.weight;
    ++round;
    int count = 0;
    for (std::uint32_t id : v.wordIds)
      for (std::uint32_t q : contained[id])
        if (countedIn[q] != round) {
          countedIn[q] = round;
          count += multiplicity[q];
        }
    return count * v.weight;
  };

  // Score every pack first and copy texts only for the packs that are returned.
  struct Candidate {
    std::size_t index;
    int score;
    std::vector<const Value*> values;
    std::vector<std::pair<const SearchScenario*, const ScenarioBoost*>> boosts;
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < packs_.size(); ++i) {
    const KnowledgePack& pack = packs_[i];
    Candidate c{i, 0, {}, {}};
    for (const Value& v : values_[i]) {
      int s = scoreOf(v);
      if (s <= 0) continue;
      c.score += s;
      c.values.push_back(&v);
    }
    for (const ScenarioMatch& m : active) {
      for (const ScenarioBoost& boost : m.scenario->packBoosts) {
        if (boost.pack != pack.pack) continue;
        c.score += boost.score + m.matchedGroupCount;
        c.boosts.emplace_back(m.scenario, &boost);
      }
    }
    if (c.score <= 0 || !passesGate(pack.pack, folded)) continue;
    candidates.push_back(std::move(c));
  }
  std::stable_sort(candidates.begin(), candidates.end(), [this](const Candidate& a, const Candidate& b) {
    return a.score != b.score ? a.score > b.score : packs_[a.index].pack < packs_[b.index].pack;
  });
  if (candidates.size() > static_cast<std::size_t>(limit)) candidates.resize(static_cast<std::size_t>(limit));

  for (const Candidate& c : candidates) {
    const KnowledgePack& pack = packs_[c.index];
    std::vector<std::string> terms;
    terms.reserve(c.values.size() + c.boosts.size());
    for (const Value* v : c.values) terms.push_back(v->raw);
    for (const auto& [scenario, boost] : c.boosts) terms.push_back(scenario->label + " (" + boost->reason + ")");
    PackSearchResult r;
    r.pack = pack.pack;
    r.title = pack.title;
    r.matchedTerms = uniqueNonEmpty(terms);
    r.missingDocuments = pack.documentsRequired;
    r.cautions = pack.guardrails;
    r.score = c.score;
    results.push_back(std::move(r));
  }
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
