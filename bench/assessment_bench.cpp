// The dossier assessment runs at every render of the shell while a vault is open;
// the dossier screen adds the share readiness and the next actions. Measured on a
// 100-document vault of ordinary letters and on 500 documents of 20 000 characters
// (the most a PDF import keeps), plus a document-count sweep to see the growth.
// Also timed alone: the pieces the three calls share (folds and pack searches), so
// the report can say where the time goes.
#include <benchmark/benchmark.h>

#include <random>

#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "core/text/fold.h"
#include "analysis/action_plan.h"
#include "knowledge/pack_guidance.h"
#include "knowledge/search.h"
#include "synthetic_dossier.h"

namespace {

using namespace ombrivel;
using bench::vaultOf;

const Vault& ordinaryVault() {
  static const Vault v = vaultOf(100, 1500);
  return v;
}
const Vault& largeVault() {
  static const Vault v = vaultOf(500, 20000);
  return v;
}

void renderCalls(benchmark::State& state, const Vault& vault) {
  packSearchIndex();
  for (auto _ : state) {
    DossierScore score = dossierScore(vault);
    benchmark::DoNotOptimize(shareReadiness(vault, score));
    benchmark::DoNotOptimize(nextActions(vault, score));
  }
  std::size_t bytes = 0;
  for (const DossierDocument& d : vault.documents) bytes += d.ocrText->size();
  state.counters["textMB"] = static_cast<double>(bytes) / 1e6;
}

void ordinaryDossier(benchmark::State& state) { renderCalls(state, ordinaryVault()); }
void largeDossier(benchmark::State& state) { renderCalls(state, largeVault()); }

// Same document size, more documents: the time per document should stay flat.
void documentSweep(benchmark::State& state) {
  const Vault vault = vaultOf(static_cast<std::size_t>(state.range(0)), 4000);
  renderCalls(state, vault);
  state.SetComplexityN(state.range(0));
}

// The parts, on the large vault.
void partDossierScore(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(dossierScore(largeVault()));
}
void partShareReadiness(benchmark::State& state) {
  const DossierScore score = dossierScore(largeVault());
  for (auto _ : state) benchmark::DoNotOptimize(shareReadiness(largeVault(), score));
}
void partNextActions(benchmark::State& state) {
  const DossierScore score = dossierScore(largeVault());
  for (auto _ : state) benchmark::DoNotOptimize(nextActions(largeVault(), score));
}
void partPacksForDossier(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(packsForDossier(largeVault().documents));
}
void partSearchOnSearchCorpus(benchmark::State& state) {
  const std::string corpus = searchCorpus(largeVault().documents);
  for (auto _ : state) benchmark::DoNotOptimize(searchPacks(corpus, 6));
  state.counters["queryMB"] = static_cast<double>(corpus.size()) / 1e6;
}
void partSearchOnFullCorpus(benchmark::State& state) {
  const std::string corpus = foldText(fullCorpus(largeVault().documents));
  for (auto _ : state) benchmark::DoNotOptimize(searchPacks(corpus, 6));
  state.counters["queryMB"] = static_cast<double>(corpus.size()) / 1e6;
}
void partFoldFullCorpus(benchmark::State& state) {
  const std::string corpus = fullCorpus(largeVault().documents);
  for (auto _ : state) benchmark::DoNotOptimize(foldText(corpus));
  state.counters["corpusMB"] = static_cast<double>(corpus.size()) / 1e6;
}

BENCHMARK(ordinaryDossier)->Unit(benchmark::kMillisecond);
BENCHMARK(largeDossier)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(documentSweep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(partDossierScore)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(partShareReadiness)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(partNextActions)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(partPacksForDossier)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(partSearchOnSearchCorpus)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(partSearchOnFullCorpus)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(partFoldFullCorpus)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
