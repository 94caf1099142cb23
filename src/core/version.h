#pragma once
namespace ombrivel {
// The interface's own version text, written into vaults, backups and reports. Defined
// once (core/version.cpp), so the program holds it in one place and every part reads
// that same copy (the update test raises it in a copied build to make a newer one).
extern const char* const kAppVersion;
// The host's version (no channel suffix).
inline constexpr const char* kHostVersion = "0.1.159";
}  // namespace ombrivel
