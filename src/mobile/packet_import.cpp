/*
 * Imports mobile packets in two stages. planMobileImport reads and checks the pasted or loaded
 * text and returns either a failure or the packets with their warnings, without touching a vault.
 * importMobilePacketsInto then converts the packets and writes documents, one history record and
 * timeline entries; the warnings are passed back to it so that the record keeps them.
 */
#include "mobile/packet_import.h"

#include <algorithm>
#include <iterator>

#include "core/ids.h"
#include "mobile/digest.h"
#include "mobile/packet.h"
#include "mobile/packet_check.h"
#include "mobile/packet_split.h"

namespace ombrivel {
namespace {

std::string joinWithBlank(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
}

// Adds the entries of `from` not yet in `into`, keeping first-seen order, until `into`
// holds `limit`: the record keeps only the first few, and looking each new line up in
// every earlier one made a bundle of thousands of documents quadratic.
void addUnique(std::vector<std::string>& into, const std::vector<std::string>& from, std::size_t limit) {
  for (const auto& item : from) {
    // Tested before each item, so an item is compared with fewer than `limit` entries and the list
    // never grows past it.
    if (into.size() >= limit) return;
    if (std::find(into.begin(), into.end(), item) == into.end()) into.push_back(item);
  }
}

}  // namespace

MobileImportPlan planMobileImport(const std::string& text, const std::string& now) {
  MobileImportPlan plan;
  MobilePacketText read = readMobilePacketText(text, now);
  if (read.error) {
    plan.failure = *read.error;
    return plan;
  }
  MobilePacketCheck check = checkMobilePackets(read.packets);
  // One blocker from any packet refuses the whole bundle; the plan then carries the failure and no
  // packets.
  if (!check.blockers.empty()) {
    plan.failure = joinWithBlank(check.blockers);
    return plan;
  }
  plan.packets = std::move(read.packets);
  plan.warnings = std::move(check.warnings);
  // Reads plan.packets because read.packets has been moved from; one packet with readable text is
  // enough.
  plan.anyReadable = std::any_of(plan.packets.begin(), plan.packets.end(), [](const Json& p) {
    return !mobileReadableText(mobilePacketFromJson(p)).empty();
  });
  return plan;
}

std::string partialCompatibilityQuestion(const std::vector<std::string>& warnings) {
  std::string q = "Paquet mobile partiellement compatible :\n";
  for (const auto& w : warnings) q += w + "\n";
  return q + "\nImporter quand même avec relecture obligatoire ?";
}

// The returned span points into vault.documents, so it must not be used after that vector is
// resized or reordered.
std::span<const DossierDocument> importMobilePacketsInto(Vault& vault, const std::vector<Json>& packets,
                                                         const std::vector<std::string>& warnings,
                                                         const std::string& now, const MobileClassifier& classify) {
  std::vector<DossierDocument> documents;
  MobileImportRecord record;
  for (const Json& p : packets) {
    MobileImportDigest digest;
    documents.push_back(mobilePacketToDocument(p, now, classify, &digest));
    addUnique(record.received, digest.received, 8);
    addUnique(record.missing, digest.missing, 6);
    addUnique(record.alerts, digest.alerts, 6);
    addUnique(record.documents, digest.documents, 6);
  }
  // All conversions are finished by now and the vault is still untouched, so an exception from the
  // classifier leaves it as it was.
  if (documents.empty()) return {};

  const std::size_t added = documents.size();
  // New documents go in front in packet order: A and B imported over C give A, B, C.
  vault.documents.insert(vault.documents.begin(), std::make_move_iterator(documents.begin()),
                         std::make_move_iterator(documents.end()));
  documents.clear();
  // Taken after the insertion, which may reallocate the vector and would leave an earlier pointer
  // dangling.
  const std::span<const DossierDocument> inVault(vault.documents.data(), added);

  record.id = randomUuid();
  // The record covers the whole bundle but takes its source from the first packet alone.
  std::string source = packets.front().is_object() ? jsonText(packets.front(), "source") : "";
  record.source = source.empty() ? "Ombrivel Mobile" : source;
  record.importedAt = now;
  record.count = static_cast<int>(packets.size());
  record.warnings = warnings;
  vault.mobileImportHistory.insert(vault.mobileImportHistory.begin(), std::move(record));
  if (vault.mobileImportHistory.size() > kMobileImportHistoryLimit)
    vault.mobileImportHistory.resize(kMobileImportHistoryLimit);

  std::vector<std::pair<std::string, AlertLevel>> entries;
  entries.reserve(inVault.size());
  for (const auto& d : inVault) entries.emplace_back("Paquet mobile importé : " + d.name, urgencyLevel(d.urgency));
  addTimelineEntries(vault, entries);
  return inVault;
}

// Every size other than one takes the counted form, so front() is reached only when an element
// exists.
std::string mobileImportLastAction(std::span<const DossierDocument> documents) {
  if (documents.size() == 1) return "Paquet mobile importé : " + documents.front().name;
  return std::to_string(documents.size()) + " paquets mobiles importés dans le dossier";
}

}  // namespace ombrivel
