/*
 * Instantiates the JSON writer and reader of each stored record, and derives labels and levels
 * from them for display. Loading starts at vaultFromJson, which checks only the outermost value
 * before the tolerant member-by-member reading takes over. The timeline helpers keep the newest
 * entry first.
 */
#include "core/records.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <stdexcept>

#include "core/clock.h"
#include "core/ids.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DossierDocument)
OMBRIVEL_RECORD_DEFINE(TimelineEntry)
OMBRIVEL_RECORD_DEFINE(ImportRefusal)
OMBRIVEL_RECORD_DEFINE(ImportReport)
OMBRIVEL_RECORD_DEFINE(MobileImportRecord)
OMBRIVEL_RECORD_DEFINE(MobileExportRecord)
OMBRIVEL_RECORD_DEFINE(Consents)
OMBRIVEL_RECORD_DEFINE(DossierAlert)
OMBRIVEL_RECORD_DEFINE(Vault)

bool DossierDocument::hasIntent(const std::string& code) const {
  return std::find(intents.begin(), intents.end(), code) != intents.end();
}

std::string documentLabels(const DossierDocument& d) {
  std::string text = d.name + ' ' + d.type + ' ' + d.organization;
  for (const auto* list : {&d.notes, &d.suggestedActions, &d.intents})
    for (const std::string& item : *list) text += ' ' + item;
  return text;
}

Vault vaultFromJson(const Json& j) {
  // The tolerant reader returns silently on a non-object, so without this check such content would
  // open as an empty default vault.
  if (!j.is_object()) throw std::runtime_error("Coffre illisible : contenu inattendu.");
  return fromJson<Vault>(j);
}

void addTimelineEntry(Vault& vault, const std::string& label, AlertLevel level) {
  vault.timeline.insert(vault.timeline.begin(), TimelineEntry{randomUuid(), label, nowIso(), level});
}

void addTimelineEntries(Vault& vault, const std::vector<std::pair<std::string, AlertLevel>>& entries) {
  const std::string at = nowIso();
  std::vector<TimelineEntry> added;
  added.reserve(entries.size());
  // Walked backwards so that entries A, B land as B, A ahead of the old ones; the single insert
  // then shifts the existing timeline once.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) added.push_back({randomUuid(), it->first, at, it->second});
  vault.timeline.insert(vault.timeline.begin(), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
}

AlertLevel urgencyLevel(Urgency urgency) {
  switch (urgency) {
    case Urgency::urgent: return AlertLevel::danger;
    case Urgency::attention: return AlertLevel::warning;
    case Urgency::normal: break;
  }
  return AlertLevel::info;
}

std::string formatByteSize(std::int64_t bytes) {
  char buf[48];
  // Exactly 1048576 bytes still prints as "1024 Ko". Above that, 26214400 bytes give 250 tenths,
  // split into "25.0 Mo".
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
  // An absent status reads the same as not_needed.
  if (!d.ocrStatus) return "non requis";
  switch (*d.ocrStatus) {
    case OcrStatus::success:
      // An absent readingQuality compares unequal to complete, so a successful reading without a
      // recorded quality is still shown as to be checked.
      return d.readingQuality == ReadingQuality::complete ? "texte lu" : "texte lu à vérifier";
    case OcrStatus::partial: return "lecture partielle";
    case OcrStatus::failed: return "à relire";
    case OcrStatus::unsupported: return "non dispo";
    case OcrStatus::not_needed: break;
  }
  return "non requis";
}

}  // namespace ombrivel
