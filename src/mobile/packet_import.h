#pragma once
// Importing phone packets into a vault, in the two stages the person sees: first
// everything that can be decided from the text alone (read, split, check) so the
// questions can be asked while nothing is written yet; then, once the person has
// agreed, the writing of the documents, the import history and the timeline.
#include <span>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"
#include "mobile/packet_document.h"

namespace ombrivel {

// The import history keeps this many records, newest first.
inline constexpr size_t kMobileImportHistoryLimit = 20;

// What a packet text holds before anything is written.
struct MobileImportPlan {
  std::vector<Json> packets;          // single packets, in the order they will be imported
  std::vector<std::string> warnings;  // to be accepted by the person
  std::string failure;                // non-empty: refuse the import with this text
  bool anyReadable = false;           // some packet carries readable text
};

// Reads, splits and checks a packet text (already known to be non-blank). Invalid
// JSON gives the JSON reader's sentence as failure; blockers give their texts joined
// by a blank.
MobileImportPlan planMobileImport(const std::string& text, const std::string& now);

// The two questions asked before writing a doubtful packet.
inline constexpr const char* kUnreadablePacketQuestion =
    "Le paquet mobile ne contient pas de texte lisible. L'importer quand même comme repère à relire ?";
std::string partialCompatibilityQuestion(const std::vector<std::string>& warnings);

// Converts every packet and writes it into `vault`: the documents in front of the
// list (in packet order), one history record in front of the 20 kept, one timeline
// entry per document. Gives the new documents (none when there were no packets, and
// then nothing is written): the front of `vault.documents`, valid until that list
// changes. They are moved there, not copied, so a large import is held once. When
// anything fails (memory included) before they are written, the vault is unchanged.
std::span<const DossierDocument> importMobilePacketsInto(Vault& vault, const std::vector<Json>& packets,
                                                     const std::vector<std::string>& warnings, const std::string& now,
                                                     const MobileClassifier& classify);

// "Paquet mobile importé : NAME" for one document, else "N paquets mobiles importés
// dans le dossier".
std::string mobileImportLastAction(std::span<const DossierDocument> documents);

}  // namespace ombrivel
