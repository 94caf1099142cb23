// The dossier diagnostic runs every engine of the dossier once (assessment, readiness,
// letters, rights, decisions, mobile readers, packs) and is drawn twice when the person
// prints then copies it. Measured on 500 documents of 12 000 characters: the printable
// form (record and markup), the copied text, and the record alone, so the report can
// say whether the time is in the engines or in the layout.
#include <benchmark/benchmark.h>

#include <random>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "analysis/letter_reading.h"
#include "core/clock.h"
#include "mobile/mobile_readers.h"
#include "rights/decision_analysis.h"
#include "rights/pre_evaluation.h"
#include "knowledge/search.h"
#include "reports/dossier_diagnostic.h"
#include "reports/dossier_diagnostic_screen.h"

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
