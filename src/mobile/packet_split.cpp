#include "mobile/packet_split.h"

#include <algorithm>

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

// The list under `key`, taken out of the packet (the packet no longer holds it).
Json takeList(Json& packet, const char* key) {
  auto it = packet.find(key);
  if (it == packet.end()) return Json();
  Json list = std::move(*it);
  packet.erase(it);
  return list.is_array() ? std::move(list) : Json();
}

std::size_t objectCount(const Json& list) {
  if (!list.is_array()) return 0;
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Json& element) { return element.is_object(); }));
}

std::size_t elementCount(const Json& packet, const char* listKey) {
  auto list = packet.find(listKey);
  return list == packet.end() ? 0 : objectCount(*list);
}

// The members that name the packet, when they are short texts: what a split copy keeps
// once the packet's context is too large to repeat.
Json identityOnly(const Json& base) {
  Json kept = Json::object();
  for (const char* key : {"schema", "appVersion", "mobileVersion", "source", "createdAt"}) {
    auto it = base.find(key);
    if (it != base.end() && it->is_string() && it->get_ref<const std::string&>().size() <= kMobileIdentityTextLimit)
      kept[key] = *it;
  }
  return kept;
}

struct SplitContext {
  const Json& base;  // the packet without its lists
  const Json& lean;  // what copies after the first carry: base itself, or its names only
  bool hasCreatedAt;
  bool hasSource;
  const std::string& now;
};

// Each element is moved into its single packet: the packet's lists are not kept twice.
void addElements(Json list, const SplitContext& c, const char* partKey, const char* otherPartKey,
                 const char* transferType, const std::string& sourcePrefix, std::vector<Json>& out) {
  if (!list.is_array()) return;
  std::size_t position = 0;
  for (Json& element : list) {
    ++position;
    if (!element.is_object()) continue;
    Json single = out.empty() ? c.base : c.lean;
    single["transfer_type"] = transferType;
    single[partKey] = std::move(element);
    single.erase(otherPartKey);
    if (!c.hasCreatedAt) single["createdAt"] = c.now;
    if (!c.hasSource) single["source"] = sourcePrefix + std::to_string(position);
    out.push_back(std::move(single));
  }
}

}  // namespace

std::vector<Json> expandMobilePacket(Json value, const std::string& now) {
  std::vector<Json> out;
  if (!value.is_object()) return out;
  const bool ownPart = isObjectMember(value, "document") || isObjectMember(value, "dictation");
  Json documents = takeList(value, "documents");
  Json dictations = takeList(value, "dictations");
  const Json& base = value;
  // Every split copy carries the packet's context. Repeated over many elements, a large
  // context would multiply (200 empty documents beside 2 MB of context asked for 400 MB),
  // so past a budget only the first copy carries it and the others keep the packet's names.
  const std::size_t elements = objectCount(documents) + objectCount(dictations);
  const bool repeatContext =
      elements <= 1 ||
      base.dump(-1, ' ', false, Json::error_handler_t::replace).size() * elements <= kMobileRepeatedContextBudget;
  const Json lean = repeatContext ? Json() : identityOnly(base);
  const SplitContext context{base, repeatContext ? base : lean, hasText(base, "createdAt"), hasText(base, "source"),
                             now};
  addElements(std::move(documents), context, "document", "dictation", "mobile_document_capture",
              "Ombrivel Mobile - document ", out);
  addElements(std::move(dictations), context, "dictation", "document", "mobile_dictation",
              "Ombrivel Mobile - dictée ", out);
  if (!ownPart) return out;
  if (out.empty() || repeatContext) {
    out.push_back(std::move(value));
  } else {
    // The packet's own document or dictation keeps its part, not the large context.
    Json single = lean;
    for (const char* key : {"transfer_type", "document", "dictation"})
      if (auto it = value.find(key); it != value.end()) single[key] = std::move(*it);
    out.push_back(std::move(single));
  }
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
  // Counted before anything is split: each element becomes a document in the vault.
  auto count = [](const Json& packet) -> std::size_t {
    if (!packet.is_object()) return 0;
    const bool own = isObjectMember(packet, "document") || isObjectMember(packet, "dictation");
    return elementCount(packet, "documents") + elementCount(packet, "dictations") + (own ? 1 : 0);
  };
  std::size_t elements = 0;
  if (value.is_array()) {
    for (const Json& element : value) elements += count(element);
  } else {
    elements = count(value);
  }
  if (elements > kMobilePacketElementLimit) {
    result.error = "Paquet mobile refusé : il contient plus de 5 000 documents ou dictées. Envoyez-le en plusieurs "
                   "fois.";
    return result;
  }
  auto split = [&](Json packet) {
    for (Json& single : expandMobilePacket(std::move(packet), now)) result.packets.push_back(std::move(single));
  };
  if (value.is_array()) {
    for (Json& element : value) split(std::move(element));
  } else {
    split(std::move(value));
  }
  return result;
}

}  // namespace ombrivel
