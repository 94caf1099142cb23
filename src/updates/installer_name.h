#pragma once
// The name a downloaded installer is saved under. Whatever the address or the caller
// says, the result is one plain file name: no folder separator, no "." or "..", no
// control character, never empty.
#include <optional>
#include <string>

namespace ombrivel {

inline constexpr const char* kDefaultInstallerFileName = "ombrivel-desktop-update-setup.exe";
inline constexpr const char* kUpdateDownloadFolder = "Ombrivel Desktop Updates";

// Each of  " * / : < > ? \ |  becomes "-", surrounding white space goes, control
// characters become "-"; nothing left (or "." / "..") gives the default name.
std::string cleanInstallerFileName(const std::string& name);

// The address's last segment, cut before its query; the default name when empty.
std::string installerNameFromUrl(const std::string& url);

// `fileName` when given and not blank, else the name from the address; cleaned.
std::string chooseInstallerFileName(const std::string& url, const std::optional<std::string>& fileName);

}  // namespace ombrivel
