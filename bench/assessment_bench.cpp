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

namespace {

using namespace ombrivel;

const std::vector<std::string>& phrases() {
  static const std::vector<std::string> p = {
      "La MDPH demande des pièces complémentaires pour étudier le dossier.",
      "Certificat médical : marche limitée à environ 200 mètres, douleur 6/10, fatigue.",
      "Je marche peu, je fatigue vite et j'ai besoin d'aide pour les courses et la toilette.",
      "La CPAM vous informe de la fin de vos indemnités journalières au 12/05/2025.",
      "Décision de rejet de la PCH ; délai de recours de deux mois à compter de la notification.",
      "Justificatif de domicile et avis d'imposition à joindre avant la date limite.",
      "Le médecin conseil a examiné votre situation ; une pension d'invalidité peut être étudiée.",
      "Accusé de réception de votre dossier ; référence 2024-118-77 ; service prestations.",
      "Les douleurs neuropathiques limitent la préhension : difficultés pour tenir un objet.",
      "Projet de vie : sorties rares, habillage avec aide, quotidien organisé autour des soins.",
  };
  return p;
}

std::string textOf(std::mt19937& rng, std::size_t units) {
  std::uniform_int_distribution<std::size_t> pick(0, phrases().size() - 1);
  std::string out;
  while (out.size() < units) out += phrases()[pick(rng)] + " ";
  std::size_t cut = units;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // keep characters whole
  return out.substr(0, cut);
}

Vault vaultOf(std::size_t count, std::size_t units) {
  std::mt19937 rng(42);
  static const char* types[] = {"Courrier administratif", "Certificat médical", "Projet de vie", "Courrier CPAM"};
  static const char* orgs[] = {"MDPH", "Médecin", "Utilisateur", "CPAM", "À vérifier"};
  static const std::vector<std::string> intents[] = {
      {"MDPH_CASE", "MISSING_DOCUMENTS"}, {"MEDICAL_CERTIFICATE"}, {"LIFE_PROJECT"}, {"INVALIDITY_CPAM"}};
  Vault v;
  for (std::size_t i = 0; i < count; ++i) {
    DossierDocument d;
    d.id = std::to_string(i);
    d.name = "Document " + std::to_string(i) + " " + types[i % 4] + ".pdf";
    d.type = types[i % 4];
    d.organization = orgs[i % 5];
    d.addedAt = "2026-01-01T00:00:00.000Z";
    d.urgency = i % 7 == 0 ? Urgency::attention : Urgency::normal;
    d.notes = {"Document utile", "Vérifier la date et la lisibilité"};
    d.suggestedActions = {"Contrôler que les limitations fonctionnelles sont décrites clairement"};
    d.intents = intents[i % 4];
    d.ocrStatus = i % 11 == 0 ? OcrStatus::partial : OcrStatus::success;
    d.readingQuality = ReadingQuality::complete;
    d.ocrText = textOf(rng, units);
    v.documents.push_back(std::move(d));
  }
  return v;
}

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
