// The pure course of a batch: kept and refused files, the report, the vault's
// changes and the texts shown afterwards. The reader is faked: reading is tested
// on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "intake/file_check.h"
#include "intake/import_batch.h"

namespace ombrivel {
namespace {

// No path is set, because the fake readers never open a file.
FileInput offered(std::string name, std::string mime, std::int64_t size) {
  FileInput f;
  f.name = std::move(name);
  f.mimeType = std::move(mime);
  f.size = size;
  return f;
}

// A reader that gives each file the reading status named in `statuses` (by name),
// "success" by default, and records which files it was asked to read.
struct FakeReader {
  std::map<std::string, OcrStatus> statuses;
  std::map<std::string, Urgency> urgencies;
  std::vector<std::string> read;

  // count() is asked before operator[], so a file without an entry takes the default and adds
  // nothing to the maps. Name and size are copied into the document because duplicateKeys() later
  // builds the vault's keys from them.
  DossierDocument operator()(const FileInput& f) {
    read.push_back(f.name);
    DossierDocument d;
    d.id = "id-" + f.name;
    d.name = f.name;
    d.size = f.size;
    d.ocrStatus = statuses.count(f.name) ? statuses[f.name] : OcrStatus::success;
    d.urgency = urgencies.count(f.name) ? urgencies[f.name] : Urgency::normal;
    return d;
  }
};

ImportOutcome runBatch(const std::vector<FileInput>& files, FakeReader& reader, std::set<std::string> known = {}) {
  // The reader is captured by reference, so the names it records reach the test's own object and
  // not a copy.
  return runImportBatch(files, std::move(known), [&](const FileInput& f) { return reader(f); });
}

// The first batch starts with no known keys, so its second file can be refused only if the batch
// adds the key of each file it keeps as it goes. The later batch gets its keys from the vault,
// where applyImportOutcome() has put the document.
TEST(ImportBatch, SameFileTwiceInOneBatchAndInALaterOne) {
  FakeReader reader;
  ImportOutcome first = runBatch({offered("Avis.pdf", "application/pdf", 1200),
                                  offered("AVIS.PDF", "application/pdf", 1200)}, reader);
  ASSERT_EQ(first.documents.size(), 1u);
  ASSERT_EQ(first.refusals.size(), 1u);
  EXPECT_EQ(first.refusals[0].code, "duplicate_file");
  EXPECT_EQ(first.warnings, std::vector<std::string>{"AVIS.PDF ignoré : doublon probable deja present dans le coffre."});
  // The duplicate was turned away before reading, so it cost no recognition.
  EXPECT_EQ(reader.read, std::vector<std::string>{"Avis.pdf"});

  Vault vault;
  applyImportOutcome(vault, first);
  ImportOutcome later = runBatch({offered("avis.pdf", "application/pdf", 1200)}, reader, duplicateKeys(vault.documents));
  EXPECT_TRUE(later.documents.empty());
  ASSERT_EQ(later.refusals.size(), 1u);
  EXPECT_EQ(later.refusals[0].code, "duplicate_file");
}

TEST(ImportBatch, MixedBatchReportsEveryRefusalThreeWays) {
  FakeReader reader;
  ImportOutcome o = runBatch({offered("vide.txt", "text/plain", 0),
                              offered("lettre.docx", "application/msword", 900),
                              offered("avis.pdf", "application/pdf", 1200)}, reader);
  ASSERT_EQ(o.documents.size(), 1u);
  ASSERT_EQ(o.refusals.size(), 2u);
  EXPECT_EQ(importLastAction(o), "1 document(s) importé(s), OCR texte réussi : 1, refusé(s) : 2");
  // The same warnings are joined by a blank here and by line breaks, under a heading, in the
  // message below.
  EXPECT_EQ(importLastError(o),
            "vide.txt ignoré : fichier vide. lettre.docx ignoré : format non supporte pour la lecture locale.");
  EXPECT_EQ(importWarningMessage(o),
            "Import terminé avec avertissements :\nvide.txt ignoré : fichier vide.\n"
            "lettre.docx ignoré : format non supporte pour la lecture locale.");
  // The report is derived from the outcome alone, and its issues follow the order of the refusals,
  // so index 1 is the .docx.
  ImportReport report = makeImportReport(o);
  EXPECT_EQ(report.importedCount, 1);
  EXPECT_EQ(report.rejectedCount, 2);
  ASSERT_EQ(report.issues.size(), 2u);
  EXPECT_EQ(report.issues[1].fileName, "lettre.docx");
}

TEST(ImportBatch, EveryFileRefused) {
  FakeReader reader;
  ImportOutcome o = runBatch({offered("", "", 0), offered("x.exe", "application/x-msdownload", 10)}, reader);
  EXPECT_TRUE(reader.read.empty());
  EXPECT_EQ(importLastAction(o), "Aucun document importé");
  // With nothing imported the heading "Import terminé avec avertissements" is dropped and only the
  // reasons remain.
  EXPECT_EQ(importWarningMessage(o),
            "fichier sans nom ignoré : fichier vide.\nx.exe ignoré : format non supporte pour la lecture locale.");
  Vault vault;
  applyImportOutcome(vault, o);
  EXPECT_TRUE(vault.documents.empty());
  EXPECT_TRUE(vault.timeline.empty());
  // A batch that adds no document still leaves a report, so the user can find out later why
  // nothing came in. The list is optional in the vault, hence this check before it is
  // dereferenced.
  ASSERT_TRUE(vault.importReports.has_value());
  ASSERT_EQ(vault.importReports->size(), 1u);
  EXPECT_EQ((*vault.importReports)[0].importedCount, 0);
  EXPECT_EQ((*vault.importReports)[0].rejectedCount, 2);
}

TEST(ImportBatch, StatusCountsInTheLineAndTheReport) {
  FakeReader reader;
  // "a.pdf" is not listed and takes the default, success.
  reader.statuses = {{"b.pdf", OcrStatus::partial},     {"c.pdf", OcrStatus::failed},
                     {"d.pdf", OcrStatus::unsupported}, {"e.gif", OcrStatus::not_needed},
                     {"f.png", OcrStatus::failed}};
  ImportOutcome o = runBatch({offered("a.pdf", "", 1), offered("b.pdf", "", 2), offered("c.pdf", "", 3),
                              offered("d.pdf", "", 4), offered("e.gif", "", 5), offered("f.png", "", 6)}, reader);
  // partial, unsupported and not_needed are neither successes nor failures.
  EXPECT_EQ(importLastAction(o), "6 document(s) importé(s), OCR texte réussi : 1, à relire : 2");
  // A failed reading is not a refusal: the document is kept and no warning is raised.
  EXPECT_EQ(importLastError(o), "");
  EXPECT_EQ(importWarningMessage(o), "");
  ImportReport r = makeImportReport(o);
  // The report separates what the line merges or omits: 1 success, 1 partial, 2 failed and 1
  // unsupported. They add up to five of the six files, because not_needed has no counter.
  EXPECT_EQ(std::tie(r.ocrSuccess, r.ocrPartial, r.ocrFailed, r.ocrUnsupported), std::make_tuple(1, 1, 2, 1));
  EXPECT_EQ(r.importedFiles, (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.gif", "f.png"}));
}

TEST(ImportBatch, VaultGetsDocumentsInFrontInBatchOrderWithTimelineLevels) {
  FakeReader reader;
  reader.urgencies = {{"urgent.pdf", Urgency::urgent}, {"attention.pdf", Urgency::attention}};
  Vault vault;
  DossierDocument old;
  old.name = "ancien.pdf";
  vault.documents.push_back(old);
  // The new documents go in front as one block, keeping their own order. Inserting them one by one
  // at the front would put "normal.pdf" first.
  applyImportOutcome(vault, runBatch({offered("urgent.pdf", "", 1), offered("attention.pdf", "", 2),
                                      offered("normal.pdf", "", 3)}, reader));
  ASSERT_EQ(vault.documents.size(), 4u);
  EXPECT_EQ(vault.documents[0].name, "urgent.pdf");
  EXPECT_EQ(vault.documents[2].name, "normal.pdf");
  EXPECT_EQ(vault.documents[3].name, "ancien.pdf");
  // Gathering the entries by label makes the comparison independent of their order in the
  // timeline.
  std::map<std::string, AlertLevel> levels;
  for (const TimelineEntry& e : vault.timeline) levels[e.label] = e.level;
  EXPECT_EQ(levels, (std::map<std::string, AlertLevel>{{"Document importé : urgent.pdf", AlertLevel::danger},
                                                       {"Document importé : attention.pdf", AlertLevel::warning},
                                                       {"Document importé : normal.pdf", AlertLevel::info}}));
}

TEST(ImportBatch, TwelveNewestReportsAreKept) {
  Vault vault;
  // Thirteen reports are one too many: each new one goes to the front and the oldest, "report-1",
  // drops off the end.
  for (int i = 1; i <= 13; ++i) {
    ImportReport r;
    r.id = "report-" + std::to_string(i);
    recordImportReport(vault, r);
  }
  ASSERT_EQ(vault.importReports->size(), 12u);
  EXPECT_EQ(vault.importReports->front().id, "report-13");
  EXPECT_EQ(vault.importReports->back().id, "report-2");
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// Several readers: later files are made to finish first, yet the documents and the
// progress keep the batch's order; the bytes are taken on the calling thread only and
// every reading runs on a worker.
TEST(ImportBatchInParallel, ResultsAndProgressKeepTheBatchOrder) {
  std::vector<FileInput> files;
  for (int i = 0; i < 7; ++i) files.push_back(offered("lettre-" + std::to_string(i) + ".png", "image/png", 100 + i));
  // Placed between "lettre-2" and "lettre-3" so that a refusal in the middle could shift
  // positions: eight files are offered, yet progress counts only the seven accepted and
  // "lettre-3.png" is still 4/7.
  files.insert(files.begin() + 3, offered("vide.png", "image/png", 0));  // refused, never read

  const std::thread::id caller = std::this_thread::get_id();
  // Protects what the workers share, `workersSeen` and `readOnCaller`. `loaded` needs no lock as
  // long as loading stays on the calling thread, which `loadedElsewhere` checks.
  std::mutex mutex;
  std::vector<std::string> loaded, progress;
  std::set<std::size_t> workersSeen;
  bool loadedElsewhere = false, readOnCaller = false;
  BatchReading reading;
  reading.workers = 3;
  // Returns a copy of the file with its bytes filled in; `read` must receive this copy and not the
  // original, as it dereferences f.bytes.
  reading.load = [&](const FileInput& f, std::size_t) {
    loadedElsewhere |= std::this_thread::get_id() != caller;
    loaded.push_back(f.name);
    FileInput withBytes = f;
    withBytes.bytes = "octets de " + f.name;
    return withBytes;
  };
  reading.read = [&](const FileInput& f, std::size_t worker) {
    // The delay falls as the size grows: "lettre-0" with 100 bytes waits 100 ms and "lettre-6"
    // with 106 waits 70, so completion order differs from batch order. The sleep comes before the
    // lock; holding the lock meanwhile would make the workers take turns.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * (120 - f.size)));  // later files are quicker
    std::lock_guard<std::mutex> lock(mutex);
    readOnCaller |= std::this_thread::get_id() == caller;
    workersSeen.insert(worker);
    DossierDocument d;
    d.name = f.name;
    d.ocrText = *f.bytes;
    return d;
  };
  // `position` counts from 0 and `total` is the number of accepted files.
  reading.done = [&](const DossierDocument& d, std::size_t position, std::size_t total) {
    progress.push_back(std::to_string(position + 1) + "/" + std::to_string(total) + " " + d.name);
  };
  ImportOutcome outcome = runImportBatch(files, {}, reading);

  std::vector<std::string> names, texts;
  for (const auto& d : outcome.documents) {
    names.push_back(d.name);
    texts.push_back(d.ocrText.value_or(""));
  }
  const std::vector<std::string> expected = {"lettre-0.png", "lettre-1.png", "lettre-2.png", "lettre-3.png",
                                             "lettre-4.png", "lettre-5.png", "lettre-6.png"};
  EXPECT_EQ(names, expected);
  // Checks that each text stayed with its own document, which the list of names alone would not
  // show.
  EXPECT_EQ(texts[4], "octets de lettre-4.png");
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(progress, (std::vector<std::string>{"1/7 lettre-0.png", "2/7 lettre-1.png", "3/7 lettre-2.png",
                                                "4/7 lettre-3.png", "5/7 lettre-4.png", "6/7 lettre-5.png",
                                                "7/7 lettre-6.png"}));
  ASSERT_EQ(outcome.refusals.size(), 1u);
  EXPECT_EQ(outcome.refusals[0].fileName, "vide.png");
  EXPECT_FALSE(loadedElsewhere);
  EXPECT_FALSE(readOnCaller);
  // The delays keep a worker busy long enough for another to take the next file; without them one
  // worker might read everything.
  EXPECT_GT(workersSeen.size(), 1u);
  for (std::size_t w : workersSeen) EXPECT_LT(w, 3u);
}

// A reader that fails stops the batch with its error, on the calling thread, and no
// worker is left running (the test would hang or crash at exit otherwise).
TEST(ImportBatchInParallel, AFailingReadingIsThrownOnTheCallingThread) {
  std::vector<FileInput> files;
  // All six have the same size, and only their different names keep them from being refused as
  // duplicates.
  for (int i = 0; i < 6; ++i) files.push_back(offered("f" + std::to_string(i) + ".png", "image/png", 10));
  BatchReading reading;
  reading.workers = 2;
  // `load` and `done` are left unset, so the batch has to run without them.
  reading.read = [](const FileInput& f, std::size_t) {
    if (f.name == "f2.png") throw std::runtime_error("lecture impossible");
    DossierDocument d;
    d.name = f.name;
    return d;
  };
  // An exception that leaves a std::thread's function ends the whole program, so the batch must
  // catch it in the worker, carry it over and throw it again here with its type and message
  // unchanged.
  try {
    runImportBatch(files, {}, reading);
    FAIL() << "the reading's error was swallowed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "lecture impossible");
  }
}

TEST(ImportBatchInParallel, WorkersFollowCoresAndFiles) {
  // Even with no files the answer is one worker, never zero.
  EXPECT_EQ(batchWorkers(0), 1u);
  EXPECT_EQ(batchWorkers(1), 1u);
  EXPECT_LE(batchWorkers(100), 4u);
  // hardware_concurrency() may return 0 when the number is unknown, hence the max with 1. With 100
  // files, two cores give 2 workers and sixteen give 4.
  EXPECT_EQ(batchWorkers(100), std::min<std::size_t>(4, std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace ombrivel
