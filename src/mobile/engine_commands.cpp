// Engine functions of the mobile packet digest and of the readers of imported packets.
#include "core/engine_registry.h"
#include "core/records.h"
#include "mobile/digest.h"
#include "mobile/mobile_readers.h"
#include "mobile/packet.h"

namespace ombrivel {
namespace {

MobilePacket packetArg(const Json& args) {
  const Json& packet = requireArg(args, "packet");
  if (!packet.is_object()) throw EngineInputError("argument objet attendu : packet");
  return mobilePacketFromJson(packet);
}

std::vector<DossierDocument> vaultDocumentsArg(const Json& args) {
  const Json& vault = requireArg(args, "vault");
  if (!vault.is_object()) throw EngineInputError("argument objet attendu : vault");
  return vaultFromJson(vault).documents;
}

}  // namespace

void registerMobileEngines(EngineRegistry& r) {
  r.add("mobileReadableText", [](const Json& a) { return Json(mobileReadableText(packetArg(a))); });
  r.add("mobileImportDigest", [](const Json& a) { return toJson(mobileImportDigest(packetArg(a))); });
  r.add("composeMobileText", [](const Json& a) { return Json(composeMobileText(packetArg(a))); });
  r.add("dictationDossierFields", [](const Json& a) { return toJson(dictationDossierFields(vaultDocumentsArg(a))); });
  r.add("dailyRealityLines", [](const Json& a) { return Json(dailyRealityLines(vaultDocumentsArg(a))); });
  r.add("dictationSignals", [](const Json& a) { return toJson(dictationSignals(vaultDocumentsArg(a))); });
}

}  // namespace ombrivel
