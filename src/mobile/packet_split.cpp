#include "mobile/packet_split.h"

#include "core/unicode.h"
#include "mobile/mobile_text.h"

namespace ombrivel {
namespace {

bool isObjectMember(const Json& packet, const char* key) {
  auto it = packet.find(key);
  return it != packet.end() && it->is_object();
}

// A member the phone should have written as a non-empty text; anything else is replaced.
bool hasText(const Json& packet, const char* key) {
  auto it = packet.find(key);
  return it != packet.end() && it->is_string() && !it->get<std::string>().empty();
}

Json withoutLists(const Json& packet) {
  Json copy = packet;
  copy.erase("documents");
  copy.erase("dictations");
  return copy;
}

void addElements(const Json& packet, const Json& base, const char* listKey, const char* partKey,
                 const char* otherPartKey, const char* transferType, const std::string& sourcePrefix,
                 const std::string& now, std::vector<Json>& out) {
  auto list = packet.find(listKey);
  if (list == packet.end() || !list->is_array()) return;
  std::size_t position = 0;
  for (const Json& element : *list) {
    ++position;
    if (!element.is_object()) continue;
    Json single = base;
    single["transfer_type"] = transferType;
    single[partKey] = element;
    single.erase(otherPartKey);
    if (!hasText(packet, "createdAt")) single["createdAt"] = now;
    if (!hasText(packet, "source")) single["source"] = sourcePrefix + std::to_string(position);
    out.push_back(std::move(single));
  }
}

}  // namespace

std::vector<Json> expandMobilePacket(const Json& value, const std::string& now) {
  std::vector<Json> out;
  if (!value.is_object()) return out;
  Json base = withoutLists(value);
  addElements(value, base, "documents", "document", "dictation", "mobile_document_capture",
              "Ombrivel Mobile - document ", now, out);
  addElements(value, base, "dictations", "dictation", "document", "mobile_dictation", "Ombrivel Mobile - dictée ",
              now, out);
  if (isObjectMember(value, "document") || isObjectMember(value, "dictation")) out.push_back(std::move(base));
  return out;
}

MobilePacketText readMobilePacketText(const std::string& text, const std::string& now) {
  MobilePacketText result;
  // Trimming goes through UTF-16 and would quietly turn broken bytes into U+FFFD
  // inside the dossier's text; a packet the phone wrote is valid UTF-8.
  if (!isValidUtf8(text)) {
    result.error = "Texte JSON illisible.";
    return result;
  }
  std::string trimmed = jsTrim(text);
  if (trimmed.empty()) return result;
  std::string why;
  Json value = parseUntrustedJson(trimmed, &why);
  if (value.is_discarded()) {
    result.error = why;
    return result;
  }
  auto split = [&](const Json& packet) {
    for (Json& single : expandMobilePacket(packet, now)) result.packets.push_back(std::move(single));
  };
  if (value.is_array()) {
    for (const Json& element : value) split(element);
  } else {
    split(value);
  }
  return result;
}

}  // namespace ombrivel
