// analyzeDecisions over dossiers of 10, 100 and 500 documents of 20 000 characters,
// the largest text an import keeps per PDF. The time should grow linearly with the
// number of documents: compare the 100 and 500 rows (ideal ratio 5).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rights/decision_analysis.h"

namespace {

using ombrivel::DossierDocument;
using ombrivel::OcrStatus;
using ombrivel::ReadingQuality;

// Letters mix decisions, figures, limitations and long passages without any aid, so
// both the per-mention windows and the searches across label-free text are exercised.
const char* const kParagraphs[] = {
    "Notification de décision de la CDAPH. AAH : refus. Motif : taux d'incapacité inférieur à 50 %. ",
    "PCH - Prestation de compensation du handicap : décision de rejet, critères non remplis. ",
    "CMI stationnement : accordée pour 5 ans. RQTH accordée. CMI priorité invalidité accordée. ",
    "Le demandeur décrit une marche limitée à 150 m, station debout 10 minutes, douleurs neuropathiques. ",
    "Vous pouvez former un recours administratif préalable obligatoire (RAPO) dans un délai de deux mois. ",
    "Le présent courrier récapitule les pièces reçues, les dates de réception et les coordonnées du service "
    "instructeur ; il ne préjuge pas de la suite donnée aux autres demandes en cours de traitement. ",
    "Certificat médical joint, EMG et IRM de contrôle ; fatigue sévère, besoin d'aide humaine pour la toilette. ",
};

DossierDocument makeDocument(int index) {
  DossierDocument d;
  d.id = "doc-" + std::to_string(index);
  d.name = "Courrier " + std::to_string(index) + ".pdf";
  d.type = "Courrier administratif";
  d.organization = "MDPH";
  d.intents = {"MDPH_CASE", "REFUSAL_DECISION"};
  d.notes = {"Relire le motif"};
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  std::string text;
  for (int k = index; text.size() < 20000; ++k) text += kParagraphs[k % std::size(kParagraphs)];
  text.resize(20000);
  d.ocrText = text;
  return d;
}

void BM_AnalyzeDecisions(benchmark::State& state) {
  std::vector<DossierDocument> documents;
  for (int i = 0; i < state.range(0); ++i) documents.push_back(makeDocument(i));
  for (auto _ : state) benchmark::DoNotOptimize(ombrivel::analyzeDecisions(documents));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnalyzeDecisions)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
