// Scanned letters read by OCR, side by side with the tool people use for exactly this,
// `ocrmypdf -l fra --force-ocr` followed by `pdftotext`, on the same generated 10-page
// scan (tests/fixtures/make_scans.sh … bench: two pages each straight, skewed, three
// turned, two phone photos, one more straight).
//
// For each reader: wall time of the whole PDF, time per page, and the character error
// rate of each page kind against the text the page was made from (edit distance over
// the reference's length, white space collapsed on both sides). Ours and the peer run
// once on all cores and once on one core (ours: one page engine; the peer: --jobs 1).
// Each run reads the 10 pages once: a run takes tens of seconds, so one iteration.
//
// ocrmypdf is not a build dependency: without it the peer's runs say so and are skipped
// (Debian: apt install ocrmypdf).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/unicode.h"
#include "intake/import_batch.h"
#include "intake/pdf_reader.h"
#include "intake/white_space.h"
#include "support/temp_dir.h"

namespace ombrivel {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("échec : " + command);
}

struct PageTruth {
  std::string kind;       // droite, penchée, retournée, photo
  std::u16string text;    // white space collapsed
};

struct Scan {
  testing::TempDir dir;
  std::string pdf;
  std::string bytes;
  std::vector<PageTruth> pages;

  Scan() {
    shell(std::string(OMBRIVEL_SOURCE_DIR) + "/tests/fixtures/make_scans.sh " + dir.path() + " bench >/dev/null");
    pdf = dir.file("bench-10-pages.pdf");
    bytes = slurp(pdf);
    std::istringstream tsv(slurp(dir.file("bench-10-pages.tsv")));
    std::string kind, letter;
    while (tsv >> kind >> letter)
      pages.push_back({kind, collapseUtf16WhiteSpace(toUtf16(slurp(dir.file(letter + ".txt"))))});
  }
};

Scan& scan() {
  static Scan s;
  return s;
}

std::size_t editDistance(const std::u16string& a, const std::u16string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// Character error rate by page kind, in percent, as counters named after the kind.
void reportErrorRates(benchmark::State& state, const std::vector<std::u16string>& pageTexts) {
  const auto& truth = scan().pages;
  std::map<std::string, std::pair<double, double>> byKind;  // errors, reference length
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const std::u16string read = i < pageTexts.size() ? collapseUtf16WhiteSpace(pageTexts[i]) : std::u16string();
    byKind[truth[i].kind].first += static_cast<double>(editDistance(truth[i].text, read));
    byKind[truth[i].kind].second += static_cast<double>(truth[i].text.size());
  }
  for (const auto& [kind, counts] : byKind) state.counters["cer_" + kind + "_%"] = 100 * counts.first / counts.second;
}

void reportTimes(benchmark::State& state, double seconds) {
  state.counters["s_total"] = seconds;
  state.counters["s_per_page"] = seconds / static_cast<double>(scan().pages.size());
}

std::size_t allCores() { return std::max(1u, std::thread::hardware_concurrency()); }

// Ours: the PDF as the import reads it, `engines` OCR engines on its pages.
void oursWith(benchmark::State& state, std::size_t engines) {
  Scan& s = scan();
  std::vector<std::u16string> pages;
  for (auto _ : state) {
    OcrSession ocr;  // its model load is part of an import's cost
    ReadingControl control;
    control.pageWorkers = engines;
    const auto start = std::chrono::steady_clock::now();
    const ReadingResult r = readPdfText(s.bytes, ocr, control);
    reportTimes(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (r.status == OcrStatus::failed) state.SkipWithError(r.error.value_or("lecture impossible").c_str());
    // Pages are joined by a blank line; a page's own white space is collapsed.
    pages.clear();
    const std::u16string text = toUtf16(r.text);
    std::size_t at = 0;
    for (;;) {
      const std::size_t end = text.find(u"\n\n", at);
      pages.push_back(text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at));
      if (end == std::u16string::npos) break;
      at = end + 2;
    }
  }
  reportErrorRates(state, pages);
}

void BM_Scan10_Ours_AllCores(benchmark::State& state) { oursWith(state, pageWorkers(1)); }
void BM_Scan10_Ours_OneCore(benchmark::State& state) { oursWith(state, 1); }

bool ocrmypdfPresent() { return std::system("command -v ocrmypdf >/dev/null 2>&1") == 0; }

// The peer: a new PDF with a text layer, then its text, pages split by form feeds.
void peerWith(benchmark::State& state, std::size_t jobs) {
  if (!ocrmypdfPresent()) {
    state.SkipWithError("ocrmypdf absent : comparaison impossible (Debian : apt install ocrmypdf)");
    for (auto _ : state) {
    }
    return;
  }
  Scan& s = scan();
  std::vector<std::u16string> pages;
  const std::string out = s.dir.file("ocrmypdf.pdf"), text = s.dir.file("ocrmypdf.txt");
  // Its Tesseract runs as a process per page; one core means one job and one thread each.
  const std::string limit = jobs == 1 ? "OMP_THREAD_LIMIT=1 " : "";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shell(limit + "ocrmypdf -q -l fra --force-ocr --jobs " + std::to_string(jobs) + " " + s.pdf + " " + out +
          " && pdftotext -enc UTF-8 " + out + " " + text);
    reportTimes(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    pages.clear();
    const std::u16string all = toUtf16(slurp(text));
    std::size_t at = 0;
    for (std::size_t end; (end = all.find(u'\f', at)) != std::u16string::npos; at = end + 1)
      pages.push_back(all.substr(at, end - at));
  }
  reportErrorRates(state, pages);
}

void BM_Scan10_Ocrmypdf_AllCores(benchmark::State& state) { peerWith(state, allCores()); }
void BM_Scan10_Ocrmypdf_OneCore(benchmark::State& state) { peerWith(state, 1); }

BENCHMARK(BM_Scan10_Ours_AllCores)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Scan10_Ocrmypdf_AllCores)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Scan10_Ours_OneCore)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Scan10_Ocrmypdf_OneCore)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ombrivel

BENCHMARK_MAIN();
