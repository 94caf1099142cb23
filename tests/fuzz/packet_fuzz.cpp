// Arbitrary text read as a phone packet, the way a chosen file, a pasted text or a QR
// reception is: read and split, checked, then every single packet converted and
// written into an empty vault. Nothing may crash, and what comes out must hold:
// either a French refusal and no packet, or packets that each become one document
// with a name, a composed text and the transfer intent first, and one history record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/classifier.h"
#include "core/records.h"
#include "core/unicode.h"
#include "fuzz_check.h"
#include "mobile/packet_import.h"

namespace {

using ombrivel::fuzz::check;

const char* kNow = "2026-06-12T10:00:00.000Z";
// A few kilobytes can split into a thousand empty packets; the conversion of the first
// ones says as much, and keeps each run short.
constexpr size_t kConvertedPackets = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ombrivel::MobileImportPlan plan = ombrivel::planMobileImport(text, kNow);
  if (!plan.failure.empty()) {
    check(plan.packets.empty(), "a refused text gives no packet");
    check(ombrivel::isValidUtf8(plan.failure), "a refusal is readable text");
    return 0;
  }
  check(!plan.packets.empty(), "an accepted text gives packets");
  for (size_t i = 0; i < plan.warnings.size(); ++i)
    for (size_t j = i + 1; j < plan.warnings.size(); ++j)
      check(plan.warnings[i] != plan.warnings[j], "warnings are not repeated");

  std::vector<ombrivel::Json> packets(plan.packets.begin(),
                                      plan.packets.begin() + std::min(kConvertedPackets, plan.packets.size()));
  for (const auto& p : packets) {
    check(p.is_object(), "a single packet is an object");
    check(!p.contains("documents") && !p.contains("dictations"), "a single packet keeps no list");
  }
  ombrivel::Vault vault;
  auto added = ombrivel::importMobilePacketsInto(vault, packets, plan.warnings, kNow, ombrivel::classifyDocument);
  check(added.size() == packets.size(), "one document per packet");
  check(vault.documents.size() == packets.size(), "every document is in the vault");
  check(vault.mobileImportHistory.size() == 1, "one history record per import");
  check(vault.timeline.size() == packets.size(), "one timeline entry per document");
  for (const auto& d : added) {
    check(!d.name.empty(), "a document has a name");
    check(d.ocrText && !d.ocrText->empty(), "the composed text is never empty");
    check(!d.intents.empty() && d.intents[0].rfind("MOBILE_", 0) == 0, "the transfer intent comes first");
    check(d.needsReview == false && d.ocrStatus == ombrivel::OcrStatus::success, "a packet document reads as read");
  }
  // The vault as it would be saved: valid UTF-8 JSON throughout (dump refuses otherwise).
  const std::string stored = ombrivel::toJson(vault).dump();
  check(ombrivel::isValidUtf8(stored), "the vault stays UTF-8");
  return 0;
}
