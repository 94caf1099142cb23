#pragma once
// A phone packet may bundle several captured documents and dictations; the desktop
// imports one document per element, so a bundle is split into single packets first.
// Single packets stay JSON: every member the phone sent travels with each of them
// (functional reality, coherence, voice extraction, metadata), unknown ones included,
// as long as that context, repeated, stays within kMobileRepeatedContextBudget.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace ombrivel {

// Bytes of context (the packet without its lists, as JSON text) times the number of
// elements it would be repeated over. Past it, only the first single packet carries the
// context; the others keep schema, versions, source and createdAt when each is a text
// of at most kMobileIdentityTextLimit bytes.
inline constexpr std::size_t kMobileRepeatedContextBudget = 8 * 1024 * 1024;
inline constexpr std::size_t kMobileIdentityTextLimit = 256;
// Documents and dictations in one file or text; more is refused before any split.
inline constexpr std::size_t kMobilePacketElementLimit = 5000;

// One single packet per object element of `documents` (transfer_type
// "mobile_document_capture", source "Ombrivel Mobile - document k" when the packet
// has none), then per object element of `dictations` ("mobile_dictation",
// "Ombrivel Mobile - dictée k"), then the packet itself when it holds a `document` or
// a `dictation` object. k is the element's position in its list, from 1, so a name
// points back at what the phone sent. createdAt defaults to `now` on the split
// copies. No copy keeps the lists. A value that is not an object gives none.
std::vector<Json> expandMobilePacket(Json value, const std::string& now);

// The single packets of a file or a pasted text: one packet, or a JSON list of them
// taken element by element, each split as above. `error` is set (and `packets`
// empty) when the text is not UTF-8 JSON or nests too deep; it is the JSON reader's
// French sentence, or the refusal of more than kMobilePacketElementLimit elements. An empty or blank text gives no packet and no error: the caller names
// where nothing was found.
struct MobilePacketText {
  std::vector<Json> packets;
  std::optional<std::string> error;
};
MobilePacketText readMobilePacketText(const std::string& text, const std::string& now);

}  // namespace ombrivel
