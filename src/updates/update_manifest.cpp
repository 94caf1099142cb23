/*
 * Reads two kinds of update JSON into typed structures: a simple manifest whose fields are all
 * optional texts, and a signed release that may carry an artefact for one platform. Both parsers
 * fill a local value and move it to `out` only at the end, so a failure leaves the caller's object
 * unchanged. The signature is only decoded and measured here; checking it against the artefact's
 * bytes is a separate step.
 */
#include "updates/update_manifest.h"

#include <cmath>

#include "core/unicode.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace ombrivel {
namespace {

// A missing or null field is a success that leaves `out` as it was. Any other type that is not
// text fails, with the field's name in the error.
bool readOptionalText(const Json& object, const char* key, std::optional<std::string>& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("le champ ") + key + " doit etre un texte.";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

Json textOrNull(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

// Absent fields are written as null, so a reader finds the same six keys each time.
Json updateManifestJson(const UpdateManifest& m) {
  Json out = Json::object();
  out["latestVersion"] = textOrNull(m.latestVersion);
  out["version"] = textOrNull(m.version);
  out["installerUrl"] = textOrNull(m.installerUrl);
  out["notesUrl"] = textOrNull(m.notesUrl);
  out["message"] = textOrNull(m.message);
  out["notes"] = textOrNull(m.notes);
  return out;
}

bool parseUpdateManifest(std::string_view body, UpdateManifest& out, std::string& error) {
  Json json = parseUntrustedJson(body, &error);
  if (json.is_discarded()) return false;
  if (!json.is_object()) {
    error = "un objet JSON est attendu.";
    return false;
  }
  // The chain below stops at the first bad field, so the error names that one.
  UpdateManifest m;
  if (!readOptionalText(json, "latestVersion", m.latestVersion, error) ||
      !readOptionalText(json, "version", m.version, error) ||
      !readOptionalText(json, "installerUrl", m.installerUrl, error) ||
      !readOptionalText(json, "notesUrl", m.notesUrl, error) ||
      !readOptionalText(json, "message", m.message, error) || !readOptionalText(json, "notes", m.notes, error))
    return false;
  out = std::move(m);
  return true;
}

std::string cutReleaseNotes(const std::string& notes) { return utf16Prefix(notes, kReleaseNotesLimit); }

// Fixed at compile time by the processor type. The text must equal a key under "platforms" in the
// release, otherwise no artefact is found for this build.
std::string currentUpdatePlatform() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-other";
#endif
}

bool parseSignedRelease(std::string_view body, const std::string& platform, const std::string& siteHost,
                        SignedRelease& out, std::string& error) {
  Json json = parseUntrustedJson(body, &error);
  if (json.is_discarded()) return false;
  if (!json.is_object()) {
    error = "un objet JSON est attendu.";
    return false;
  }
  SignedRelease r;
  auto version = json.find("version");
  // Unlike in the simple manifest, the version is required here and may not be empty. Its format
  // is not checked.
  if (version == json.end() || !version->is_string() || version->get<std::string>().empty()) {
    error = "version absente.";
    return false;
  }
  r.version = version->get<std::string>();
  std::optional<std::string> notes, date;
  if (!readOptionalText(json, "notes", notes, error) || !readOptionalText(json, "date", date, error)) return false;
  // The notes are cut while reading, so callers receive the shortened text; missing notes become
  // an empty text.
  r.notes = cutReleaseNotes(notes.value_or(""));
  r.date = date.value_or("");
  auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object()) {
    error = "liste des plateformes absente.";
    return false;
  }
  auto entry = platforms->find(platform);
  // A release without an entry for this platform is still valid and simply has no artefact. An
  // entry that exists but is malformed makes the whole release fail.
  if (entry != platforms->end()) {
    if (!entry->is_object()) {
      error = "plateforme " + platform + " illisible.";
      return false;
    }
    SignedArtefact a;
    const Json& e = *entry;
    // Presence and type are tested before the value is read, because `get` throws on a value that
    // is not a string.
    if (!e.contains("url") || !e["url"].is_string() || !isAllowedUpdateUrl(e["url"].get<std::string>(), siteHost)) {
      error = "adresse de l'artefact absente ou hors du domaine Tamsere.";
      return false;
    }
    a.url = e["url"].get<std::string>();
    const Json* size = e.contains("size") ? &e["size"] : nullptr;
    // The unsigned test refuses negative and fractional numbers before the 64-bit read. A size
    // equal to the limit is accepted.
    if (!size || !size->is_number_unsigned() || size->get<std::uint64_t>() == 0 ||
        size->get<std::uint64_t>() > kArtefactByteLimit) {
      // Shifting by 20 bits turns bytes into Mio: 524288000 becomes 500.
      error = "taille de l'artefact absente, nulle ou superieure a " + std::to_string(kArtefactByteLimit >> 20) +
              " Mio.";
      return false;
    }
    a.size = size->get<std::uint64_t>();
    std::optional<std::string> signature;
    if (e.contains("signature") && e["signature"].is_string()) signature = decodeBase64(e["signature"].get<std::string>());
    // A signature that is missing, not text or not decodable leaves the optional empty, so those
    // cases share one error with a wrong length.
    if (!signature || signature->size() != kEd25519SignatureBytes) {
      error = "signature de l'artefact absente ou illisible.";
      return false;
    }
    a.signature = std::move(*signature);
    r.artefact = std::move(a);
  }
  out = std::move(r);
  return true;
}

}  // namespace ombrivel
