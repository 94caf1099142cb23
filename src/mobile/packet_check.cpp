#include "mobile/packet_check.h"

#include <algorithm>
#include <unordered_set>

#include "mobile/digest.h"
#include "mobile/mobile_text.h"
#include "mobile/packet.h"
#include "core/version_compare.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(MobilePacketCheck)

namespace {

// Warnings name their packet, so a bundle of thousands gives thousands of distinct
// lines: each is looked up in a set, not in every earlier line.
struct Warnings {
  std::vector<std::string>& list;
  std::unordered_set<std::string> seen;
  void addOnce(std::string text) {
    if (seen.insert(text).second) list.push_back(std::move(text));
  }
};

// The schema as the warning shows it; absent when missing, null or empty. A schema
// that is not a text is foreign too and is shown as the phone wrote it.
std::string schemaText(const Json& packet) {
  if (!packet.is_object()) return "";
  auto it = packet.find("schema");
  if (it == packet.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool hasDocument(const MobilePacket& p) { return p.document || !p.documents.empty(); }

bool hasDictation(const MobilePacket& p) {
  return p.dictation || !p.dictations.empty() ||
         (p.voiceExtraction && !isBlank(p.voiceExtraction->cleanedText.value_or("")));
}

}  // namespace

MobilePacketCheck checkMobilePackets(const std::vector<Json>& packets) {
  MobilePacketCheck check;
  if (packets.empty()) {
    check.blockers.push_back("Aucun document ou dictée lisible dans le paquet mobile.");
    return check;
  }
  Warnings warnings{check.warnings, {}};
  int i = 0;
  for (const Json& json : packets) {
    const std::string n = std::to_string(++i);
    MobilePacket packet = mobilePacketFromJson(json);
    if (std::string schema = schemaText(json); !schema.empty() && schema != kMobilePacketSchema)
      warnings.addOnce("Paquet " + n + " : schema non standard (" + schema + "). Import prudent.");
    std::string version = mobilePacketVersion(packet);
    if (version.empty())
      warnings.addOnce("Paquet " + n + " : version mobile absente. Compatibilité à vérifier.");
    else if (compareVersions(version, kOldestMobileVersion) < 0)
      warnings.addOnce(
              "Paquet " + n + " : version mobile ancienne (" + version + "). Certaines données peuvent manquer.");
    else if (compareVersions(version, kNewestTestedMobileVersion) > 0)
      warnings.addOnce("Paquet " + n + " : version mobile plus récente que la version testée (" + version +
                                  "). Import partiel possible.");
    if (!hasDocument(packet) && !hasDictation(packet))
      check.blockers.push_back("Paquet " + n + " : document ou dictée absent.");
    if (packet.document && isBlank(packet.document->name.value_or("")) && mobileReadableText(packet).empty())
      warnings.addOnce("Paquet " + n + " : document sans nom et sans texte OCR.");
  }
  return check;
}

}  // namespace ombrivel
