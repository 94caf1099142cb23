// The certificate assistant reads the whole dossier once per vault change; the live
// coherence check reads it again for the sentence being typed. Both are measured on 500
// documents of 12 000 characters whose phrases hit the keyword tables, beside the floor
// every keyword reader of that dossier pays: folding each document's texts once.
// The keystroke case is the cost of one evaluation at 100 documents once the
// documents' side has been read: what the practitioner waits for at each key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>

#include "core/text/fold.h"
#include "core/unicode.h"
#include "practitioner/certificate_analysis.h"
#include "practitioner/coherence.h"

namespace {

using namespace ombrivel;

// Certificate and life-project prose: walking distances, pain scores, aids, driving,
// daily life, and some phrases that say the opposite, so that every coherence finding
// and most keyword patterns fire somewhere.
const std::vector<std::string>& phrases() {
  static const std::vector<std::string> p = {
      "Certificat médical : marche limitée à environ 200 mètres avec une canne, douleur 6/10 en fin de journée.",
      "Conduite impossible depuis l'aggravation ; la voiture est conduite par un aidant familial.",
      "Aide humaine nécessaire pour la toilette et l'habillage, courses accompagnée, ménage impossible.",
      "Douleurs neuropathiques des pieds, brûlures et fourmillements ; fatigabilité importante après effort.",
      "Station debout limitée à dix minutes, besoin de s'asseoir, deux chutes cette année, équilibre précaire.",
      "Préhension difficile de la main droite, écriture lente, port de charges impossible au-delà de 2 kg.",
      "Bons jours et mauvais jours : la récupération demande une demi-journée de repos.",
      "Bilan EMG du 12/03/2024 : neuropathie axonale sensitivo-motrice sévère, évolution lente depuis 2021.",
      "Traitement antalgique et kinésithérapie deux fois par semaine ; centre antidouleur consulté.",
      "Déplacements en taxi ou VSL, transport en commun impossible, sort très peu de chez elle.",
      "Patiente autonome pour les repas, sans aide pour se lever ; conduite possible sur de courts trajets.",
      "Marche 500 m à pied sur terrain plat, fauteuil roulant pour les longues distances.",
  };
  return p;
}

std::string textOf(std::mt19937& rng, std::size_t units) {
  std::uniform_int_distribution<std::size_t> pick(0, phrases().size() - 1);
  std::string out;
  std::size_t length = 0;
  while (length < units) {
    const std::string& phrase = phrases()[pick(rng)];
    out += phrase + " ";
    length += utf16Length(phrase) + 1;
  }
  return utf16Prefix(out, units);
}

// One document in four is a medical certificate; the others are the letters and forms
// a dossier gathers, which the analysis still reads as a whole.
Vault vaultOf(std::size_t count, std::size_t units) {
  std::mt19937 rng(42);
  static const char* types[] = {"Certificat médical", "Courrier administratif", "Projet de vie", "Compte rendu"};
  static const char* orgs[] = {"Médecin", "MDPH", "Utilisateur", "Hôpital", "À vérifier"};
  static const std::vector<std::string> intents[] = {
      {"MEDICAL_CERTIFICATE"}, {"MDPH_CASE", "MISSING_DOCUMENTS"}, {"LIFE_PROJECT"}, {"FOLLOW_UP"}};
  Vault v;
  for (std::size_t i = 0; i < count; ++i) {
    DossierDocument d;
    d.id = std::to_string(i);
    d.name = "Document " + std::to_string(i) + " " + types[i % 4] + ".pdf";
    d.type = types[i % 4];
    d.organization = orgs[i % 5];
    d.addedAt = "2026-01-01T00:00:00.000Z";
    d.detectedDate = "2025-11-0" + std::to_string(1 + i % 9);
    d.notes = {"Document utile", "Vérifier la date et la lisibilité"};
    d.suggestedActions = {"Contrôler que les limitations fonctionnelles sont décrites clairement"};
    d.intents = intents[i % 4];
    d.ocrStatus = OcrStatus::success;
    d.readingQuality = ReadingQuality::complete;
    d.ocrText = textOf(rng, units);
    v.documents.push_back(std::move(d));
  }
  return v;
}

constexpr std::size_t kUnits = 12000;

const Vault& largeVault() {
  static const Vault v = vaultOf(500, kUnits);
  return v;
}

const Vault& keystrokeVault() {
  static const Vault v = vaultOf(100, kUnits);
  return v;
}

const char* kPlaceholder = "la personne marche 500 m sans aide, sans douleur particulière.";
const char* kDrivingNoPain = "je conduis tous les jours et je n'ai aucune douleur.";

void setTextBytes(benchmark::State& state, const Vault& vault) {
  std::size_t bytes = 0;
  for (const DossierDocument& d : vault.documents) bytes += d.ocrText->size();
  state.counters["textMB"] = static_cast<double>(bytes) / 1e6;
}

// Every text of every document folded once: what any reader of the folded dossier pays.
std::size_t foldEveryText(const Vault& vault) {
  std::size_t bytes = 0;
  for (const DossierDocument& d : vault.documents) {
    for (const std::string* t : {&d.name, &d.type, &d.organization, &*d.ocrText}) bytes += foldText(*t).size();
    for (const auto* list : {&d.intents, &d.notes, &d.suggestedActions})
      for (const std::string& t : *list) bytes += foldText(t).size();
  }
  return bytes;
}

void BM_FoldFloor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(foldEveryText(largeVault()));
  setTextBytes(state, largeVault());
}

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ratio to the floor with both timed in turn in each iteration, on this thread's
// processor time: builds sharing the machine come and go, and a ratio of two benchmarks
// run seconds apart would measure them as well. xFloor is the median of the iterations'
// ratios; the times are the fastest of each.
template <typename Engine>
void timeAgainstFloor(benchmark::State& state, Engine engine) {
  std::vector<double> floors, engines, ratios;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    benchmark::DoNotOptimize(foldEveryText(largeVault()));
    const double t1 = threadSeconds();
    engine();
    const double t2 = threadSeconds();
    floors.push_back(t1 - t0);
    engines.push_back(t2 - t1);
    ratios.push_back((t2 - t1) / (t1 - t0));
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["floorMs"] = *std::min_element(floors.begin(), floors.end()) * 1e3;
  state.counters["engineMs"] = *std::min_element(engines.begin(), engines.end()) * 1e3;
  state.counters["xFloor"] = ratios[ratios.size() / 2];
}

void BM_AnalyseOverFloor(benchmark::State& state) {
  TimePoint now;
  parseIsoTime("2026-06-12T08:30:00.000Z", now);
  analyseCertificate(largeVault(), now);
  timeAgainstFloor(state, [&] { benchmark::DoNotOptimize(analyseCertificate(largeVault(), now)); });
}

void BM_CoherenceOverFloor(benchmark::State& state, const char* sentence) {
  timeAgainstFloor(state, [&] { benchmark::DoNotOptimize(evaluateCoherence(sentence, largeVault())); });
}

void BM_AnalyseCertificate(benchmark::State& state) {
  TimePoint now;
  parseIsoTime("2026-06-12T08:30:00.000Z", now);
  analyseCertificate(largeVault(), now);  // the keyword tables are built on first use
  for (auto _ : state) benchmark::DoNotOptimize(analyseCertificate(largeVault(), now));
  setTextBytes(state, largeVault());
}

void BM_EvaluateCoherence(benchmark::State& state, const char* sentence) {
  for (auto _ : state) benchmark::DoNotOptimize(evaluateCoherence(sentence, largeVault()));
  setTextBytes(state, largeVault());
}

// The documents' side read once, as the panel keeps it while the vault is unchanged.
void BM_CoherenceKeystroke100(benchmark::State& state, const char* sentence) {
  const Vault& vault = keystrokeVault();
  const std::shared_ptr<const CoherenceSources> sources = readCoherenceSources(vault);
  for (auto _ : state) benchmark::DoNotOptimize(evaluateCoherence(sentence, *sources));
  // Time per document read: the figure that says whether typing stays fluid as the
  // dossier grows.
  state.counters["perDocument"] = benchmark::Counter(static_cast<double>(vault.documents.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The machine is shared with builds: with --benchmark_repetitions, the fastest run is
// the one least disturbed, and the ratios to the floor are read on it.
double fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(BM_FoldFloor)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_AnalyseCertificate)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_EvaluateCoherence, placeholder, kPlaceholder)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_EvaluateCoherence, drivingNoPain, kDrivingNoPain)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_AnalyseOverFloor)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK_CAPTURE(BM_CoherenceOverFloor, placeholder, kPlaceholder)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK_CAPTURE(BM_CoherenceOverFloor, drivingNoPain, kDrivingNoPain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(41);
BENCHMARK_CAPTURE(BM_CoherenceKeystroke100, placeholder, kPlaceholder)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_CoherenceKeystroke100, drivingNoPain, kDrivingNoPain)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
