// Importing a phone packet of 5 MiB holding 40 documents (about 130 KB of recognised
// text each), set beside the floor measured in the same run: parsing the same text
// with nlohmann alone. The import is everything up to the documents being in the
// vault (read, split, check, digest, composed text, classification, history); the
// vault save that follows is measured apart, on the vault the import produced.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/classifier.h"
#include "core/heap_tuning.h"
#include "core/json.h"
#include "core/records.h"
#include "mobile/packet_import.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {

const char* kNow = "2026-06-12T10:00:00.000Z";

std::string packetText() {
  const std::string phrase =
      "Caisse primaire d'assurance maladie. Vos indemnites journalieres sont versees jusqu'au 30 juin. "
      "Le medecin conseil a examine votre dossier ; un certificat medical recent est demande. ";
  std::string text;
  while (text.size() < 131000) text += phrase;
  Json documents = Json::array();
  for (int i = 0; i < 40; ++i)
    documents.push_back(Json{{"name", "Courrier " + std::to_string(i) + ".txt"},
                             {"mimeType", "text/plain"},
                             {"ocr_text", text}});
  Json packet = {{"schema", "ombrivel.mobile-transfer.v1"},
                 {"appVersion", "0.1.120"},
                 {"transfer_type", "mobile_bundle"},
                 {"createdAt", kNow},
                 {"documents", documents}};
  return packet.dump();
}

const std::string& sample() {
  static const std::string text = packetText();
  return text;
}

void BM_ParseFloor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(sample()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample().size()));
}
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond);

void BM_ImportPacket(benchmark::State& state) {
  for (auto _ : state) {
    MobileImportPlan plan = planMobileImport(sample(), kNow);
    Vault vault;
    auto added = importMobilePacketsInto(vault, plan.packets, plan.warnings, kNow, classifyDocument);
    if (added.size() != 40) state.SkipWithError("the packet did not give 40 documents");
    benchmark::DoNotOptimize(vault);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample().size()));
}
BENCHMARK(BM_ImportPacket)->Unit(benchmark::kMillisecond);

// Many small documents: 5 000 captures of about 70 bytes each, a 350 KB packet. What
// grows with the number of documents must grow linearly.
std::string manySmallDocuments(int count) {
  Json documents = Json::array();
  for (int i = 0; i < count; ++i)
    documents.push_back(Json{{"name", "c" + std::to_string(i) + ".txt"}, {"ocr_text", "Courrier CAF numero " + std::to_string(i)}});
  Json packet = {{"schema", "ombrivel.mobile-transfer.v1"}, {"appVersion", "0.1.120"}, {"documents", documents}};
  return packet.dump();
}

void BM_ImportManySmallDocuments(benchmark::State& state) {
  const std::string text = manySmallDocuments(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MobileImportPlan plan = planMobileImport(text, kNow);
    Vault vault;
    auto added = importMobilePacketsInto(vault, plan.packets, plan.warnings, kNow, classifyDocument);
    if (added.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("documents missing");
    benchmark::DoNotOptimize(vault);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportManySmallDocuments)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// A packet at the 25 MiB file limit: 5 000 letters of about 5 KB.
void BM_ImportAtTheSizeLimit(benchmark::State& state) {
  std::string letter;
  while (letter.size() < 5200) letter += "Caisse primaire : vos indemnites journalieres sont versees jusqu'au 30 juin. ";
  Json documents = Json::array();
  for (int i = 0; i < 5000; ++i) documents.push_back(Json{{"name", "courrier.txt"}, {"ocr_text", letter}});
  const std::string text = Json{{"appVersion", "0.1.120"}, {"documents", documents}}.dump();
  for (auto _ : state) {
    MobileImportPlan plan = planMobileImport(text, kNow);
    Vault vault;
    auto added = importMobilePacketsInto(vault, plan.packets, plan.warnings, kNow, classifyDocument);
    if (added.size() != 5000) state.SkipWithError("documents missing");
    benchmark::DoNotOptimize(vault);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportAtTheSizeLimit)->Unit(benchmark::kMillisecond);

void BM_SaveImportedVault(benchmark::State& state) {
  MobileImportPlan plan = planMobileImport(sample(), kNow);
  Vault vault;
  importMobilePacketsInto(vault, plan.packets, plan.warnings, kNow, classifyDocument);
  for (auto _ : state) benchmark::DoNotOptimize(encryptVault("mot de passe du banc", vault));
}
BENCHMARK(BM_SaveImportedVault)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivel

int main(int argc, char** argv) {
  // The program keeps large blocks in its heap (src/host/main.cpp); without it every
  // text of a hundred kilobytes would be a fresh mapping here and not there.
  ombrivel::keepLargeBlocksInHeap();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
