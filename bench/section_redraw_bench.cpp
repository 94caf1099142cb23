// Redraw of the whole page on every section, both roles, for dossiers of 100, 500 and
// 2 000 letters of 20 000 characters: "Redraw" is a click on an unchanged vault (what the
// window does on every event), "AfterAdd" the first drawing after one more document,
// "Cold" the first drawing after the vault opens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <map>

#include "ui/frame/interface.h"
#include "ui/shell/app_state.h"
#include "ui/shell/sections.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/shell/view.h"
#include "core/document_memo.h"
#include "core/heap_tuning.h"
#include "synthetic_dossier.h"

namespace ombrivel {
namespace {

const Vault& dossier(std::size_t count) {
  static std::map<std::size_t, Vault> kept;
  auto it = kept.find(count);
  if (it == kept.end()) it = kept.emplace(count, bench::vaultOf(count, 20000)).first;
  return it->second;
}

AppState stateFor(std::size_t count, Role role, const std::string& section) {
  AppState s;
  s.roleStored = true;
  s.role = role;
  s.activeSection = section;
  replaceVault(s, dossier(count));
  s.vault->role = role;
  return s;
}

void redraw(benchmark::State& st, Role role, std::string section) {
  AppState s = stateFor(static_cast<std::size_t>(st.range(0)), role, section);
  // The drawing that follows the vault's opening; the page's size shows what is drawn.
  st.counters["kB"] = static_cast<double>(drawPage(View{s, true}).size()) / 1000;
  for (auto _ : st) benchmark::DoNotOptimize(drawPage(View{s, true}).size());
}

void afterAdd(benchmark::State& st, Role role, std::string section) {
  AppState s = stateFor(static_cast<std::size_t>(st.range(0)) - 1, role, section);
  drawPage(View{s, true});
  const Vault one = bench::vaultOf(1, 20000);
  int added = 0;
  for (auto _ : st) {
    st.PauseTiming();
    DossierDocument d = one.documents.front();
    d.id = "added-" + std::to_string(added++);
    s.vault->documents.insert(s.vault->documents.begin(), std::move(d));
    documentsChanged(s);
    st.ResumeTiming();
    benchmark::DoNotOptimize(drawPage(View{s, true}).size());
    st.PauseTiming();
    s.vault->documents.erase(s.vault->documents.begin());
    documentsChanged(s);
    drawPage(View{s, true});
    st.ResumeTiming();
  }
}

// The first drawing after the vault opens: nothing read yet, every document analysed.
void cold(benchmark::State& st, Role role, std::string section) {
  AppState s = stateFor(static_cast<std::size_t>(st.range(0)), role, section);
  for (auto _ : st) {
    st.PauseTiming();
    forgetDossierScreenMemo();
    forgetDocumentMemos();
    documentsChanged(s);
    st.ResumeTiming();
    benchmark::DoNotOptimize(drawPage(View{s, true}).size());
  }
}

// The same drawing, once, in a process that has drawn nothing else: it alone pays for the
// heap's first pages (the later Cold iterations find them in place). Meaningful only when
// run alone: --benchmark_filter='First/home/dossier/'.
void first(benchmark::State& st, Role role, std::string section) {
  AppState s = stateFor(static_cast<std::size_t>(st.range(0)), role, section);
  for (auto _ : st) benchmark::DoNotOptimize(drawPage(View{s, true}).size());
}

void registerAll() {
  for (Role role : {Role::home, Role::pro})
    benchmark::RegisterBenchmark(role == Role::pro ? "First/pro/dossier" : "First/home/dossier", first, role,
                                 std::string("dossier"))
        ->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
  for (Role role : {Role::home, Role::pro}) {
    std::vector<std::string> sections;
    for (const NavItem& item : navigationItems(sectionTable(), role)) sections.push_back(item.section->id);
    for (const char* more : {"summary", "timeline", "alerts", "decision", "certificate", "diagnostic", "help"})
      if (std::find(sections.begin(), sections.end(), more) == sections.end()) sections.push_back(more);
    const std::string who = role == Role::pro ? "pro/" : "home/";
    for (const std::string& section : sections) {
      benchmark::RegisterBenchmark(("Redraw/" + who + section).c_str(), redraw, role, section)
          ->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
      benchmark::RegisterBenchmark(("AfterAdd/" + who + section).c_str(), afterAdd, role, section)
          ->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(10);
      benchmark::RegisterBenchmark(("Cold/" + who + section).c_str(), cold, role, section)
          ->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
  }
}

}  // namespace
}  // namespace ombrivel

int main(int argc, char** argv) {
  ombrivel::keepLargeBlocksInHeap();  // as the program does
  // As the program does while its lock screen waits for the password (on a thread of its
  // own, at the lowest priority); OMBRIVEL_BENCH_UNPREPARED=1 leaves it out.
  if (!std::getenv("OMBRIVEL_BENCH_UNPREPARED")) {
    std::atomic<bool> stop{false};
    std::thread([&] { ombrivel::prepareDossierReading(ombrivel::Vault(), stop); }).join();
  }
  ombrivel::registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
