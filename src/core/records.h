#pragma once
// The records every subsystem shares: one DossierDocument per document, and the Vault
// that holds the dossier. Each record's member list below is its stored JSON form in
// vaults and backups (names and order): keep it exactly as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"

namespace ombrivel {

// The closed value sets the records store as text.
enum class Urgency { normal, attention, urgent };
OMBRIVEL_ENUM_TEXT(Urgency, normal, attention, urgent)

// Level of an alert or a timeline entry.
enum class AlertLevel { info, warning, danger };
OMBRIVEL_ENUM_TEXT(AlertLevel, info, warning, danger)

enum class OcrStatus { success, partial, failed, unsupported, not_needed };
OMBRIVEL_ENUM_TEXT(OcrStatus, success, partial, failed, unsupported, not_needed)

enum class ReadingQuality { complete, partial, uncertain, metadata_only };
OMBRIVEL_ENUM_TEXT(ReadingQuality, complete, partial, uncertain, metadata_only)

// The person using the program: at home, or a professional beside them.
enum class Role { home, pro };
OMBRIVEL_ENUM_TEXT(Role, home, pro)

struct DossierDocument {
  std::string id;
  std::string name;
  std::string type;
  std::int64_t size = 0;
  std::string addedAt;
  std::string organization;
  std::optional<std::string> detectedDate;
  Urgency urgency = Urgency::normal;
  std::vector<std::string> notes;
  std::vector<std::string> suggestedActions;
  std::vector<std::string> intents;
  double confidence = 0;
  std::optional<OcrStatus> ocrStatus;
  std::optional<std::string> ocrText;
  std::optional<std::string> ocrError;
  std::optional<ReadingQuality> readingQuality;
  std::optional<std::int64_t> extractedChars;
  std::optional<std::int64_t> pageCount;
  std::optional<bool> needsReview;
  // The day the person says the letter reached them (yyyy-mm-dd): appeal delays run from
  // the notification, which the letter's own date only approaches.
  std::optional<std::string> receivedOn;

  bool hasIntent(const std::string& code) const;
};
OMBRIVEL_RECORD(DossierDocument, id, name, type, size, addedAt, organization, detectedDate, urgency, notes,
                suggestedActions, intents, confidence, ocrStatus, ocrText, ocrError, readingQuality, extractedChars,
                pageCount, needsReview, receivedOn)

struct TimelineEntry {
  std::string id;
  std::string label;
  std::string date;
  AlertLevel level = AlertLevel::info;
};
OMBRIVEL_RECORD(TimelineEntry, id, label, date, level)

struct ImportRefusal {
  std::string id;
  std::string fileName;
  std::int64_t size = 0;
  std::string code;
  std::string reason;
};
OMBRIVEL_RECORD(ImportRefusal, id, fileName, size, code, reason)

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
OMBRIVEL_RECORD(ImportReport, id, importedAt, importedCount, rejectedCount, ocrSuccess, ocrPartial, ocrFailed,
                ocrUnsupported, importedFiles, issues)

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
OMBRIVEL_RECORD(MobileImportRecord, id, source, importedAt, count, warnings, received, missing, alerts, documents)

struct MobileExportRecord {
  std::string id;
  std::string exportedAt;
  std::string mode;  // file | clipboard
  int documentsCount = 0;
  std::string status;
  int score = 0;
};
OMBRIVEL_RECORD(MobileExportRecord, id, exportedAt, mode, documentsCount, status, score)

struct Consents {
  bool legalAccepted = false;
  bool sensitiveDataAccepted = false;
  bool localAnalysisAccepted = false;
};
OMBRIVEL_RECORD(Consents, legalAccepted, sensitiveDataAccepted, localAnalysisAccepted)

struct DossierAlert {
  std::string title;
  std::string message;
  AlertLevel level = AlertLevel::info;
};
OMBRIVEL_RECORD(DossierAlert, title, message, level)

struct Vault {
  std::string version;
  std::string createdAt;
  Role role = Role::home;
  std::vector<DossierDocument> documents;
  std::vector<TimelineEntry> timeline;
  std::vector<MobileImportRecord> mobileImportHistory;
  std::vector<MobileExportRecord> mobileExportHistory;
  Consents consents;
  // Absent until the first file import; the stored JSON keeps that absence.
  std::optional<std::vector<ImportReport>> importReports;
};
OMBRIVEL_RECORD(Vault, version, createdAt, role, documents, timeline, mobileImportHistory, mobileExportHistory,
                consents, importReports)

// Throws std::runtime_error when j is not an object; otherwise reads tolerantly.
Vault vaultFromJson(const Json& j);

// Puts a fresh entry (new id, current time) at the front of the timeline.
void addTimelineEntry(Vault& vault, const std::string& label, AlertLevel level = AlertLevel::info);
// The same for several entries at once, in one move of the timeline: as many calls of
// addTimelineEntry in order would leave them (the last one first), with one time.
void addTimelineEntries(Vault& vault, const std::vector<std::pair<std::string, AlertLevel>>& entries);

// urgent → danger, attention → warning, normal → info.
AlertLevel urgencyLevel(Urgency urgency);

// A document's labels without its read text: name, type, organisation, then its notes,
// suggested actions and intents, joined by blanks.
std::string documentLabels(const DossierDocument& d);

// "25.0 Mo", "12 Ko", "1024 o": strict comparisons with 1 024 and 1 048 576.
std::string formatByteSize(std::int64_t bytes);

// "texte lu", "texte lu à vérifier", "lecture partielle", "à relire", "non dispo", "non requis".
std::string readingLabel(const DossierDocument& d);

}  // namespace ombrivel
