#pragma once
// Checking an artefact against the maker's Ed25519 key (OpenSSL). The key is compiled
// in; its private half never enters the repository.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrivel {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;

// Standard base64 with padding; nothing for any other text (white space included).
std::optional<std::string> decodeBase64(std::string_view text);
std::string encodeBase64(std::string_view bytes);

// The public key of the build (base64 of its 32 raw bytes, a build setting).
const char* builtInUpdatePublicKey();

// True only when `signature` (64 raw bytes) is the Ed25519 signature of exactly
// `data` under `publicKey` (32 raw bytes). Any malformed input is simply false.
bool verifyEd25519(std::string_view publicKey, const unsigned char* data, std::size_t size,
                   std::string_view signature);

// SHA-256 fed in pieces, for files read or received in chunks.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(const void* data, std::size_t size);
  std::string hex();  // ends the hash

 private:
  void* ctx_;
};

}  // namespace ombrivel
