#pragma once
// The pure course of one import batch, for the import action to drive: which files
// are kept or refused, what the vault receives, and the exact texts shown
// afterwards. Asking for consent, saving and redrawing stay with the action.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/records.h"
#include "intake/file_input.h"
#include "intake/reading_control.h"

namespace ombrivel {

struct ImportOutcome {
  std::vector<DossierDocument> documents;  // kept, in batch order
  std::vector<ImportRefusal> refusals;     // in batch order
  std::vector<std::string> warnings;       // "${fileName} ignoré : ${reason}."
  bool cancelled = false;                  // stopped by the person: nothing above is to be kept
};

// How the accepted files of a batch are read, on several cores:
//   load  on the calling thread, in batch order, a few files ahead of the readers (it
//         may ask the page for the bytes of the file at `batchIndex` in the batch);
//         absent: the file as given;
//   read  on one of `workers` threads, each with its own resources (`worker` from 0,
//         e.g. its own OCR engine), so files are read in parallel;
//   done  on the calling thread as each reading ends, in batch order (progress).
// With one worker and no `page`, everything runs on the calling thread. An exception
// from `read` is thrown again on the calling thread once the workers have stopped.
//
// Page by page (a scanned PDF takes seconds a page): when `readPages` is given it
// reads instead of `read`, with a control whose page reports reach `page` on the
// calling thread (position of the file among the accepted ones, pages read, pages to
// read). `page` returning false cancels the batch: the readings under way stop at their
// next page, no other file is read, and the outcome comes back `cancelled`, empty.
struct BatchReading {
  std::function<FileInput(const FileInput&, std::size_t batchIndex)> load;
  std::function<DossierDocument(const FileInput&, std::size_t worker)> read;
  std::function<void(const DossierDocument&, std::size_t position, std::size_t total)> done;
  std::size_t workers = 1;
  std::function<DossierDocument(const FileInput&, std::size_t worker, const ReadingControl&)> readPages;
  std::function<bool(std::size_t position, int pagesRead, int pagesToRead)> page;
  std::size_t pageWorkers = 1;  // engines reading the pages of one PDF at once
};

// Checks each file in order against `knownKeys` (the vault's keys, then the keys of
// files accepted earlier in the batch) and reads the accepted ones through `reading`,
// usually readAndClassifyFile with one OCR session per worker. The documents keep the
// batch's order whatever order the readings end in.
ImportOutcome runImportBatch(const std::vector<FileInput>& files, std::set<std::string> knownKeys,
                             const BatchReading& reading);
// The same, one file at a time on the calling thread.
ImportOutcome runImportBatch(const std::vector<FileInput>& files, std::set<std::string> knownKeys,
                             const std::function<DossierDocument(const FileInput&)>& read);

// Readers worth starting for `files` accepted files on this machine: one per core, at
// most 4 (each OCR engine holds its own French model), never more than the files.
std::size_t batchWorkers(std::size_t files);

// Engines worth starting for the pages of one PDF when `fileWorkers` files are read at
// once: the cores (at most 4) the file readers leave, at least one.
std::size_t pageWorkers(std::size_t fileWorkers);

// Fresh id, current time, counts by reading status (not_needed is not counted),
// kept names in order and the refusals.
ImportReport makeImportReport(const ImportOutcome& outcome);

// Puts the report in front of the vault's reports (created when absent), 12 kept.
void recordImportReport(Vault& vault, ImportReport report);

// What the vault receives: the kept documents in front (batch order kept), one
// "Document importé : ${name}" timeline entry each at the level of its urgency,
// and the batch's report — also when every file was refused.
void applyImportOutcome(Vault& vault, const ImportOutcome& outcome);

// "Aucun document importé" when nothing was kept; else "${count} document(s)
// importé(s), OCR texte réussi : ${success}" with ", à relire : ${failed}" and
// ", refusé(s) : ${refused}" when those counts are not zero.
std::string importLastAction(const ImportOutcome& outcome);

// The progress line of a PDF being read: "Page 3/12 · courrier.pdf".
std::string importPageLine(int pagesRead, int pagesToRead, const std::string& fileName);

// The warning lines joined by single spaces (the action's last error; empty when none).
std::string importLastError(const ImportOutcome& outcome);

// The message box after the batch: the warning lines one per line when nothing
// was kept; "Import terminé avec avertissements :" and the lines otherwise; empty
// when there is nothing to show.
std::string importWarningMessage(const ImportOutcome& outcome);

}  // namespace ombrivel
