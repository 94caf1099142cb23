#pragma once
namespace ombrivel {
// The interface's own version text, written into vaults, backups and reports.
inline constexpr const char* kAppVersion = "0.1.159-lab";
// The host's version (no channel suffix).
inline constexpr const char* kHostVersion = "0.1.159";
}  // namespace ombrivel
