#pragma once
// The records every subsystem shares: one DossierDocument per document, and the Vault
// that holds the dossier. JSON member names and order are the stored format of vaults
// and backups; keep them exactly as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace ombrivel {

struct DossierDocument {
  std::string id;
  std::string name;
  std::string type;
  std::int64_t size = 0;
  std::string addedAt;
  std::string organization;
  std::optional<std::string> detectedDate;
  std::string urgency = "normal";  // normal | attention | urgent
  std::vector<std::string> notes;
  std::vector<std::string> suggestedActions;
  std::vector<std::string> intents;
  double confidence = 0;
  std::optional<std::string> ocrStatus;       // success | partial | failed | unsupported | not_needed
  std::optional<std::string> ocrText;
  std::optional<std::string> ocrError;
  std::optional<std::string> readingQuality;  // complete | partial | uncertain | metadata_only
  std::optional<std::int64_t> extractedChars;
  std::optional<std::int64_t> pageCount;
  std::optional<bool> needsReview;

  bool hasIntent(const std::string& code) const;
};

struct TimelineEntry {
  std::string id;
  std::string label;
  std::string date;
  std::string level = "info";  // info | warning | danger
};

struct ImportRefusal {
  std::string id;
  std::string fileName;
  std::int64_t size = 0;
  std::string code;
  std::string reason;
};

struct ImportReport {
  std::string id;
  std::string importedAt;
  int importedCount = 0;
  int rejectedCount = 0;
  int ocrSuccess = 0;
  int ocrPartial = 0;
  int ocrFailed = 0;
  int ocrUnsupported = 0;
  std::vector<std::string> importedFiles;
  std::vector<ImportRefusal> issues;
};

struct MobileImportRecord {
  std::string id;
  std::string source = "Ombrivel Mobile";
  std::string importedAt;
  int count = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> received;
  std::vector<std::string> missing;
  std::vector<std::string> alerts;
  std::vector<std::string> documents;
};

struct MobileExportRecord {
  std::string id;
  std::string exportedAt;
  std::string mode;  // file | clipboard
  int documentsCount = 0;
  std::string status;
  int score = 0;
};

struct Consents {
  bool legalAccepted = false;
  bool sensitiveDataAccepted = false;
  bool localAnalysisAccepted = false;
};

struct DossierAlert {
  std::string title;
  std::string message;
  std::string level = "info";
};

struct Vault {
  std::string version;
  std::string createdAt;
  std::string role = "home";
  std::vector<DossierDocument> documents;
  std::vector<TimelineEntry> timeline;
  std::vector<MobileImportRecord> mobileImportHistory;
  std::vector<MobileExportRecord> mobileExportHistory;
  Consents consents;
  // Absent until the first file import; the stored JSON keeps that absence.
  std::optional<std::vector<ImportReport>> importReports;
};

// Member order is the stored format. Readers are tolerant: missing lists read as
// empty, wrong-typed members as absent, so an older or hand-edited vault still opens.
Json toJson(const DossierDocument& d);
Json toJson(const TimelineEntry& e);
Json toJson(const ImportRefusal& r);
Json toJson(const ImportReport& r);
Json toJson(const MobileImportRecord& r);
Json toJson(const MobileExportRecord& r);
Json toJson(const Consents& c);
Json toJson(const DossierAlert& a);
Json toJson(const Vault& v);

DossierDocument documentFromJson(const Json& j);
TimelineEntry timelineEntryFromJson(const Json& j);
ImportReport importReportFromJson(const Json& j);
MobileImportRecord mobileImportRecordFromJson(const Json& j);
MobileExportRecord mobileExportRecordFromJson(const Json& j);
DossierAlert alertFromJson(const Json& j);
Vault vaultFromJson(const Json& j);  // throws std::runtime_error when j is not an object

std::vector<DossierDocument> documentsFromJson(const Json& list);
Json toJson(const std::vector<DossierDocument>& documents);
Json toJson(const std::vector<DossierAlert>& alerts);
Json toJson(const std::vector<std::string>& texts);

// Puts a fresh entry (new id, current time) at the front of the timeline.
void addTimelineEntry(Vault& vault, const std::string& label, const std::string& level = "info");

// urgent → danger, attention → warning, anything else → info.
std::string urgencyLevel(const std::string& urgency);

// "25.0 Mo", "12 Ko", "1024 o": strict comparisons with 1 024 and 1 048 576.
std::string formatByteSize(std::int64_t bytes);

// "texte lu", "texte lu à vérifier", "lecture partielle", "à relire", "non dispo", "non requis".
std::string readingLabel(const DossierDocument& d);

}  // namespace ombrivel
