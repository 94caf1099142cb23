#pragma once
// Encryption of the whole vault under the master password, and the stored envelope.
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
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

// The fixed salt is a format constant shared by every vault and installation, not a
// secret: changing it makes every stored vault unreadable.
inline constexpr const char* kVaultSalt = "verdaniques.bureaux.maquettes.sels.k9";
inline constexpr int kVaultIterations = 120000;
inline constexpr std::size_t kVaultKeySize = 32;
inline constexpr std::size_t kVaultIvSize = 12;
inline constexpr std::size_t kVaultTagSize = 16;

using VaultIv = std::array<unsigned char, kVaultIvSize>;

// Every failure to encrypt or to open an envelope; what() is a French sentence that
// the interface records as the underlying error of a failed unlock.
struct VaultCryptoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The stored envelope's fields, as bytes.
struct VaultEnvelope {
  std::vector<unsigned char> iv;
  std::vector<unsigned char> payload;  // ciphertext followed by the tag
  std::string updatedAt;
};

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

// The envelope text's two halves. parseVaultEnvelope accepts any valid JSON object
// whose `iv` is a list of 12 bytes and `payload` a list of at least 16 bytes (the
// tag); the common compact form is read without building a JSON tree.
VaultEnvelope parseVaultEnvelope(const std::string& text);
std::string writeVaultEnvelope(const VaultEnvelope& envelope);

}  // namespace ombrivel
