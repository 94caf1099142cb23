#pragma once
// The two manifests read from the maker's site.
//
// The plain one names an installer for the host commands (fetch, download, launch).
// The signed one is what the application updates itself from: per platform, the
// artefact's address, its exact size and an Ed25519 signature of its bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"

namespace ombrivel {

inline constexpr std::size_t kReleaseNotesLimit = 12000;  // UTF-16 code units
// Nothing the site publishes for us is larger; a longer answer is not read to the end.
inline constexpr std::uint64_t kManifestByteLimit = 1u << 20;
// Neither an installer nor the application is anywhere near this size; a bigger
// answer is cut off instead of filling the disk.
inline constexpr std::uint64_t kArtefactByteLimit = 256ull << 20;

struct UpdateManifest {
  std::optional<std::string> latestVersion, version, installerUrl, notesUrl, message, notes;
};

// Every member, in order, as text or null.
Json updateManifestJson(const UpdateManifest& m);

// A JSON object whose known members are text (or null); other members are ignored.
// On failure `error` says why, in French, without the "Manifeste invalide" prefix.
bool parseUpdateManifest(std::string_view body, UpdateManifest& out, std::string& error);

// The first 12 000 UTF-16 code units.
std::string cutReleaseNotes(const std::string& notes);

struct SignedArtefact {
  std::string url;
  std::uint64_t size = 0;
  std::string signature;  // 64 raw bytes
};

struct SignedRelease {
  std::string version;
  std::string notes;  // cut to the notes limit
  std::string date;
  std::optional<SignedArtefact> artefact;  // absent: nothing published for this platform
};

// "linux-x86_64", "linux-aarch64", ...: the key of this build in `platforms`.
std::string currentUpdatePlatform();

// {version, notes?, date?, platforms: {PLATFORM: {url, size, signature}}}. The entry
// for `platform` must be complete: an address on the site, a size from 1 byte to the
// artefact limit, and a base64 signature of 64 bytes.
bool parseSignedRelease(std::string_view body, const std::string& platform, const std::string& siteHost,
                        SignedRelease& out, std::string& error);

}  // namespace ombrivel
