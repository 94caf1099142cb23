#include "core/records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/clock.h"
#include "core/ids.h"

namespace ombrivel {
namespace {

std::vector<std::string> textList(const Json& j, const char* key) {
  std::vector<std::string> out;
  for (const auto& item : jsonList(j, key))
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

std::optional<std::string> optText(const Json& j, const char* key) {
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::int64_t> optInt(const Json& j, const char* key) {
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  return static_cast<std::int64_t>(it->get<double>());
}

std::int64_t intOr(const Json& j, const char* key, std::int64_t fallback = 0) {
  return optInt(j, key).value_or(fallback);
}

// Whole numbers are written as integers so the text matches what JavaScript writes.
Json number(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<std::int64_t>(v);
  return v;
}

}  // namespace

bool DossierDocument::hasIntent(const std::string& code) const {
  return std::find(intents.begin(), intents.end(), code) != intents.end();
}

Json toJson(const std::vector<std::string>& texts) {
  Json out = Json::array();
  for (const auto& t : texts) out.push_back(t);
  return out;
}

Json toJson(const DossierDocument& d) {
  Json j = Json::object();
  j["id"] = d.id;
  j["name"] = d.name;
  j["type"] = d.type;
  j["size"] = d.size;
  j["addedAt"] = d.addedAt;
  j["organization"] = d.organization;
  if (d.detectedDate) j["detectedDate"] = *d.detectedDate;
  j["urgency"] = d.urgency;
  j["notes"] = toJson(d.notes);
  j["suggestedActions"] = toJson(d.suggestedActions);
  j["intents"] = toJson(d.intents);
  j["confidence"] = number(d.confidence);
  if (d.ocrStatus) j["ocrStatus"] = *d.ocrStatus;
  if (d.ocrText) j["ocrText"] = *d.ocrText;
  if (d.ocrError) j["ocrError"] = *d.ocrError;
  if (d.readingQuality) j["readingQuality"] = *d.readingQuality;
  if (d.extractedChars) j["extractedChars"] = *d.extractedChars;
  if (d.pageCount) j["pageCount"] = *d.pageCount;
  if (d.needsReview) j["needsReview"] = *d.needsReview;
  return j;
}

DossierDocument documentFromJson(const Json& j) {
  DossierDocument d;
  d.id = jsonText(j, "id");
  d.name = jsonText(j, "name");
  d.type = jsonText(j, "type");
  d.size = intOr(j, "size");
  d.addedAt = jsonText(j, "addedAt");
  d.organization = jsonText(j, "organization");
  d.detectedDate = optText(j, "detectedDate");
  d.urgency = jsonText(j, "urgency", "normal");
  d.notes = textList(j, "notes");
  d.suggestedActions = textList(j, "suggestedActions");
  d.intents = textList(j, "intents");
  d.confidence = jsonNumber(j, "confidence", 0);
  d.ocrStatus = optText(j, "ocrStatus");
  d.ocrText = optText(j, "ocrText");
  d.ocrError = optText(j, "ocrError");
  d.readingQuality = optText(j, "readingQuality");
  d.extractedChars = optInt(j, "extractedChars");
  d.pageCount = optInt(j, "pageCount");
  if (j.is_object() && j.contains("needsReview") && j["needsReview"].is_boolean())
    d.needsReview = j["needsReview"].get<bool>();
  return d;
}

std::vector<DossierDocument> documentsFromJson(const Json& list) {
  std::vector<DossierDocument> out;
  if (!list.is_array()) return out;
  for (const auto& item : list)
    if (item.is_object()) out.push_back(documentFromJson(item));
  return out;
}

Json toJson(const std::vector<DossierDocument>& documents) {
  Json out = Json::array();
  for (const auto& d : documents) out.push_back(toJson(d));
  return out;
}

Json toJson(const TimelineEntry& e) {
  return Json{{"id", e.id}, {"label", e.label}, {"date", e.date}, {"level", e.level}};
}

TimelineEntry timelineEntryFromJson(const Json& j) {
  return {jsonText(j, "id"), jsonText(j, "label"), jsonText(j, "date"), jsonText(j, "level", "info")};
}

Json toJson(const ImportRefusal& r) {
  return Json{{"id", r.id}, {"fileName", r.fileName}, {"size", r.size}, {"code", r.code}, {"reason", r.reason}};
}

Json toJson(const ImportReport& r) {
  Json issues = Json::array();
  for (const auto& i : r.issues) issues.push_back(toJson(i));
  return Json{{"id", r.id},
              {"importedAt", r.importedAt},
              {"importedCount", r.importedCount},
              {"rejectedCount", r.rejectedCount},
              {"ocrSuccess", r.ocrSuccess},
              {"ocrPartial", r.ocrPartial},
              {"ocrFailed", r.ocrFailed},
              {"ocrUnsupported", r.ocrUnsupported},
              {"importedFiles", toJson(r.importedFiles)},
              {"issues", issues}};
}

ImportReport importReportFromJson(const Json& j) {
  ImportReport r;
  r.id = jsonText(j, "id");
  r.importedAt = jsonText(j, "importedAt");
  r.importedCount = static_cast<int>(intOr(j, "importedCount"));
  r.rejectedCount = static_cast<int>(intOr(j, "rejectedCount"));
  r.ocrSuccess = static_cast<int>(intOr(j, "ocrSuccess"));
  r.ocrPartial = static_cast<int>(intOr(j, "ocrPartial"));
  r.ocrFailed = static_cast<int>(intOr(j, "ocrFailed"));
  r.ocrUnsupported = static_cast<int>(intOr(j, "ocrUnsupported"));
  r.importedFiles = textList(j, "importedFiles");
  for (const auto& i : jsonList(j, "issues"))
    r.issues.push_back({jsonText(i, "id"), jsonText(i, "fileName"), intOr(i, "size"), jsonText(i, "code"),
                        jsonText(i, "reason")});
  return r;
}

Json toJson(const MobileImportRecord& r) {
  return Json{{"id", r.id},
              {"source", r.source},
              {"importedAt", r.importedAt},
              {"count", r.count},
              {"warnings", toJson(r.warnings)},
              {"received", toJson(r.received)},
              {"missing", toJson(r.missing)},
              {"alerts", toJson(r.alerts)},
              {"documents", toJson(r.documents)}};
}

MobileImportRecord mobileImportRecordFromJson(const Json& j) {
  MobileImportRecord r;
  r.id = jsonText(j, "id");
  r.source = jsonText(j, "source", "Ombrivel Mobile");
  r.importedAt = jsonText(j, "importedAt");
  r.count = static_cast<int>(intOr(j, "count"));
  r.warnings = textList(j, "warnings");
  r.received = textList(j, "received");
  r.missing = textList(j, "missing");
  r.alerts = textList(j, "alerts");
  r.documents = textList(j, "documents");
  return r;
}

Json toJson(const MobileExportRecord& r) {
  return Json{{"id", r.id},         {"exportedAt", r.exportedAt}, {"mode", r.mode},
              {"documentsCount", r.documentsCount}, {"status", r.status}, {"score", r.score}};
}

MobileExportRecord mobileExportRecordFromJson(const Json& j) {
  return {jsonText(j, "id"),         jsonText(j, "exportedAt"),
          jsonText(j, "mode"),       static_cast<int>(intOr(j, "documentsCount")),
          jsonText(j, "status"),     static_cast<int>(intOr(j, "score"))};
}

Json toJson(const Consents& c) {
  return Json{{"legalAccepted", c.legalAccepted},
              {"sensitiveDataAccepted", c.sensitiveDataAccepted},
              {"localAnalysisAccepted", c.localAnalysisAccepted}};
}

Json toJson(const DossierAlert& a) { return Json{{"title", a.title}, {"message", a.message}, {"level", a.level}}; }

DossierAlert alertFromJson(const Json& j) {
  return {jsonText(j, "title"), jsonText(j, "message"), jsonText(j, "level", "info")};
}

Json toJson(const std::vector<DossierAlert>& alerts) {
  Json out = Json::array();
  for (const auto& a : alerts) out.push_back(toJson(a));
  return out;
}

Json toJson(const Vault& v) {
  Json j = Json::object();
  j["version"] = v.version;
  j["createdAt"] = v.createdAt;
  j["role"] = v.role;
  j["documents"] = toJson(v.documents);
  Json timeline = Json::array();
  for (const auto& e : v.timeline) timeline.push_back(toJson(e));
  j["timeline"] = timeline;
  Json imports = Json::array();
  for (const auto& r : v.mobileImportHistory) imports.push_back(toJson(r));
  j["mobileImportHistory"] = imports;
  Json exports = Json::array();
  for (const auto& r : v.mobileExportHistory) exports.push_back(toJson(r));
  j["mobileExportHistory"] = exports;
  j["consents"] = toJson(v.consents);
  if (v.importReports) {
    Json reports = Json::array();
    for (const auto& r : *v.importReports) reports.push_back(toJson(r));
    j["importReports"] = reports;
  }
  return j;
}

Vault vaultFromJson(const Json& j) {
  if (!j.is_object()) throw std::runtime_error("Coffre illisible : contenu inattendu.");
  Vault v;
  v.version = jsonText(j, "version");
  v.createdAt = jsonText(j, "createdAt");
  v.role = jsonText(j, "role", "home");
  v.documents = documentsFromJson(jsonList(j, "documents"));
  for (const auto& e : jsonList(j, "timeline"))
    if (e.is_object()) v.timeline.push_back(timelineEntryFromJson(e));
  for (const auto& r : jsonList(j, "mobileImportHistory"))
    if (r.is_object()) v.mobileImportHistory.push_back(mobileImportRecordFromJson(r));
  for (const auto& r : jsonList(j, "mobileExportHistory"))
    if (r.is_object()) v.mobileExportHistory.push_back(mobileExportRecordFromJson(r));
  if (j.contains("consents") && j["consents"].is_object()) {
    const Json& c = j["consents"];
    v.consents = {jsonBool(c, "legalAccepted"), jsonBool(c, "sensitiveDataAccepted"),
                  jsonBool(c, "localAnalysisAccepted")};
  }
  if (j.contains("importReports") && j["importReports"].is_array()) {
    v.importReports.emplace();
    for (const auto& r : j["importReports"])
      if (r.is_object()) v.importReports->push_back(importReportFromJson(r));
  }
  return v;
}

void addTimelineEntry(Vault& vault, const std::string& label, const std::string& level) {
  vault.timeline.insert(vault.timeline.begin(), TimelineEntry{randomUuid(), label, nowIso(), level});
}

std::string urgencyLevel(const std::string& urgency) {
  if (urgency == "urgent") return "danger";
  if (urgency == "attention") return "warning";
  return "info";
}

std::string formatByteSize(std::int64_t bytes) {
  char buf[48];
  if (bytes > 1048576) {
    // Exact integer rounding, halves up, as JavaScript's toFixed(1) does on this value.
    long long tenths = static_cast<long long>((bytes * 10 + 524288) / 1048576);
    std::snprintf(buf, sizeof buf, "%lld.%lld Mo", tenths / 10, tenths % 10);
  } else if (bytes > 1024) {
    // JavaScript's Math.round: halves go up.
    std::snprintf(buf, sizeof buf, "%lld Ko", static_cast<long long>(std::floor(static_cast<double>(bytes) / 1024.0 + 0.5)));
  } else {
    std::snprintf(buf, sizeof buf, "%lld o", static_cast<long long>(bytes));
  }
  return buf;
}

std::string readingLabel(const DossierDocument& d) {
  const std::string status = d.ocrStatus.value_or("");
  if (status == "success") return d.readingQuality.value_or("") == "complete" ? "texte lu" : "texte lu à vérifier";
  if (status == "partial") return "lecture partielle";
  if (status == "failed") return "à relire";
  if (status == "unsupported") return "non dispo";
  return "non requis";
}

}  // namespace ombrivel
