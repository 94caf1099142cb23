// Importing dropped or chosen files, and the text review of one document.
#include "ui/shell/actions.h"
#include "core/ids.h"
#include "intake/file_check.h"
#include "intake/import_batch.h"
#include "intake/import_document.h"
#include "intake/ocr_session.h"
#include "intake/text_review.h"

namespace ombrivel {
namespace {

// The local analysis needs the person's consent once per vault (not in a demonstration).
bool localAnalysisAllowed(App& app) {
  AppState& s = app.state();
  if (s.vault->consents.localAnalysisAccepted || s.demoMode) return true;
  if (!app.ui().confirm("Autoriser l'analyse locale de ces documents pour les classer ? Aucun envoi serveur."))
    return false;
  s.vault->consents.localAnalysisAccepted = true;
  return true;
}

// The files as the page describes them; their bytes are asked for only once accepted.
std::vector<FileInput> offeredFiles(const Json& list) {
  std::vector<FileInput> files;
  for (const auto& f : list) {
    FileInput in;
    in.name = jsonText(f, "name");
    in.mimeType = jsonText(f, "type");
    in.size = static_cast<std::int64_t>(jsonNumber(f, "size", 0));
    files.push_back(std::move(in));
  }
  return files;
}

// Reads the batch with one reader per core, each with its own OCR engine: a reader loads
// the French model once for the whole batch, at its first image. The page hands the
// files' bytes over one at a time, on this thread, a little ahead of the readers; the
// progress line names each file as its reading ends, and each page of a PDF as it is
// read ("Page 3/12 · courrier.pdf"), when the person may also stop the batch.
ImportOutcome readBatch(App& app, const std::vector<FileInput>& files) {
  AppState& s = app.state();
  const std::size_t total = files.size();
  std::set<std::string> keys = duplicateKeys(s.vault->documents);
  std::size_t accepted = 0;
  for (const FileInput& f : files) accepted += checkFile(f, keys) ? 0 : 1;
  BatchReading reading;
  reading.workers = batchWorkers(accepted);
  // The cores the file readers leave read the pages of a scanned PDF (one PDF alone gets them all).
  reading.pageWorkers = pageWorkers(reading.workers);
  std::vector<std::unique_ptr<OcrSession>> engines(reading.workers);
  std::vector<std::size_t> loadedIndexes;  // batch position of each file handed over
  reading.load = [&](const FileInput& file, std::size_t batchIndex) {
    loadedIndexes.push_back(batchIndex);
    FileInput loaded = file;
    std::optional<std::string> bytes = app.ui().readFileBytes(static_cast<int>(batchIndex));
    if (bytes) loaded.bytes = std::move(*bytes);
    else loaded.bytes = std::string();  // the page could not read it: an empty reading, never a crash
    return loaded;
  };
  reading.readPages = [&engines](const FileInput& file, std::size_t worker, const ReadingControl& control) {
    return readAndClassifyFile(file, *engines[worker], control);
  };
  reading.page = [&](std::size_t position, int pagesRead, int pagesToRead) {
    s.lastAction = importPageLine(pagesRead, pagesToRead, files[loadedIndexes[position]].name);
    app.render();
    return app.ui().showProgress();
  };
  reading.done = [&](const DossierDocument& d, std::size_t position, std::size_t) {
    s.lastAction = "Import en cours... " + std::to_string(loadedIndexes[position] + 1) + "/" + std::to_string(total) +
                   " · " + d.name;
    app.render();
  };
  for (auto& engine : engines) engine = std::make_unique<OcrSession>();
  // The engines (about 100 MB each) go when this returns, not at the end of the action.
  s.importRunning = true;
  struct Running {
    AppState& s;
    ~Running() { s.importRunning = false; }
  } running{s};
  return runImportBatch(files, keys, reading);
}

// Files the outcome into the open vault, saves, and shows the dossier (or the warning
// alone when nothing was kept).
void keepOutcome(App& app, const ImportOutcome& outcome) {
  AppState& s = app.state();
  applyImportOutcome(*s.vault, outcome);
  documentsChanged(s);
  s.lastError = importLastError(outcome);
  s.lastAction = importLastAction(outcome);
  std::string warning = importWarningMessage(outcome);
  app.saveVault();
  if (outcome.documents.empty()) {
    if (!warning.empty()) app.ui().alert(warning);
    app.render();
    return;
  }
  app.render();
  if (!warning.empty()) app.ui().alert(warning);
  app.switchSection("dossier");
}

void importFiles(App& app, const Json& args) {
  AppState& s = app.state();
  const Json& list = jsonList(args, "files");
  if (!s.vault || list.empty() || !localAnalysisAllowed(app)) return;
  // The batch belongs to the vault it started with; it is checked again before writing.
  const std::uint64_t startedWith = s.vaultGeneration;
  const std::vector<FileInput> files = offeredFiles(list);
  s.lastAction = "Import en cours...";
  app.render();
  const ImportOutcome outcome = readBatch(app, files);
  if (outcome.cancelled) {
    s.lastAction = "Import annulé : aucun document ajouté";
    app.render();
    return;
  }
  if (!s.vault || s.vaultGeneration != startedWith) {
    app.reportError("Import interrompu : le coffre a été fermé ou remplacé pendant la lecture. Aucun document n'a été "
                    "ajouté.");
    app.render();
    return;
  }
  keepOutcome(app, outcome);
}

void reviewDocument(App& app, const Json& args) {
  AppState& s = app.state();
  if (!s.vault) return;
  std::string id = jsonText(args, "id");
  auto it = std::find_if(s.vault->documents.begin(), s.vault->documents.end(),
                         [&](const DossierDocument& d) { return d.id == id; });
  if (it == s.vault->documents.end()) return;
  std::optional<std::string> answer = app.ui().prompt(
      "Texte reconnu ou extrait à analyser. Corrigez ou collez le contenu utile du document. Aucun envoi serveur.",
      it->ocrText.value_or(""));
  if (!answer) return;
  // The question may have let other work run: find the document again.
  it = std::find_if(s.vault->documents.begin(), s.vault->documents.end(),
                    [&](const DossierDocument& d) { return d.id == id; });
  if (!s.vault || it == s.vault->documents.end()) return;
  *it = reviewDocumentWithText(*it, *answer);
  documentsChanged(s);
  bool stillToReview = it->needsReview.value_or(false);
  std::string name = it->name;
  addTimelineEntry(*s.vault, "Texte relu / corrigé : " + name, stillToReview ? AlertLevel::warning : AlertLevel::info);
  s.lastAction = "Texte du document relu : " + name;
  app.saveVault();
  app.switchSection("dossier");
}

}  // namespace

void registerImportActions(ActionTable& t) {
  t["importFiles"] = importFiles;
  t["reviewDocument"] = reviewDocument;
}

}  // namespace ombrivel
