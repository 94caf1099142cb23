/*
 * Turns a vault into envelope text and back. Saving serialises the vault to JSON, seals it under a
 * key derived from the password and writes the iv and ciphertext as an envelope; opening goes the
 * other way, from envelope to key, text, JSON and vault. The Vault functions are thin layers over
 * the two that handle JSON.
 */
#include "vault/vault_crypto.h"

#include <algorithm>
#include <span>

#include "core/clock.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

constexpr const char* kNotUtf8 = "Coffre déchiffré illisible : le texte n'est pas en UTF-8.";
constexpr const char* kInnerNotJson = "Coffre déchiffré illisible : le contenu n'est pas du JSON valide.";

void deriveVaultKey(const std::string& password, AesKey& key) {
  deriveKeyPbkdf2Sha256(password, kVaultSalt, kVaultIterations, key);
}

// The view borrows the string's storage, so the string must outlive it unchanged.
std::span<const unsigned char> bytesOf(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace

std::string encryptVaultText(const std::string& password, const std::string& plaintext,
                             const std::optional<VaultIv>& fixedIv) {
  VaultEnvelope envelope;
  envelope.iv.resize(kVaultIvSize);
  // A VaultIv holds exactly kVaultIvSize bytes, so the copy fits the iv resized just above.
  if (fixedIv) std::copy(fixedIv->begin(), fixedIv->end(), envelope.iv.begin());
  else randomBytes(envelope.iv);

  AesKey key;
  deriveVaultKey(password, key);
  // GCM ciphertext is as long as its plaintext: 100 bytes of text need 116 here.
  envelope.payload.resize(plaintext.size() + kVaultTagSize);
  sealAesGcm(key, envelope.iv, bytesOf(plaintext), envelope.payload);

  envelope.updatedAt = nowIso();
  return writeVaultEnvelope(envelope);
}

std::string encryptVault(const std::string& password, const Vault& vault, const std::optional<VaultIv>& fixedIv) {
  // Compact, like JSON.stringify; bytes that are not UTF-8 become U+FFFD rather than
  // making the save fail.
  std::string plaintext = toJson(vault).dump(-1, ' ', false, Json::error_handler_t::replace);
  WipeOnExit<std::string> wipe{plaintext};
  return encryptVaultText(password, plaintext, fixedIv);
}

Json decryptVaultJson(const std::string& password, const std::string& envelopeText) {
  VaultEnvelope envelope = parseVaultEnvelope(envelopeText);

  AesKey key;
  deriveVaultKey(password, key);
  // The parser refuses payloads shorter than the tag, so this subtraction cannot wrap; a 16-byte
  // payload gives an empty text.
  std::string plaintext(envelope.payload.size() - kVaultTagSize, '\0');
  WipeOnExit<std::string> wipe{plaintext};
  openAesGcm(key, envelope.iv, envelope.payload,
             {reinterpret_cast<unsigned char*>(plaintext.data()), plaintext.size()});

  // Authentication does not prove the encoding, since encryptVaultText seals whatever bytes it is
  // given.
  if (!isValidUtf8(plaintext)) throw VaultCryptoError(kNotUtf8);
  Json j = parseUntrustedJson(plaintext);
  if (j.is_discarded()) throw VaultCryptoError(kInnerNotJson);
  return j;
}

Vault decryptVault(const std::string& password, const std::string& envelopeText) {
  return vaultFromJson(decryptVaultJson(password, envelopeText));
}

}  // namespace ombrivel
