// Arbitrary text given to the vault's envelope reader and to the backup reader: they
// may only refuse it with their own error, never crash, and what they accept must be
// what a general JSON parser reads in the same text, nested no deeper than the limit
// on JSON from outside. What they accept, written back, reads back the same.
#include <cstdint>
#include <string>
#include <vector>

#include "core/json.h"
#include "fuzz_check.h"
#include "tree_depth.h"
#include "vault/backup.h"
#include "vault/vault_crypto.h"

namespace {

using ombrivel::Json;
using ombrivel::fuzz::check;
using ombrivel::fuzz::treeDepth;

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// What the restore's check of an envelope says about it: nothing, or its sentence.
std::string checkedSentence(const std::string& text) {
  try {
    ombrivel::checkVaultEnvelope(text);
  } catch (const ombrivel::VaultCryptoError& e) {
    return e.what();
  }
  return "";
}

void checkEnvelope(const std::string& text) {
  ombrivel::VaultEnvelope envelope;
  const std::string checked = checkedSentence(text);
  try {
    envelope = ombrivel::parseVaultEnvelope(text);
  } catch (const ombrivel::VaultCryptoError& e) {
    check(startsWith(e.what(), "Coffre chiffré "), "a refused envelope says one of the reader's sentences");
    check(checked == e.what(), "checking an envelope refuses it as reading it does");
    return;
  }
  check(checked.empty(), "checking an envelope accepts what reading it accepts");
  // Accepted: the text is JSON within the limit, and the bytes are the numbers of its two lists.
  Json j = Json::parse(text, nullptr, false);
  check(!j.is_discarded() && j.is_object(), "an accepted envelope is a JSON object");
  check(treeDepth(j) <= ombrivel::kMaxJsonDepth, "an accepted envelope nests within the limit");
  auto same = [](const Json& list, const std::vector<unsigned char>& bytes) {
    if (!list.is_array() || list.size() != bytes.size()) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (!list[i].is_number() || list[i].get<double>() != bytes[i]) return false;
    return true;
  };
  check(same(j["iv"], envelope.iv) && same(j["payload"], envelope.payload),
        "the envelope's bytes are the numbers of its lists");
  // And writing it back reads back the same.
  ombrivel::VaultEnvelope again = ombrivel::parseVaultEnvelope(ombrivel::writeVaultEnvelope(envelope));
  check(again.iv == envelope.iv && again.payload == envelope.payload && again.updatedAt == envelope.updatedAt,
        "a written envelope reads back the same");
}

void checkBackup(const std::string& text) {
  std::string envelope;
  try {
    envelope = ombrivel::parseBackup(text);
  } catch (const ombrivel::BackupError& e) {
    // The person reads this sentence as it is: only the reader's own sentences.
    const std::string why = e.what();
    check(startsWith(why, "Fichier de sauvegarde illisible : ") || why == "Fichier de sauvegarde Ombrivel invalide." ||
              why == "Sauvegarde chiffrée illisible ou incomplète.",
          "a refused backup says one of the reader's sentences");
    return;
  }
  Json backup = Json::parse(text, nullptr, false);
  check(backup.is_object() && treeDepth(backup) <= ombrivel::kMaxJsonDepth,
        "an accepted backup is a JSON object within the limit");
  check(backup["schema"] == ombrivel::kBackupSchema && backup["encryptedVault"] == envelope,
        "a backup gives back the envelope text it carries, unchanged");
  Json j = Json::parse(envelope, nullptr, false);
  check(j.is_object() && j["iv"].is_array() && j["payload"].is_array(), "a backup's envelope has its two lists");
  // The envelope it gives back is one the vault can store and read.
  ombrivel::parseVaultEnvelope(envelope);
  std::string written = ombrivel::buildBackupText(envelope, ombrivel::TimePoint{});
  check(ombrivel::parseBackup(written) == envelope, "a backup made of an accepted envelope reads back the same");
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
