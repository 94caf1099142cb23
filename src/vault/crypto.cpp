/*
 * Derives AES keys from passwords, draws random bytes, and encrypts or decrypts buffers with
 * AES-256-GCM through OpenSSL. Sealing and opening share one context setup; sealing puts the tag
 * behind the ciphertext, and opening takes it from there and checks it last. OpenSSL failures
 * become VaultCryptoError, while a sealing or opening buffer of the wrong size throws
 * std::invalid_argument. Callers own the buffers and must not use opened text before openAesGcm
 * has returned.
 */
#include "vault/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ombrivel {

namespace {

constexpr const char* kAuthFailed =
    "Déchiffrement impossible : mot de passe incorrect ou données chiffrées modifiées.";
constexpr const char* kCryptoUnavailable = "Chiffrement du coffre impossible : fonction cryptographique indisponible.";
constexpr const char* kRandomUnavailable = "Chiffrement du coffre impossible : générateur aléatoire indisponible.";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL takes int lengths: feed very large texts in slices.
constexpr std::size_t kSlice = std::size_t(1) << 30;

// A context set up for AES-256-GCM with `key` and `iv`, for sealing or opening.
CipherContext gcmContext(const AesKey& key, std::span<const unsigned char> iv, bool seal) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int enc = seal ? 1 : 0;
  // The order matters: the cipher, then the IV length, and only then key and IV, because OpenSSL
  // reads as many IV bytes as the length set by that time.
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr) != 1 ||
      EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.bytes, iv.data(), enc) != 1)
    throw VaultCryptoError(kCryptoUnavailable);
  return ctx;
}

}  // namespace

void wipeBytes(void* data, std::size_t size) {
  if (size != 0) OPENSSL_cleanse(data, size);
}

void deriveKeyPbkdf2Sha256(std::string_view password, std::string_view salt, int iterations, AesKey& key) {
  // The key is written straight into the caller's AesKey, so no temporary copy is left to wipe.
  int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                             iterations, EVP_sha256(), static_cast<int>(sizeof key.bytes), key.bytes);
  if (ok != 1) throw VaultCryptoError(kCryptoUnavailable);
}

void randomBytes(std::span<unsigned char> out) {
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) throw VaultCryptoError(kRandomUnavailable);
}

void sealAesGcm(const AesKey& key, std::span<const unsigned char> iv, std::span<const unsigned char> plaintext,
                std::span<unsigned char> sealed) {
  if (sealed.size() != plaintext.size() + kGcmTagSize) throw std::invalid_argument("sealAesGcm: output size");
  CipherContext ctx = gcmContext(key, iv, true);
  unsigned char* out = sealed.data();
  std::size_t done = 0;
  while (done < plaintext.size()) {
    // GCM works as a stream, so slicing does not change the result: 2.5 GiB goes in as 1, 1 and
    // 0.5 GiB.
    std::size_t n = std::min(kSlice, plaintext.size() - done);
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), out + done, &written, plaintext.data() + done, static_cast<int>(n)) != 1)
      throw VaultCryptoError(kCryptoUnavailable);
    done += static_cast<std::size_t>(written);
  }
  int tail = 0;
  // The tag exists only after the final call, which adds no ciphertext in GCM. A 100-byte text
  // ends with its tag in bytes 100 to 115.
  if (EVP_EncryptFinal_ex(ctx.get(), out + done, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGcmTagSize),
                          out + plaintext.size()) != 1)
    throw VaultCryptoError(kCryptoUnavailable);
}

void openAesGcm(const AesKey& key, std::span<const unsigned char> iv, std::span<const unsigned char> sealed,
                std::span<unsigned char> plaintext) {
  // The minimum is tested first, so that the subtraction cannot wrap around.
  if (sealed.size() < kGcmTagSize || plaintext.size() != sealed.size() - kGcmTagSize)
    throw std::invalid_argument("openAesGcm: input or output size");
  CipherContext ctx = gcmContext(key, iv, false);
  // Until the tag is checked the output is unauthenticated: wiped on every throw.
  auto fail = [&](const char* message) {
    // Wipes the whole buffer, not just the part written so far, and returns the exception for the
    // caller to throw.
    wipeBytes(plaintext.data(), plaintext.size());
    return VaultCryptoError(message);
  };
  std::size_t cipherSize = plaintext.size();
  unsigned char* out = plaintext.data();
  std::size_t done = 0;
  while (done < cipherSize) {
    std::size_t n = std::min(kSlice, cipherSize - done);
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), out + done, &written, sealed.data() + done, static_cast<int>(n)) != 1)
      throw fail(kAuthFailed);
    done += static_cast<std::size_t>(written);
  }
  // OpenSSL takes the expected tag through a non-const pointer.
  unsigned char tag[kGcmTagSize];
  std::memcpy(tag, sealed.data() + cipherSize, kGcmTagSize);
  // The expected tag must be in place before the final call, which does the comparison.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGcmTagSize), tag) != 1)
    throw fail(kCryptoUnavailable);
  int tail = 0;
  // A wrong key shows only here, since GCM decrypts to meaningless bytes without complaint; it
  // cannot be told from altered data, hence one message for both.
  if (EVP_DecryptFinal_ex(ctx.get(), out + done, &tail) != 1) throw fail(kAuthFailed);
}

}  // namespace ombrivel
