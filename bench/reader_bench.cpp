// Reading files for import, side by side with the peer command-line tools on the
// same files in the same run:
//   - OCR of one French letter: our engine (model loaded per call, and model kept
//     loaded) vs the `tesseract` command;
//   - OCR of a batch of 10 letters: one OcrSession vs a fresh engine per image vs
//     10 `tesseract` runs;
//   - text of a 20-page PDF: readPdfText vs `pdftotext`.
// The commands pay a process start; BM_ProcessStartFloor measures that floor.
// Run through bench/run_reader_bench.sh, which also repeats the run with
// OMP_THREAD_LIMIT=1 (libgomp reads it at start, so it cannot be set from here).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>

// The test fixtures draw the letters and write the PDF, so the bench reads the same
// kind of files the tests do.
#include "../tests/unit/intake/fixtures.cpp"
#include "intake/image_reader.h"
#include "intake/import_batch.h"
#include "intake/import_document.h"
#include "intake/pdf_reader.h"

namespace ombrivel {
namespace {

struct Files {
  testing::TempDir dir;
  std::vector<std::string> letters;  // 10 PNG letters, 1240 px wide (A4 at 150 dpi)
  std::vector<std::string> letterBytes;
  std::string pdf;  // 20 pages of text
  std::string pdfBytes;

  Files() {
    for (int i = 0; i < 10; ++i) {
      const std::string path = dir.file("lettre-" + std::to_string(i) + ".png");
      testing::drawLetterImage(path, {
          "MDPH du Rhône - Notification de décision n° " + std::to_string(1000 + i),
          "Madame, Monsieur,",
          "Après examen de votre demande, la commission a prononcé",
          "un refus de la prestation de compensation du handicap.",
          "Vous disposez d'un délai de deux mois pour former",
          "un recours administratif préalable obligatoire.",
          "Veuillez agréer nos salutations distinguées.",
      });
      letters.push_back(path);
      letterBytes.push_back(testing::readFile(path));
    }
    std::vector<testing::PdfPage> pages;
    for (int p = 1; p <= 20; ++p) {
      testing::PdfPage page;
      for (int l = 0; l < 60; ++l) page.push_back("p" + std::to_string(p) + " " + testing::prose(84));
      pages.push_back(page);
    }
    pdf = dir.file("vingt-pages.pdf");
    pdfBytes = testing::makeTextPdf(pages);
    testing::writeFile(pdf, pdfBytes);
  }
};

Files& files() {
  static Files f;
  return f;
}

// On a shared two-core machine wall time mostly measures the neighbours; CPU time
// (all threads of ours, or the finished child commands) is the comparable figure.
double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class CpuMeter {
 public:
  CpuMeter(benchmark::State& state, int who) : state_(state), who_(who), start_(cpuSeconds(who)) {}
  ~CpuMeter() {
    state_.counters["cpu_ms"] = (cpuSeconds(who_) - start_) * 1000 / static_cast<double>(state_.iterations());
  }

 private:
  benchmark::State& state_;
  int who_;
  double start_;
};

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string tesseractCommand(const std::string& image) {
  return "tesseract " + image + " stdout -l fra --oem 1 >/dev/null 2>&1";
}

void BM_ProcessStartFloor(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_CHILDREN);
  for (auto _ : state) shell("true");
}

void BM_OcrOneImage_ModelLoadedPerImage(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_SELF);
  for (auto _ : state) {
    OcrSession ocr;
    benchmark::DoNotOptimize(readImageText(files().letterBytes[0], ocr));
  }
}

void BM_OcrOneImage_ModelKeptLoaded(benchmark::State& state) {
  OcrSession ocr;
  readImageText(files().letterBytes[0], ocr);  // load outside the timing
  CpuMeter cpu(state, RUSAGE_SELF);
  for (auto _ : state) benchmark::DoNotOptimize(readImageText(files().letterBytes[0], ocr));
}

void BM_OcrOneImage_TesseractCommand(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_CHILDREN);
  for (auto _ : state) shell(tesseractCommand(files().letters[0]));
}

void BM_OcrBatch10_OneSession(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_SELF);
  for (auto _ : state) {
    OcrSession ocr;
    for (const std::string& bytes : files().letterBytes) benchmark::DoNotOptimize(readImageText(bytes, ocr));
  }
}

// The import's own course: runImportBatch with one reader and one OCR session per core.
void BM_OcrBatch10_ParallelBatch(benchmark::State& state) {
  std::vector<FileInput> batch;
  for (std::size_t i = 0; i < files().letterBytes.size(); ++i) {
    FileInput f;
    f.name = "lettre-" + std::to_string(i) + ".png";
    f.mimeType = "image/png";
    f.size = static_cast<std::int64_t>(files().letterBytes[i].size());
    f.bytes = files().letterBytes[i];
    batch.push_back(std::move(f));
  }
  CpuMeter cpu(state, RUSAGE_SELF);
  for (auto _ : state) {
    BatchReading reading;
    reading.workers = batchWorkers(batch.size());
    std::vector<std::unique_ptr<OcrSession>> engines(reading.workers);
    for (auto& e : engines) e = std::make_unique<OcrSession>();
    reading.read = [&](const FileInput& f, std::size_t w) { return readAndClassifyFile(f, *engines[w]); };
    benchmark::DoNotOptimize(runImportBatch(batch, {}, reading).documents.size());
  }
  state.counters["workers"] = static_cast<double>(batchWorkers(batch.size()));
}

void BM_OcrBatch10_FreshEnginePerImage(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_SELF);
  for (auto _ : state) {
    for (const std::string& bytes : files().letterBytes) {
      OcrSession ocr;
      benchmark::DoNotOptimize(readImageText(bytes, ocr));
    }
  }
}

void BM_OcrBatch10_TesseractCommand(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_CHILDREN);
  for (auto _ : state)
    for (const std::string& path : files().letters) shell(tesseractCommand(path));
}

void BM_Pdf20Pages_ReadPdfText(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_SELF);
  std::int64_t chars = 0;
  for (auto _ : state) chars = readPdfText(files().pdfBytes).extractedChars;
  state.counters["chars"] = static_cast<double>(chars);
}

void BM_Pdf20Pages_Pdftotext(benchmark::State& state) {
  CpuMeter cpu(state, RUSAGE_CHILDREN);
  for (auto _ : state) shell("pdftotext " + files().pdf + " - >/dev/null 2>&1");
}

BENCHMARK(BM_ProcessStartFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcrOneImage_ModelLoadedPerImage)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OcrOneImage_ModelKeptLoaded)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OcrOneImage_TesseractCommand)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OcrBatch10_OneSession)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OcrBatch10_ParallelBatch)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_OcrBatch10_FreshEnginePerImage)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OcrBatch10_TesseractCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Pdf20Pages_ReadPdfText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf20Pages_Pdftotext)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivel

BENCHMARK_MAIN();
