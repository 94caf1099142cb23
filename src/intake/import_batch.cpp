#include "intake/import_batch.h"

#include "core/clock.h"
#include "core/ids.h"
#include "intake/file_check.h"

namespace ombrivel {

namespace {

constexpr std::size_t kKeptImportReports = 12;

std::string joined(const std::vector<std::string>& lines, const char* separator) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += separator;
    out += line;
  }
  return out;
}

int countStatus(const std::vector<DossierDocument>& documents, OcrStatus status) {
  int n = 0;
  for (const DossierDocument& d : documents)
    if (d.ocrStatus == status) ++n;
  return n;
}

}  // namespace

ImportOutcome runImportBatch(const std::vector<FileInput>& files, std::set<std::string> knownKeys,
                             const std::function<DossierDocument(const FileInput&)>& read) {
  ImportOutcome outcome;
  for (const FileInput& file : files) {
    if (std::optional<ImportRefusal> refusal = checkFile(file, knownKeys)) {
      outcome.warnings.push_back(refusal->fileName + " ignoré : " + refusal->reason + ".");
      outcome.refusals.push_back(std::move(*refusal));
      continue;
    }
    outcome.documents.push_back(read(file));
    knownKeys.insert(duplicateKey(file.name, file.size));
  }
  return outcome;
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
  if (reports.size() > kKeptImportReports) reports.resize(kKeptImportReports);
}

void applyImportOutcome(Vault& vault, const ImportOutcome& outcome) {
  vault.documents.insert(vault.documents.begin(), outcome.documents.begin(), outcome.documents.end());
  for (const DossierDocument& d : outcome.documents)
    addTimelineEntry(vault, "Document importé : " + d.name, urgencyLevel(d.urgency));
  recordImportReport(vault, makeImportReport(outcome));
}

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

std::string importLastError(const ImportOutcome& outcome) { return joined(outcome.warnings, " "); }

std::string importWarningMessage(const ImportOutcome& outcome) {
  if (outcome.warnings.empty()) return "";
  if (outcome.documents.empty()) return joined(outcome.warnings, "\n");
  return "Import terminé avec avertissements :\n" + joined(outcome.warnings, "\n");
}

}  // namespace ombrivel
