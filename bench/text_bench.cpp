// Cost of the three folds and the classifier on a 20 000-character French letter,
// beside a plain std::string::find pass over the same text (the floor: every
// keyword test ends in such a search).
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/classifier.h"
#include "analysis/guidance_rules.h"
#include "core/text/fold.h"
#include "core/unicode.h"

namespace {

// A letter of the kind the import keeps: accented prose, a header, dates, amounts,
// typographic apostrophes, cut at 20 000 UTF-16 units.
const std::string& frenchLetter() {
  static const std::string letter = [] {
    const std::string paragraph =
        "Maison départementale des personnes handicapées — Commission des droits et de l’autonomie. "
        "Objet : notification de décision du 12/05/2024. Madame, Monsieur, après examen de votre demande "
        "d’allocation aux adultes handicapés (AAH) et de prestation de compensation, la CDAPH a décidé "
        "d’accorder un taux d’incapacité compris entre 50 % et 79 %. Vous disposez d’un délai de deux mois "
        "pour former un recours administratif préalable obligatoire. Les pièces justificatives complémentaires "
        "(certificat médical récent, justificatif de ressources) sont à transmettre à l’adresse indiquée. "
        "Périmètre de marche : environ 200 mètres ; douleur évaluée à 7/10 par le médecin traitant.\n";
    std::string text;
    while (ombrivel::utf16Length(text) < 20000) text += paragraph;
    return ombrivel::utf16Prefix(text, 20000);
  }();
  return letter;
}

// As many absent-phrase searches as the classifier's two tables hold phrases: the
// least any substring classifier of this text must do.
int phraseCount() {
  int n = 0;
  for (const auto& rule : ombrivel::classifierRules()) n += static_cast<int>(rule.labels.size());
  for (const auto& pack : ombrivel::guidancePacks())
    for (const auto& rule : pack.rules) n += static_cast<int>(rule.labels.size());
  return n;
}

void BM_FindFloor(benchmark::State& state) {
  const std::string& text = frenchLetter();
  const int phrases = phraseCount();
  for (auto _ : state) {
    std::size_t hits = 0;
    for (int i = 0; i < phrases; ++i) hits += text.find("prime d'activite") != std::string::npos;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["phrases"] = phrases;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()) * phrases);
}
BENCHMARK(BM_FindFloor);

void BM_SingleFind(benchmark::State& state) {
  const std::string& text = frenchLetter();
  for (auto _ : state) benchmark::DoNotOptimize(text.find("prime d'activite"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SingleFind);

template <std::string (*Fold)(const std::string&)>
void BM_Fold(benchmark::State& state) {
  const std::string& text = frenchLetter();
  for (auto _ : state) benchmark::DoNotOptimize(Fold(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Fold<ombrivel::foldText>)->Name("BM_FoldText");
BENCHMARK(BM_Fold<ombrivel::foldTextDashes>)->Name("BM_FoldTextDashes");
BENCHMARK(BM_Fold<ombrivel::foldTextPunctuation>)->Name("BM_FoldTextPunctuation");

void BM_ClassifyDocument(benchmark::State& state) {
  ombrivel::ClassifierInput input{"notification_decision_mdph.pdf", "application/pdf", 182000, frenchLetter()};
  for (auto _ : state) benchmark::DoNotOptimize(ombrivel::classifyDocument(input));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frenchLetter().size()));
}
BENCHMARK(BM_ClassifyDocument);

}  // namespace

BENCHMARK_MAIN();
