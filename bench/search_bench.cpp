// The pack search runs at every keystroke and every render of the rights screen.
// Compared here: one search per chip query against its floor, the work any search
// must do at least once if nothing were precomputed (folding the query and every
// scored pack value). The index folds the constant pack values once, so a search
// should cost well under its floor.
#include <benchmark/benchmark.h>

#include "core/text/fold.h"
#include "knowledge/quick_queries.h"
#include "knowledge/search.h"

namespace {

using namespace ombrivel;

std::vector<std::string> chipQueries() {
  std::vector<std::string> out;
  for (const RightsChip& chip : rightsChips()) out.push_back(chip.query);
  return out;
}

void searchChip(benchmark::State& state) {
  const std::string query = chipQueries()[state.range(0)];
  packSearchIndex();  // built once at first use; not part of a keystroke
  for (auto _ : state) benchmark::DoNotOptimize(searchPacks(query, 8));
  state.SetLabel(query.substr(0, 40));
}

void foldFloor(benchmark::State& state) {
  const std::string query = chipQueries()[state.range(0)];
  std::vector<std::string> values;
  for (const KnowledgePack& p : knowledgePacks())
    for (auto& [raw, weight] : scoredFieldValues(p)) values.push_back(raw);
  for (auto _ : state) {
    benchmark::DoNotOptimize(foldTextDashes(query));
    for (const std::string& v : values) benchmark::DoNotOptimize(foldTextDashes(v));
  }
  state.counters["values"] = static_cast<double>(values.size());
}

// The dossier guidance searches with the text of the vault's documents: a long query
// of about a thousand words, mostly repeated ones.
void searchLongText(benchmark::State& state) {
  std::string text;
  for (const KnowledgePack& p : knowledgePacks())
    for (const std::string& d : p.documentsRequired) text += d + " ";
  packSearchIndex();
  for (auto _ : state) benchmark::DoNotOptimize(searchPacks(text, 6));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void buildIndex(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PackSearchIndex(knowledgePacks(), searchScenarios()));
}

BENCHMARK(searchChip)->DenseRange(0, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK(foldFloor)->DenseRange(0, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK(searchLongText)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
