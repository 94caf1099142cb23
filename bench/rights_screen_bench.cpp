// The rights screen is redrawn whole at every keystroke in its search field. Measured
// here: one full App::render (frame, search with limit 8, pack detail, page markup, the
// settings read and navigation log every render does) for a typed query, the rights
// section alone, and the floor used by the search benchmark: folding the query and
// every scored pack value once, the least a search could do with nothing precomputed.
// Report render / floor.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ui/frame/interface.h"
#include "ui/shell/app.h"
#include "ui/shell/ui_port.h"
#include "ui/shell/view.h"
#include "core/text/fold.h"
#include "ui/knowledge/pack_library_screen.h"
#include "knowledge/search.h"
#include "vault/settings_store.h"

namespace {

using namespace ombrivel;

const char* const kQueries[] = {
    "AAH refusée",
    "MDPH refus AAH RSDAE taux incapacité recours notification",
    "",
};

class SilentUi : public UiPort {
 public:
  void alert(const std::string&) override {}
  bool confirm(const std::string&) override { return false; }
  std::optional<std::string> prompt(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<Json> chooseFile(const std::string&) override { return std::nullopt; }
  std::optional<std::string> readFileBytes(int) override { return std::nullopt; }
  bool writeClipboard(const std::string&) override { return false; }
  std::optional<Json> invokeHost(const std::string&, const Json&) override { return std::nullopt; }
};

struct BenchApp {
  BenchApp() {
    char pattern[] = "/tmp/ombrivel-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    store = std::make_unique<SettingsStore>(dir + "/settings.sqlite3");
    app = std::make_unique<App>(*store, ui, ombrivelInterface());
    app->start();
    app->switchSection("rights");
  }
  ~BenchApp() {
    app.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  SilentUi ui;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<App> app;
};

void renderTyped(benchmark::State& state) {
  BenchApp b;
  b.app->state().rightsQuery = kQueries[state.range(0)];
  b.app->render();  // the search index is built at first use, not at a keystroke
  for (auto _ : state) {
    b.app->render();
    benchmark::DoNotOptimize(b.app->html().size());
    b.app->takeEffects();
  }
  state.counters["html_bytes"] = static_cast<double>(b.app->html().size());
  state.SetLabel(kQueries[state.range(0)]);
}

void rightsSectionOnly(benchmark::State& state) {
  AppState s;
  s.activeSection = "rights";
  s.rightsQuery = kQueries[state.range(0)];
  drawRightsScreen(View{s, false});
  for (auto _ : state) benchmark::DoNotOptimize(drawRightsScreen(View{s, false}).str().size());
  state.SetLabel(kQueries[state.range(0)]);
}

void searchOnly(benchmark::State& state) {
  const std::string query = kQueries[state.range(0)];
  packSearchIndex();
  for (auto _ : state) benchmark::DoNotOptimize(searchPacks(query, 8));
  state.SetLabel(query);
}

void foldFloor(benchmark::State& state) {
  const std::string query = kQueries[state.range(0)];
  std::vector<std::string> values;
  for (const KnowledgePack& p : knowledgePacks())
    for (auto& [raw, weight] : scoredFieldValues(p)) values.push_back(raw);
  for (auto _ : state) {
    benchmark::DoNotOptimize(foldTextDashes(query));
    for (const std::string& v : values) benchmark::DoNotOptimize(foldTextDashes(v));
  }
  state.counters["values"] = static_cast<double>(values.size());
  state.SetLabel(query);
}

BENCHMARK(renderTyped)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(rightsSectionOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(searchOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(foldFloor)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
