// Full redraw of the dossier screen (every engine recomputed, as at each drawing) for
// vaults of 10, 100 and 500 documents of 20 000 characters.
#include <benchmark/benchmark.h>

#include "ui/frame/interface.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/shell/app_state.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/vault/vault_screens.h"
#include "ui/shell/view.h"
#include "core/records.h"

namespace ombrivel {
namespace {

std::string letter(int i, bool ownWords) {
  static const std::string kParagraphs[] = {
      "La commission des droits et de l'autonomie des personnes handicapées (CDAPH) a examiné votre demande. ",
      "Refus de l'allocation aux adultes handicapés : taux d'incapacité inférieur à 50 %. ",
      "Carte mobilité inclusion mention stationnement accordée pour cinq ans. ",
      "Certificat médical : périmètre de marche limité à 200 mètres, douleur 6/10, aide technique canne. ",
      "Vous pouvez former un recours administratif préalable obligatoire dans un délai de deux mois. ",
      "Prestation de compensation du handicap : aide humaine à évaluer, justificatifs à fournir. "};
  std::string text;
  for (int k = 0; text.size() < 20000; ++k) {
    text += kParagraphs[(i + k) % 6];
    // Real letters carry their own references, names and figures: a dossier's
    // vocabulary grows with its size.
    if (ownWords) text += "Réf. " + std::to_string(i * 1000 + k) + "-ag" + std::to_string(k * 7 + i) + " ";
  }
  return text.substr(0, 20000);
}

AppState stateWith(int documents, bool ownWords) {
  AppState s;
  s.roleStored = true;
  s.activeSection = "dossier";
  Vault v;
  v.version = "0.1.159-lab";
  for (int i = 0; i < documents; ++i) {
    DossierDocument d;
    d.id = "doc-" + std::to_string(i);
    d.name = "courrier-" + std::to_string(i) + (i % 3 ? ".pdf" : "-certificat-medical.pdf");
    d.type = i % 3 ? "Courrier administratif" : "Certificat médical";
    d.organization = i % 2 ? "MDPH" : "Médecin";
    d.addedAt = "2026-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "T09:00:00.000Z";
    d.intents = {i % 3 ? "REFUSAL_DECISION" : "MEDICAL_CERTIFICATE", "MDPH_CASE"};
    d.confidence = 0.8;
    d.ocrStatus = OcrStatus::success;
    d.readingQuality = ReadingQuality::complete;
    d.ocrText = letter(i, ownWords);
    d.extractedChars = 20000;
    v.documents.push_back(std::move(d));
  }
  s.vault = std::move(v);
  return s;
}

// `first`: every drawing starts without the explanations kept from the previous one,
// as the first drawing after an import or an unlock does.
void redraw(benchmark::State& state, bool ownWords, bool first = true) {
  AppState s = stateWith(static_cast<int>(state.range(0)), ownWords);
  forgetDossierScreenMemo();
  if (!first) drawSection(View{s, true}, "dossier");
  for (auto _ : state) {
    if (first) forgetDossierScreenMemo();
    View view{s, true};
    benchmark::DoNotOptimize(drawSection(view, "dossier").str().size());
  }
}

// Six paragraphs repeated: a few dozen distinct words whatever the size.
void BM_DossierScreen(benchmark::State& state) { redraw(state, false); }
// The same letters, each with its own reference numbers (about 100 distinct words each).
void BM_DossierScreenOwnWords(benchmark::State& state) { redraw(state, true); }
// A later drawing of the same dossier (a click, a toggle): the explanations are kept.
void BM_DossierScreenRedraw(benchmark::State& state) { redraw(state, true, false); }
BENCHMARK(BM_DossierScreen)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DossierScreenOwnWords)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_DossierScreenRedraw)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace ombrivel

BENCHMARK_MAIN();
