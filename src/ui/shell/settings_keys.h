#pragma once
// Keys of the local settings store.
namespace ombrivel::keys {
inline constexpr const char* kRole = "ombrivel.desktop.prototype.role.v1";
inline constexpr const char* kVault = "ombrivel.desktop.prototype.vault.v1";
// The envelope a restore replaced, kept until the next successful unlock so that a
// damaged or mistaken backup never costs the person their vault.
inline constexpr const char* kReplacedVault = "ombrivel.desktop.prototype.vaultReplaced.v1";
inline constexpr const char* kPractitionerName = "ombrivel.desktop.prototype.proPractitionerName.v1";
inline constexpr const char* kWelcomeSound = "ombrivel.desktop.prototype.proWelcomeSound.v1";
inline constexpr const char* kUpdateResult = "ombrivel.desktop.prototype.updateResult.v1";
inline constexpr const char* kNavDebug = "ombrivel.nav.debug";
// Minutes without activity before the vault locks itself: a whole number, or "jamais".
inline constexpr const char* kAutoLockMinutes = "ombrivel.desktop.prototype.autoLockMinutes.v1";
// The working texts not yet in the vault (certificate draft, live check) when it was
// locked, encrypted with its master password; given back by the next unlock.
inline constexpr const char* kWorkingTexts = "ombrivel.desktop.prototype.workingTexts.v1";
}  // namespace ombrivel::keys
