// The dossier diagnostic runs every engine of the dossier once (assessment, readiness,
// letters, rights, decisions, mobile readers, packs) and is drawn twice when the person
// prints then copies it. Measured on 500 documents of 12 000 characters: the printable
// form (record and markup), the copied text, and the record alone (cold, and with the
// letters' explanations kept from the dossier screen), so the report can say whether
// the time is in the engines or in the layout.
#include <benchmark/benchmark.h>

#include <random>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "analysis/explanation_memo.h"
#include "analysis/letter_reading.h"
#include "core/clock.h"
#include "mobile/mobile_readers.h"
#include "rights/decision_analysis.h"
#include "rights/pre_evaluation.h"
#include "knowledge/search.h"
#include "reports/dossier_diagnostic.h"
#include "ui/reports/dossier_diagnostic_screen.h"
#include "synthetic_dossier.h"

namespace {

using namespace ombrivel;
using bench::vaultOf;

const Vault& largeVault() {
  static const Vault v = vaultOf(500, 12000);
  return v;
}

void counters(benchmark::State& state, std::size_t outputBytes) {
  state.counters["outputKB"] = static_cast<double>(outputBytes) / 1e3;
}

// What the person waits for: the printable form on screen, then its copied text.
void printableAndText(benchmark::State& state) {
  packSearchIndex();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string markup = drawDossierDiagnostic(buildDossierDiagnostic(largeVault(), std::nullopt, now())).str();
    std::string text = dossierDiagnosticText(buildDossierDiagnostic(largeVault(), std::nullopt, now()));
    bytes = markup.size() + text.size();
    benchmark::DoNotOptimize(markup);
    benchmark::DoNotOptimize(text);
  }
  counters(state, bytes);
}

// The first report after opening the dossier, before the dossier screen (or its reading
// ahead) explained any letter: every explanation is computed.
void recordCold(benchmark::State& state) {
  packSearchIndex();
  for (auto _ : state) {
    state.PauseTiming();
    ExplanationMemo().clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(buildDossierDiagnostic(largeVault(), std::nullopt, now()));
  }
}

// Later reports, or the first one once the reading ahead explained the letters.
void recordOnly(benchmark::State& state) {
  packSearchIndex();
  for (auto _ : state) benchmark::DoNotOptimize(buildDossierDiagnostic(largeVault(), std::nullopt, now()));
}

void markupOnly(benchmark::State& state) {
  const DossierDiagnostic d = buildDossierDiagnostic(largeVault(), std::nullopt, now());
  for (auto _ : state) benchmark::DoNotOptimize(drawDossierDiagnostic(d).str());
}

void textOnly(benchmark::State& state) {
  const DossierDiagnostic d = buildDossierDiagnostic(largeVault(), std::nullopt, now());
  for (auto _ : state) benchmark::DoNotOptimize(dossierDiagnosticText(d));
}

// The engines the record runs, alone, on the same vault: where the time goes.
void partDossierScore(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(dossierScore(largeVault()));
}
void partShareReadiness(benchmark::State& state) {
  const DossierScore score = dossierScore(largeVault());
  for (auto _ : state) benchmark::DoNotOptimize(shareReadiness(largeVault(), score));
}
void partLetters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(explainDocuments(largeVault().documents, 8));
}
void partDecisions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(analyzeDecisions(largeVault().documents));
}
void partRightsPreEvaluation(benchmark::State& state) {
  const DossierScore score = dossierScore(largeVault());
  for (auto _ : state) benchmark::DoNotOptimize(preEvaluateRights(largeVault(), score.missing));
}
void partPackCardsAndMap(benchmark::State& state) {
  const DossierScore score = dossierScore(largeVault());
  for (auto _ : state) {
    benchmark::DoNotOptimize(packActionCards(largeVault(), score));
    benchmark::DoNotOptimize(dossierMap(largeVault(), score));
  }
}
void partVersions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(versionGroups(largeVault()));
}
void partMobileReaders(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dailyRealityLines(largeVault().documents));
    benchmark::DoNotOptimize(dictationDossierFields(largeVault().documents));
    benchmark::DoNotOptimize(dictationSignals(largeVault().documents));
  }
}

BENCHMARK(printableAndText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(recordCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(recordOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(markupOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(textOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(partDossierScore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partShareReadiness)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partLetters)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partDecisions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partRightsPreEvaluation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partPackCardsAndMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partVersions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(partMobileReaders)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
