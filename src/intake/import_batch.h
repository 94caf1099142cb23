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

namespace ombrivel {

struct ImportOutcome {
  std::vector<DossierDocument> documents;  // kept, in batch order
  std::vector<ImportRefusal> refusals;     // in batch order
  std::vector<std::string> warnings;       // "${fileName} ignoré : ${reason}."
};

// Checks each file in order against `knownKeys` (the vault's keys, then the keys of
// files accepted earlier in the batch) and hands accepted ones to `read`, usually
// readAndClassifyFile bound to the batch's OCR session. Files are read one at a time.
ImportOutcome runImportBatch(const std::vector<FileInput>& files, std::set<std::string> knownKeys,
                             const std::function<DossierDocument(const FileInput&)>& read);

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

// The warning lines joined by single spaces (the action's last error; empty when none).
std::string importLastError(const ImportOutcome& outcome);

// The message box after the batch: the warning lines one per line when nothing
// was kept; "Import terminé avec avertissements :" and the lines otherwise; empty
// when there is nothing to show.
std::string importWarningMessage(const ImportOutcome& outcome);

}  // namespace ombrivel
