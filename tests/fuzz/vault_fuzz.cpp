// Arbitrary text given to the vault's envelope reader and to the backup reader: they
// may only refuse it with their own error, never crash, and what they accept must be
// what a general JSON parser reads in the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/json.h"
#include "vault/backup.h"
#include "vault/vault_crypto.h"

// The engine library is built without coverage instrumentation; compiling the
// readers into this target lets the fuzzer see their branches. The library's copies
// are then never linked in, as every symbol they define is already here.
#include "vault/backup.cpp"        // NOLINT(bugprone-suspicious-include)
#include "vault/envelope.cpp"      // NOLINT(bugprone-suspicious-include)
#include "vault/vault_crypto.cpp"  // NOLINT(bugprone-suspicious-include)

namespace {

using ombrivel::Json;

void checkEnvelope(const std::string& text) {
  ombrivel::VaultEnvelope envelope;
  try {
    envelope = ombrivel::parseVaultEnvelope(text);
  } catch (const ombrivel::VaultCryptoError&) {
    return;
  }
  // Accepted: the text is JSON, and the bytes are the numbers of its two lists.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) std::abort();
  auto same = [](const Json& list, const std::vector<unsigned char>& bytes) {
    if (!list.is_array() || list.size() != bytes.size()) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (list[i].get<double>() != bytes[i]) return false;
    return true;
  };
  if (!same(j["iv"], envelope.iv) || !same(j["payload"], envelope.payload)) std::abort();
  // And writing it back reads back the same.
  ombrivel::VaultEnvelope again = ombrivel::parseVaultEnvelope(ombrivel::writeVaultEnvelope(envelope));
  if (again.iv != envelope.iv || again.payload != envelope.payload || again.updatedAt != envelope.updatedAt)
    std::abort();
}

void checkBackup(const std::string& text) {
  std::string envelope;
  try {
    envelope = ombrivel::parseBackup(text);
  } catch (const ombrivel::BackupError&) {
    return;
  }
  Json j = Json::parse(envelope, nullptr, false);
  if (!j.is_object() || !j["iv"].is_array() || !j["payload"].is_array()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  checkEnvelope(text);
  checkBackup(text);
  // The same text as the envelope carried by a backup reaches both readers' inner steps.
  Json backup = {{"schema", ombrivel::kBackupSchema}, {"encryptedVault", text}};
  checkBackup(backup.dump(2, ' ', false, Json::error_handler_t::replace));
  return 0;
}
