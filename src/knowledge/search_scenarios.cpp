/*
 * Loads word-group rules from an embedded JSON table and finds the ones a query satisfies. The
 * table is parsed on first use and kept for the life of the process; matching then counts groups
 * and returns pointers into the table instead of copies. Terms are folded at load, while the query
 * must arrive already folded, or the two would not compare.
 */
#include "knowledge/search_scenarios.h"

#include "core/embedded.h"
#include "core/text/fold.h"
#include "knowledge/search.h"

namespace ombrivel {

std::vector<SearchScenario> scenariosFromDocument(const Json& document) {
  std::vector<SearchScenario> out;
  for (const Json& s : jsonList(document, "scenarios")) {
    if (!s.is_object()) continue;
    SearchScenario scenario;
    scenario.id = jsonText(s, "id");
    if (scenario.id.empty()) continue;
    scenario.label = jsonText(s, "label");
    // Without "min_groups" one group is enough; a zero would make the scenario active whatever the
    // query, since matched starts at 0.
    scenario.minGroups = static_cast<int>(jsonNumber(s, "min_groups", 1));
    for (const Json& g : jsonList(s, "groups")) {
      if (!g.is_array()) continue;
      std::vector<std::string> terms;
      for (const Json& t : g)
        if (t.is_string()) terms.push_back(foldTextDashes(t.get<std::string>()));
      scenario.groups.push_back(std::move(terms));
    }
    for (const Json& b : jsonList(s, "pack_boosts")) {
      if (!b.is_object()) continue;
      scenario.packBoosts.push_back({static_cast<int>(jsonNumber(b, "pack")),
                                     static_cast<int>(jsonNumber(b, "score")), jsonText(b, "reason")});
    }
    out.push_back(std::move(scenario));
  }
  return out;
}

const std::vector<SearchScenario>& searchScenarios() {
  static const std::vector<SearchScenario> scenarios = [] {
    auto text = readEmbeddedData("/knowledge/search_scenarios.json");
    if (!text) return std::vector<SearchScenario>{};
    // A malformed table gives a discarded Json value here, not an exception.
    return scenariosFromDocument(Json::parse(*text, nullptr, false));
  }();
  return scenarios;
}

std::vector<ScenarioMatch> matchScenarios(const std::string& foldedQuery,
                                          const std::vector<SearchScenario>& scenarios) {
  std::vector<ScenarioMatch> active;
  for (const SearchScenario& scenario : scenarios) {
    int matched = 0;
    for (const auto& group : scenario.groups) {
      for (const std::string& term : group) {
        if (isContainedPhrase(term, foldedQuery)) {
          ++matched;
          break;
        }
      }
    }
    // The match points into the vector passed in, which must outlive the result.
    if (matched >= scenario.minGroups) active.push_back({&scenario, matched});
  }
  return active;
}

}  // namespace ombrivel
