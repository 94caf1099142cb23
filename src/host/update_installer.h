#pragma once
// The host's own update path: read the plain manifest, download the installer it
// names into a folder on the Desktop, and open it.
//
// An installer is only kept when a detached signature (the installer's address with
// ".sig" added to its path, base64 of 64 bytes) verifies against the build's key; it
// is written under a temporary name and renamed once complete. Only a file this run
// downloaded and verified can be opened, after its hash is checked again, and it is
// handed to the desktop's default handler as one argument: no shell ever sees it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "updates/update_manifest.h"

namespace ombrivel {

struct DownloadedInstaller {
  std::string path;
  std::string fileName;
  std::uint64_t bytes = 0;
};
Json downloadedInstallerJson(const DownloadedInstaller& d);

template <typename T>
struct Outcome {
  std::optional<T> value;
  std::string error;  // one French sentence when there is no value
};

Outcome<UpdateManifest> fetchUpdateManifest(const std::vector<std::string>& urls);

// The user's Desktop: the XDG desktop folder (GLib), else ~/Desktop, whichever exists
// first; nothing when neither does.
std::optional<std::string> findDesktopFolder(const std::vector<std::string>& candidates);
std::vector<std::string> desktopFolderCandidates();

// `desktop`: where the updates folder goes (the tests give their own; empty means the
// user's Desktop).
Outcome<DownloadedInstaller> downloadUpdateInstaller(const std::string& url,
                                                     const std::optional<std::string>& fileName,
                                                     const std::string& desktop = "");

// Opens `path` with the desktop's default handler, if this run downloaded and verified
// it and its bytes are unchanged.
Outcome<bool> launchUpdateInstaller(const std::string& path);

// How a verified installer is opened: GIO's default handler for its file address.
// Tests put a recorder here.
using InstallerOpener = std::function<std::string(const std::string& path)>;  // error text, empty on success
void setInstallerOpenerForTesting(InstallerOpener opener);

}  // namespace ombrivel
