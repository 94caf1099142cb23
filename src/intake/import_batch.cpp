/*
 * Runs an import batch from the checks to the vault. Files are checked in order, the accepted ones
 * are read either on the calling thread or by a pool of workers, and the outcome then feeds the
 * vault update, the report and the messages. In the pool, workers only read: loading, progress
 * callbacks and collecting the documents stay on the calling thread, and one mutex with one
 * condition variable links the two sides.
 */
#include "intake/import_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "core/clock.h"
#include "core/ids.h"
#include "core/text/text_util.h"
#include "intake/file_check.h"

namespace ombrivel {

namespace {

constexpr std::size_t kKeptImportReports = 12;

int countStatus(const std::vector<DossierDocument>& documents, OcrStatus status) {
  int n = 0;
  for (const DossierDocument& d : documents)
    if (d.ocrStatus == status) ++n;
  return n;
}

// The files that passed the checks, by their place in the batch.
struct AcceptedFiles {
  // A reference, so the batch must outlive this object and every reading made from it.
  const std::vector<FileInput>& batch;
  std::vector<std::size_t> indexes;
  std::size_t size() const { return indexes.size(); }
  // `i` counts accepted files and `indexes[i]` is the place in the batch: if files 0 and 2 were
  // accepted, i = 1 loads batch[2].
  FileInput load(std::size_t i, const BatchReading& r) const {
    const FileInput& file = batch[indexes[i]];
    return r.load ? r.load(file, indexes[i]) : file;
  }
};

std::vector<DossierDocument> readOnCallingThread(const AcceptedFiles& accepted, const BatchReading& r) {
  std::vector<DossierDocument> documents;
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    documents.push_back(r.read(accepted.load(i, r), 0));
    if (r.done) r.done(documents.back(), i, accepted.size());
  }
  return documents;
}

struct PageReport {
  std::size_t position;
  int pagesRead, pagesToRead;
};

// The calling thread keeps a small window of loaded files in the queue, then waits for the result
// at `next`, showing page reports meanwhile. Workers may finish in any order; since each writes to
// the slot of its file's position, the documents still come out in batch order.
std::vector<DossierDocument> readInParallel(const AcceptedFiles& accepted, const BatchReading& r, bool& cancelled) {
  const std::size_t total = accepted.size();
  const std::size_t workers = std::max<std::size_t>(1, std::min(r.workers, total));
  // Loaded files wait in memory for a reader: a few per worker keep every core busy
  // without holding the whole batch's bytes at once.
  const std::size_t ahead = 2 * workers;

  // Guards queue, reports, results, errors and closing. `cancel` is atomic instead because running
  // readings look at it without the lock.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::pair<std::size_t, FileInput>> queue;
  std::deque<PageReport> reports;  // pages read, waiting for the calling thread
  std::vector<std::optional<DossierDocument>> results(total);
  std::vector<std::exception_ptr> errors(total);
  bool closing = false;
  std::atomic<bool> cancel{false};

  std::vector<std::thread> threads;
  // Must run before the locals above go out of scope, as the threads use them and destroying an
  // unjoined std::thread ends the program. `closing` is set under the lock so that a worker about
  // to wait cannot miss it.
  const auto stopAll = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      closing = true;
      queue.clear();
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
  };
  const auto readOne = [&](const FileInput& file, std::size_t position, std::size_t worker) {
    if (!r.readPages) return r.read(file, worker);
    ReadingControl control;
    control.cancel = &cancel;
    control.pageWorkers = r.pageWorkers;
    if (r.page)
      control.pageRead = [&, position](int pagesRead, int pagesToRead) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          reports.push_back({position, pagesRead, pagesToRead});
        }
        // Workers and the calling thread wait on the same condition variable, so notify_one could
        // wake the wrong one.
        changed.notify_all();
      };
    return r.readPages(file, worker, control);
  };
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      std::unique_lock<std::mutex> lock(mutex);
      for (;;) {
        changed.wait(lock, [&] { return closing || cancel || !queue.empty(); });
        if (cancel || queue.empty()) return;  // a cancelled batch reads no further file
        auto [position, file] = std::move(queue.front());
        queue.pop_front();
        // The reading must run unlocked: its page reports take this same mutex and would deadlock,
        // and the other workers could not fetch files.
        lock.unlock();
        std::optional<DossierDocument> document;
        std::exception_ptr error;
        try {
          document = readOne(file, position, w);
        } catch (...) {
          // An exception leaving a thread's function would end the program, so it is stored for
          // the calling thread to rethrow.
          error = std::current_exception();
        }
        file = FileInput();  // its bytes are not needed any more
        lock.lock();
        results[position] = std::move(document);
        errors[position] = error;
        changed.notify_all();
      }
    });
  }

  std::vector<DossierDocument> documents;
  documents.reserve(total);
  try {
    std::size_t loaded = 0;
    for (std::size_t next = 0; next < total && !cancel; ++next) {
      // With 2 workers `ahead` is 4: while file 0 is awaited, files 0 to 3 are loaded, and file 4
      // only once file 0 is collected.
      while (loaded < total && loaded < next + ahead) {
        FileInput file = accepted.load(loaded, r);
        {
          std::lock_guard<std::mutex> lock(mutex);
          queue.emplace_back(loaded, std::move(file));
        }
        changed.notify_all();
        ++loaded;
      }
      std::unique_lock<std::mutex> lock(mutex);
      for (;;) {
        changed.wait(lock, [&] { return results[next].has_value() || errors[next] || !reports.empty(); });
        // Pending reports are drained before the result is taken, so a file's pages are shown
        // before its `done` call.
        if (reports.empty()) break;
        const PageReport report = reports.front();
        reports.pop_front();
        // The page callback runs unlocked so that the readers can go on working and reporting
        // meanwhile.
        lock.unlock();
        // The person may cancel while the page is shown: the readers stop at their next page.
        if (!cancel && r.page && !r.page(report.position, report.pagesRead, report.pagesToRead)) {
          cancel = true;
          std::lock_guard<std::mutex> cleared(mutex);
          queue.clear();
        }
        lock.lock();
      }
      if (cancel) break;
      // The lock is released as the exception unwinds, before the handler calls stopAll, which
      // takes the same mutex.
      if (errors[next]) std::rethrow_exception(errors[next]);
      documents.push_back(std::move(*results[next]));
      results[next].reset();
      lock.unlock();
      if (r.done) r.done(documents.back(), next, total);
    }
  } catch (...) {
    // Lets page-by-page readings stop early; otherwise the join would wait for whole files.
    cancel = true;
    stopAll();
    throw;
  }
  stopAll();
  // A cancelled batch drops even the documents already passed to `done`.
  if (cancel) {
    cancelled = true;
    documents.clear();
  }
  return documents;
}

}  // namespace

// `knownKeys` is a copy, so keys added here don't reach the caller's set.
ImportOutcome runImportBatch(const std::vector<FileInput>& files, std::set<std::string> knownKeys,
                             const BatchReading& reading) {
  ImportOutcome outcome;
  AcceptedFiles accepted{files, {}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileInput& file = files[i];
    if (std::optional<ImportRefusal> refusal = checkFile(file, knownKeys)) {
      // Built before the refusal is moved from on the next line.
      outcome.warnings.push_back(refusal->fileName + " ignoré : " + refusal->reason + ".");
      outcome.refusals.push_back(std::move(*refusal));
      continue;
    }
    accepted.indexes.push_back(i);
    // If "avis.pdf" of 1200 bytes is offered twice, the second is refused as a duplicate of the
    // first, before either is read.
    knownKeys.insert(duplicateKey(file.name, file.size));
  }
  // Page reports need the calling thread free to show them, so a batch that wants them
  // reads on a worker thread even when it has one file.
  const bool parallel = (reading.workers > 1 && accepted.size() > 1) || (reading.readPages && accepted.size() > 0);
  outcome.documents = parallel ? readInParallel(accepted, reading, outcome.cancelled)
                               : readOnCallingThread(accepted, reading);
  return outcome;
}

ImportOutcome runImportBatch(const std::vector<FileInput>& files, std::set<std::string> knownKeys,
                             const std::function<DossierDocument(const FileInput&)>& read) {
  BatchReading reading;
  // `workers` stays 1 and `readPages` stays empty, which sends the batch to readOnCallingThread.
  reading.read = [&read](const FileInput& file, std::size_t) { return read(file); };
  return runImportBatch(files, std::move(knownKeys), reading);
}

std::size_t batchWorkers(std::size_t files) {
  constexpr std::size_t kMostWorkers = 4;
  // hardware_concurrency may return 0 when the number of cores is unknown.
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  return std::max<std::size_t>(1, std::min({cores, kMostWorkers, files}));
}

std::size_t pageWorkers(std::size_t fileWorkers) {
  constexpr std::size_t kMostWorkers = 4;
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  // On 8 cores, 2 file readers leave 4 / 2 = 2 engines each; 3 leave 4 / 3, rounded down to 1.
  return std::max<std::size_t>(1, std::min(cores, kMostWorkers) / std::max<std::size_t>(1, fileWorkers));
}

ImportReport makeImportReport(const ImportOutcome& outcome) {
  ImportReport r;
  r.id = randomUuid();
  r.importedAt = nowIso();
  r.importedCount = static_cast<int>(outcome.documents.size());
  r.rejectedCount = static_cast<int>(outcome.refusals.size());
  r.ocrSuccess = countStatus(outcome.documents, OcrStatus::success);
  r.ocrPartial = countStatus(outcome.documents, OcrStatus::partial);
  r.ocrFailed = countStatus(outcome.documents, OcrStatus::failed);
  r.ocrUnsupported = countStatus(outcome.documents, OcrStatus::unsupported);
  for (const DossierDocument& d : outcome.documents) r.importedFiles.push_back(d.name);
  r.issues = outcome.refusals;
  return r;
}

void recordImportReport(Vault& vault, ImportReport report) {
  if (!vault.importReports) vault.importReports.emplace();
  auto& reports = *vault.importReports;
  reports.insert(reports.begin(), std::move(report));
  // New reports go in front, so the resize drops the oldest.
  if (reports.size() > kKeptImportReports) reports.resize(kKeptImportReports);
}

void applyImportOutcome(Vault& vault, const ImportOutcome& outcome) {
  // Inserting the whole range at once keeps batch order; one by one at the front would reverse it.
  vault.documents.insert(vault.documents.begin(), outcome.documents.begin(), outcome.documents.end());
  for (const DossierDocument& d : outcome.documents)
    addTimelineEntry(vault, "Document importé : " + d.name, urgencyLevel(d.urgency));
  recordImportReport(vault, makeImportReport(outcome));
}

// Partial readings count only in the total: 4 documents with 2 successes, 1 partial and 1 failure
// give "4 document(s) importé(s), OCR texte réussi : 2, à relire : 1".
std::string importLastAction(const ImportOutcome& outcome) {
  if (outcome.documents.empty()) return "Aucun document importé";
  const int failed = countStatus(outcome.documents, OcrStatus::failed);
  std::string line = std::to_string(outcome.documents.size()) +
                     " document(s) importé(s), OCR texte réussi : " +
                     std::to_string(countStatus(outcome.documents, OcrStatus::success));
  if (failed > 0) line += ", à relire : " + std::to_string(failed);
  if (!outcome.refusals.empty()) line += ", refusé(s) : " + std::to_string(outcome.refusals.size());
  return line;
}

std::string importPageLine(int pagesRead, int pagesToRead, const std::string& fileName) {
  return "Page " + std::to_string(pagesRead) + "/" + std::to_string(pagesToRead) + " · " + fileName;
}

std::string importLastError(const ImportOutcome& outcome) { return joined(outcome.warnings, " "); }

std::string importWarningMessage(const ImportOutcome& outcome) {
  if (outcome.warnings.empty()) return "";
  if (outcome.documents.empty()) return joined(outcome.warnings, "\n");
  return "Import terminé avec avertissements :\n" + joined(outcome.warnings, "\n");
}

}  // namespace ombrivel
