#pragma once
// Encryption of the whole vault under the master password: the primitives of
// vault/crypto.h applied with the vault's parameters, and their result written as the
// envelope of vault/envelope.h (both included here for the callers).
//
// The envelope must stay readable by (and read what is written by) a web page using
// WebCrypto, so every choice here is part of the stored format:
//   key   = PBKDF2-HMAC-SHA-256(UTF-8 password, kVaultSalt, 120 000 iterations, 32 bytes)
//   data  = AES-256-GCM(key, iv = 12 fresh random bytes, no additional data)
//           over the compact JSON text of the Vault, 16-byte tag appended
//   text  = {"iv":[..12 bytes..],"payload":[..ciphertext + tag..],"updatedAt":"ISO time"}
//           compact JSON, each byte written as a decimal number, as JSON.stringify does.
// The key is derived again for every call and wiped afterwards; it is never cached.
// Both directions cost one derivation (tens of milliseconds): callers on an
// interface thread should run them in the background.
#include <array>
#include <optional>
#include <string>

#include "core/json.h"
#include "core/records.h"
#include "vault/crypto.h"
#include "vault/envelope.h"

namespace ombrivel {

// The fixed salt is a format constant shared by every vault and installation, not a
// secret: changing it makes every stored vault unreadable.
inline constexpr const char* kVaultSalt = "verdaniques.bureaux.maquettes.sels.k9";
inline constexpr int kVaultIterations = 120000;
inline constexpr std::size_t kVaultKeySize = kAes256KeySize;

using VaultIv = std::array<unsigned char, kVaultIvSize>;

// Encrypts the vault's compact JSON text and returns the envelope text. A fresh random
// iv is drawn unless `fixedIv` is given (tests only: reusing an iv under the same
// password breaks AES-GCM).
std::string encryptVault(const std::string& password, const Vault& vault,
                         const std::optional<VaultIv>& fixedIv = std::nullopt);

// Opens an envelope text. Throws VaultCryptoError when the text is not an envelope,
// when the password is wrong or the data altered (authentication failure), or when
// the decrypted text is not UTF-8 JSON; throws std::runtime_error from vaultFromJson
// when that JSON is not an object.
Vault decryptVault(const std::string& password, const std::string& envelopeText);

// The same two operations on the vault's JSON text, for callers that hold it already
// (the engine command, the benchmark). decryptVaultJson returns the parsed JSON as it
// was stored, without reading it as a Vault.
std::string encryptVaultText(const std::string& password, const std::string& plaintext,
                             const std::optional<VaultIv>& fixedIv = std::nullopt);
Json decryptVaultJson(const std::string& password, const std::string& envelopeText);

}  // namespace ombrivel
