#pragma once
// Search scenarios: recognised combinations of words in a query (a CMI granted beside
// an AAH refused, an MDPH appeal with its deadline...) that push chosen packs up with
// fixed boosts. The table is compiled in (data/knowledge/search_scenarios.json).
#include <string>
#include <vector>

#include "core/json.h"

namespace ombrivel {

struct ScenarioBoost {
  int pack = 0;
  int score = 0;
  std::string reason;
};

struct SearchScenario {
  std::string id;
  std::string label;  // shown to the user as a matched term
  int minGroups = 0;
  // Term lists; each term is stored folded (foldTextDashes) when the table is loaded.
  std::vector<std::vector<std::string>> groups;
  std::vector<ScenarioBoost> packBoosts;
};

struct ScenarioMatch {
  const SearchScenario* scenario = nullptr;
  int matchedGroupCount = 0;
};

// The 13 scenarios, in table order. Loaded once.
const std::vector<SearchScenario>& searchScenarios();

// Reads a scenario table document; scenarios without an id are skipped.
std::vector<SearchScenario> scenariosFromDocument(const Json& document);

// The active scenarios for a folded query, in table order. A group counts when one of
// its terms is contained in the query; terms shorter than 3 UTF-16 units never count
// ("ij", "80" and "50" need a longer neighbour such as "fin ij").
std::vector<ScenarioMatch> matchScenarios(const std::string& foldedQuery,
                                          const std::vector<SearchScenario>& scenarios = searchScenarios());

}  // namespace ombrivel
