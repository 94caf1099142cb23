#pragma once
// The stored envelope's text:
//   {"iv":[..12 bytes..],"payload":[..ciphertext + tag..],"updatedAt":"ISO time"}
// compact JSON, each byte written as a decimal number, as JSON.stringify writes a
// byte list. A web page using WebCrypto reads and writes the same text, so every
// character here is part of the stored format.
#include <string>
#include <vector>

#include "vault/crypto.h"

namespace ombrivel {

inline constexpr std::size_t kVaultIvSize = 12;
inline constexpr std::size_t kVaultTagSize = kGcmTagSize;

// The stored envelope's fields, as bytes.
struct VaultEnvelope {
  std::vector<unsigned char> iv;
  std::vector<unsigned char> payload;  // ciphertext followed by the tag
  std::string updatedAt;
};

// parseVaultEnvelope accepts any valid JSON object whose `iv` is a list of 12 bytes
// and `payload` a list of at least 16 bytes (the tag); the common compact form is read
// without building a JSON tree. Anything else throws VaultCryptoError.
VaultEnvelope parseVaultEnvelope(const std::string& text);
// Throws what parseVaultEnvelope would, without keeping the bytes (a restore checks a
// backup's envelope of tens of megabytes before storing it as it is).
void checkVaultEnvelope(const std::string& text);
std::string writeVaultEnvelope(const VaultEnvelope& envelope);

}  // namespace ombrivel
