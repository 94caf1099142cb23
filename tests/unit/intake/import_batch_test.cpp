// The pure course of a batch: kept and refused files, the report, the vault's
// changes and the texts shown afterwards. The reader is faked: reading is tested
// on its own.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "intake/file_check.h"
#include "intake/import_batch.h"

namespace ombrivel {
namespace {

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
  return runImportBatch(files, std::move(known), [&](const FileInput& f) { return reader(f); });
}

TEST(ImportBatch, SameFileTwiceInOneBatchAndInALaterOne) {
  FakeReader reader;
  ImportOutcome first = runBatch({offered("Avis.pdf", "application/pdf", 1200),
                                  offered("AVIS.PDF", "application/pdf", 1200)}, reader);
  ASSERT_EQ(first.documents.size(), 1u);
  ASSERT_EQ(first.refusals.size(), 1u);
  EXPECT_EQ(first.refusals[0].code, "duplicate_file");
  EXPECT_EQ(first.warnings, std::vector<std::string>{"AVIS.PDF ignoré : doublon probable deja present dans le coffre."});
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
  EXPECT_EQ(importLastError(o),
            "vide.txt ignoré : fichier vide. lettre.docx ignoré : format non supporte pour la lecture locale.");
  EXPECT_EQ(importWarningMessage(o),
            "Import terminé avec avertissements :\nvide.txt ignoré : fichier vide.\n"
            "lettre.docx ignoré : format non supporte pour la lecture locale.");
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
  EXPECT_EQ(importWarningMessage(o),
            "fichier sans nom ignoré : fichier vide.\nx.exe ignoré : format non supporte pour la lecture locale.");
  Vault vault;
  applyImportOutcome(vault, o);
  EXPECT_TRUE(vault.documents.empty());
  EXPECT_TRUE(vault.timeline.empty());
  ASSERT_TRUE(vault.importReports.has_value());
  ASSERT_EQ(vault.importReports->size(), 1u);
  EXPECT_EQ((*vault.importReports)[0].importedCount, 0);
  EXPECT_EQ((*vault.importReports)[0].rejectedCount, 2);
}

TEST(ImportBatch, StatusCountsInTheLineAndTheReport) {
  FakeReader reader;
  reader.statuses = {{"b.pdf", OcrStatus::partial},     {"c.pdf", OcrStatus::failed},
                     {"d.pdf", OcrStatus::unsupported}, {"e.gif", OcrStatus::not_needed},
                     {"f.png", OcrStatus::failed}};
  ImportOutcome o = runBatch({offered("a.pdf", "", 1), offered("b.pdf", "", 2), offered("c.pdf", "", 3),
                              offered("d.pdf", "", 4), offered("e.gif", "", 5), offered("f.png", "", 6)}, reader);
  // partial, unsupported and not_needed are neither successes nor failures.
  EXPECT_EQ(importLastAction(o), "6 document(s) importé(s), OCR texte réussi : 1, à relire : 2");
  EXPECT_EQ(importLastError(o), "");
  EXPECT_EQ(importWarningMessage(o), "");
  ImportReport r = makeImportReport(o);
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
  applyImportOutcome(vault, runBatch({offered("urgent.pdf", "", 1), offered("attention.pdf", "", 2),
                                      offered("normal.pdf", "", 3)}, reader));
  ASSERT_EQ(vault.documents.size(), 4u);
  EXPECT_EQ(vault.documents[0].name, "urgent.pdf");
  EXPECT_EQ(vault.documents[2].name, "normal.pdf");
  EXPECT_EQ(vault.documents[3].name, "ancien.pdf");
  std::map<std::string, AlertLevel> levels;
  for (const TimelineEntry& e : vault.timeline) levels[e.label] = e.level;
  EXPECT_EQ(levels, (std::map<std::string, AlertLevel>{{"Document importé : urgent.pdf", AlertLevel::danger},
                                                       {"Document importé : attention.pdf", AlertLevel::warning},
                                                       {"Document importé : normal.pdf", AlertLevel::info}}));
}

TEST(ImportBatch, TwelveNewestReportsAreKept) {
  Vault vault;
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
