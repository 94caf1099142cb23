#pragma once
// The cryptographic primitives under the vault: key derivation, AES-256-GCM over
// bytes, random bytes and the wiping of secrets. They know nothing of the envelope's
// text nor of the Vault record, and keep OpenSSL out of the vault's other files.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace ombrivel {

inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kGcmTagSize = 16;

// Every failure to encrypt or to open an envelope; what() is a French sentence that
// the interface records as the underlying error of a failed unlock.
struct VaultCryptoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Overwrites memory in a way the compiler may not optimise away as a dead store.
void wipeBytes(void* data, std::size_t size);

// Wipes a secret or plaintext buffer when it goes out of scope, whatever the exit.
template <typename Buffer>
struct WipeOnExit {
  Buffer& buffer;
  ~WipeOnExit() {
    if (!buffer.empty()) wipeBytes(buffer.data(), buffer.size());
  }
};

// An AES-256 key, wiped when destroyed. Not copyable, so no copy outlives it unwiped.
struct AesKey {
  unsigned char bytes[kAes256KeySize];
  AesKey() = default;
  AesKey(const AesKey&) = delete;
  AesKey& operator=(const AesKey&) = delete;
  ~AesKey() { wipeBytes(bytes, sizeof bytes); }
};

// PBKDF2-HMAC-SHA-256 of the password's bytes as given (the caller chooses UTF-8).
void deriveKeyPbkdf2Sha256(std::string_view password, std::string_view salt, int iterations, AesKey& key);

// Fills `out` from OpenSSL's generator.
void randomBytes(std::span<unsigned char> out);

// AES-256-GCM without additional data. sealAesGcm writes the ciphertext followed by
// the tag into `sealed`, which holds plaintext.size() + kGcmTagSize bytes.
void sealAesGcm(const AesKey& key, std::span<const unsigned char> iv, std::span<const unsigned char> plaintext,
                std::span<unsigned char> sealed);
// The reverse: `plaintext` holds sealed.size() - kGcmTagSize bytes. A wrong key or
// altered bytes throw, and leave `plaintext` wiped: GCM releases bytes before it has
// checked the tag.
void openAesGcm(const AesKey& key, std::span<const unsigned char> iv, std::span<const unsigned char> sealed,
                std::span<unsigned char> plaintext);

}  // namespace ombrivel
