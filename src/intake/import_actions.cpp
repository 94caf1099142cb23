// Importing dropped or chosen files, and the text review of one document.
#include "app/actions.h"
#include "core/ids.h"
#include "intake/file_check.h"
#include "intake/import_batch.h"
#include "intake/import_document.h"
#include "intake/ocr_session.h"
#include "intake/text_review.h"

namespace ombrivel {
namespace {

void importFiles(App& app, const Json& args) {
  AppState& s = app.state();
  const Json& list = jsonList(args, "files");
  if (!s.vault || list.empty()) return;
  if (!s.vault->consents.localAnalysisAccepted && !s.demoMode) {
    if (!app.ui().confirm("Autoriser l'analyse locale de ces documents pour les classer ? Aucun envoi serveur."))
      return;
    s.vault->consents.localAnalysisAccepted = true;
  }
  // The batch belongs to the vault it started with; it is checked again before writing.
  const std::uint64_t startedWith = s.vaultGeneration;

  std::vector<FileInput> files;
  for (const auto& f : list) {
    FileInput in;
    in.name = jsonText(f, "name");
    in.mimeType = jsonText(f, "type");
    in.size = static_cast<std::int64_t>(jsonNumber(f, "size", 0));
    files.push_back(std::move(in));
  }
  s.lastAction = "Import en cours...";
  app.render();

  OcrSession ocr;  // the French model is loaded once for the whole batch, at the first image
  const size_t total = files.size();
  auto read = [&](const FileInput& file) {
    // runImportBatch hands out the elements of `files` themselves, in order.
    const int index = static_cast<int>(&file - files.data());
    s.lastAction = "Import en cours... " + std::to_string(index + 1) + "/" + std::to_string(total) + " · " + file.name;
    app.render();
    FileInput loaded = file;
    std::optional<std::string> bytes = app.ui().readFileBytes(index);
    if (bytes) loaded.bytes = std::move(*bytes);
    else loaded.bytes = std::string();  // the page could not read it: an empty reading, never a crash
    return readAndClassifyFile(loaded, ocr);
  };
  std::set<std::string> keys = duplicateKeys(s.vault->documents);
  ImportOutcome outcome = runImportBatch(files, keys, read);
  ocr.release();

  if (!s.vault || s.vaultGeneration != startedWith) {
    app.reportError("Import interrompu : le coffre a été fermé ou remplacé pendant la lecture. Aucun document n'a été "
                    "ajouté.");
    app.render();
    return;
  }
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
