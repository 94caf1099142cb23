// Engine functions of the updates: address checks, manifest reading, file names,
// version decisions, signature checks and the progress line.
#include "core/engine_registry.h"
#include "updates/installer_name.h"
#include "updates/update_flow.h"
#include "updates/update_manifest.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace ombrivel {
namespace {

// The host that addresses are checked against: the caller's `siteHost` if given, else the built-in
// one. `isAllowedUpdateUrl` and `parseSignedRelease` both use it, so they share one default.
std::string siteArg(const Json& a) { return optionalText(a, "siteHost", builtInUpdateSiteHost()); }

// The answer shape shared by the two parsing engines. A refused manifest comes back as data with
// `ok` false, not as an exception, and `value` is then ignored.
Json manifestResult(bool ok, Json value, const std::string& error) {
  if (ok) return Json{{"ok", true}, {"manifest", std::move(value)}};
  return Json{{"ok", false}, {"error", "Manifeste invalide : " + error}};
}

}  // namespace

// Each entry unpacks JSON arguments, calls the typed function and packs its result again. The
// strings are the names callers use, so renaming one breaks them.
void registerUpdateEngines(EngineRegistry& r) {
  r.add("isAllowedUpdateUrl",
        [](const Json& a) { return Json(isAllowedUpdateUrl(requireText(a, "url"), siteArg(a))); });
  r.add("parseUpdateManifest", [](const Json& a) {
    UpdateManifest m;
    std::string error;
    bool ok = parseUpdateManifest(requireText(a, "body"), m, error);
    return manifestResult(ok, ok ? updateManifestJson(m) : Json(), error);
  });
  r.add("parseSignedRelease", [](const Json& a) {
    SignedRelease rel;
    std::string error;
    bool ok = parseSignedRelease(requireText(a, "body"), optionalText(a, "platform", currentUpdatePlatform()),
                                 siteArg(a), rel, error);
    if (!ok) return manifestResult(false, Json(), error);
    // `artefact` starts as null so that the key is present even when the release has nothing for
    // this platform, which is still a success.
    Json out{{"version", rel.version}, {"notes", rel.notes}, {"date", rel.date}, {"artefact", nullptr}};
    // Parsing decoded the signature to raw bytes, which JSON text cannot carry as they are, hence
    // the base64 again.
    if (rel.artefact)
      out["artefact"] = Json{{"url", rel.artefact->url},
                             {"size", rel.artefact->size},
                             {"signature", encodeBase64(rel.artefact->signature)}};
    return manifestResult(true, out, "");
  });
  r.add("chooseInstallerFileName", [](const Json& a) {
    std::optional<std::string> name;
    // A `fileName` that is not a string counts as not given, and the name then comes from the
    // address.
    if (a.contains("fileName") && a["fileName"].is_string()) name = a["fileName"].get<std::string>();
    return Json(chooseInstallerFileName(requireText(a, "url"), name));
  });
  r.add("isNewerVersion",
        [](const Json& a) { return Json(isNewerVersion(requireText(a, "offered"), requireText(a, "current"))); });
  r.add("verifyUpdateSignature", [](const Json& a) {
    auto key = decodeBase64(optionalText(a, "publicKey", builtInUpdatePublicKey()));
    auto sig = decodeBase64(requireText(a, "signature"));
    const std::string data = requireText(a, "data");
    // The order matters: both optionals are tested before they are dereferenced, so a key or
    // signature that does not decode gives false.
    return Json(key && sig && verifyEd25519(*key, reinterpret_cast<const unsigned char*>(data.data()), data.size(), *sig));
  });
  r.add("updateProgressLine", [](const Json& a) {
    const Json& info = requireArg(a, "updateInfo");
    if (!info.is_object()) throw EngineInputError("argument objet attendu : updateInfo");
    return Json(progressLine(info));
  });
}

}  // namespace ombrivel
