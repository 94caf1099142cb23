// Engine functions of the mobile packets: splitting, compatibility check, conversion
// to a dossier document, the digest and the readers of imported packets; the QR
// pairing session; and the summary sent the other way, from the desktop to the phone.
#include <cmath>

#include "analysis/classifier.h"
#include "core/engine_registry.h"
#include "core/records.h"
#include "mobile/desktop_summary.h"
#include "mobile/digest.h"
#include "mobile/example_packet.h"
#include "mobile/mobile_readers.h"
#include "mobile/packet.h"
#include "mobile/packet_check.h"
#include "mobile/packet_document.h"
#include "mobile/packet_split.h"
#include "mobile/qr_code.h"
#include "mobile/qr_session.h"
#include "core/version_compare.h"

namespace ombrivel {
namespace {

// Shared by the three engines that work on a typed MobilePacket: readable text, import digest and
// composed text. The object test comes before the conversion, so a list or a string ends as an
// input error that names the argument.
MobilePacket packetArg(const Json& args) {
  const Json& packet = requireArg(args, "packet");
  if (!packet.is_object()) throw EngineInputError("argument objet attendu : packet");
  return mobilePacketFromJson(packet);
}

// Takes the whole vault, not a bare document list, and keeps its documents. The three dossier
// readers (fields, daily lines, signals) get their input here.
std::vector<DossierDocument> vaultDocumentsArg(const Json& args) {
  const Json& vault = requireArg(args, "vault");
  if (!vault.is_object()) throw EngineInputError("argument objet attendu : vault");
  return vaultFromJson(vault).documents;
}

// The page's port: absent or null is "no port" (0); otherwise a whole number 0..65535.
int pagePortArg(const Json& args) {
  // The contains test has to come first: args is const, and nlohmann's operator[] on a const
  // object is undefined for a key that is not there.
  if (!args.contains("pagePort") || args["pagePort"].is_null()) return 0;
  double port = requireNumber(args, "pagePort");
  // Comparing with floor refuses fractions: 8080.5 differs from 8080 and throws, 8080.0 passes.
  // NaN differs from itself and throws too, so the cast below gets a whole number that fits an
  // int.
  if (port != std::floor(port) || port < 0 || port > 65535)
    throw EngineInputError("argument port attendu (0 à 65535) : pagePort");
  return static_cast<int>(port);
}

}  // namespace

// Each lambda checks its JSON arguments, calls one function of the mobile code and turns the
// result back into JSON: records go through toJson, plain text and lists of text through the Json
// constructor. Functions that date something receive the time from nowArg.
void registerMobileEngines(EngineRegistry& r) {
  r.add("compareVersions",
        [](const Json& a) { return Json(compareVersions(requireText(a, "a"), requireText(a, "b"))); });
  r.add("expandMobilePacket", [](const Json& a) {
    return Json(expandMobilePacket(requireArg(a, "value"), nowArg(a)));
  });
  r.add("checkMobilePackets", [](const Json& a) {
    const Json& packets = requireArg(a, "packets");
    // Only the outer list is checked here; its elements go on as raw JSON, whatever their type.
    if (!packets.is_array()) throw EngineInputError("argument liste attendu : packets");
    return toJson(checkMobilePackets(packets.get<std::vector<Json>>()));
  });
  r.add("mobilePacketToDocument", [](const Json& a) {
    const Json& packet = requireArg(a, "packet");
    if (!packet.is_object()) throw EngineInputError("argument objet attendu : packet");
    // This engine passes the raw JSON object on, not a MobilePacket as packetArg would give. The
    // classifier is handed in as a function argument.
    return toJson(mobilePacketToDocument(packet, nowArg(a), classifyDocument));
  });
  r.add("mobileReadableText", [](const Json& a) { return Json(mobileReadableText(packetArg(a))); });
  r.add("mobileImportDigest", [](const Json& a) { return toJson(mobileImportDigest(packetArg(a))); });
  r.add("composeMobileText", [](const Json& a) { return Json(composeMobileText(packetArg(a))); });
  r.add("dictationDossierFields", [](const Json& a) { return toJson(dictationDossierFields(vaultDocumentsArg(a))); });
  r.add("dailyRealityLines", [](const Json& a) { return Json(dailyRealityLines(vaultDocumentsArg(a))); });
  r.add("exampleMobilePacket", [](const Json& a) { return exampleMobilePacket(nowArg(a)); });
  r.add("newQrSession", [](const Json& a) {
    Json session = newQrSession(optionalText(a, "mode", "patient-pc"), optionalText(a, "pageHost"), pagePortArg(a),
                                nowArg(a));
    // The QR code holds the session's JSON text, so the dump must come before the move on the next
    // line, which empties session.
    std::string svg = qrCodeSvg(session.dump());
    return Json{{"session", std::move(session)}, {"qrSvg", std::move(svg)}};
  });
  r.add("dictationSignals", [](const Json& a) { return toJson(dictationSignals(vaultDocumentsArg(a))); });
  r.add("buildDesktopSummary", [](const Json& a) {
    Vault vault = vaultArg(a);
    std::string role = requireText(a, "role");
    // The conversion only tests that the text names a Role; the summary receives the original
    // text, not the enum value.
    if (!enumFromText<Role>(role)) throw EngineInputError("argument attendu : role (home ou pro)");
    std::string draft = requireText(a, "liveCoherenceDraft");
    return buildDesktopSummary(vault, role, draft, nowArg(a));
  });
}

}  // namespace ombrivel
