#include "vault/backup.h"

#include "core/json.h"
#include "core/version.h"
#include "vault/envelope.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(BackupRecord)

namespace {

constexpr const char* kNothingStored = "Aucun coffre local chiffré à sauvegarder.";
constexpr const char* kBackupNotJson = "Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide.";
constexpr const char* kInvalid = "Fichier de sauvegarde Ombrivel invalide.";
constexpr const char* kEnvelopeUnreadable = "Sauvegarde chiffrée illisible ou incomplète.";

}  // namespace

std::string buildBackupText(const std::optional<std::string>& storedEnvelope, TimePoint at) {
  if (!storedEnvelope || storedEnvelope->empty()) throw BackupError(kNothingStored);
  const BackupRecord record{kBackupSchema, kBackupApp, kAppVersion, isoTime(at), *storedEnvelope};
  return toJson(record).dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string backupFileName(TimePoint at) { return "ombrivel-coffre-local-" + fileTimeStamp(at) + ".json"; }

std::string parseBackup(const std::string& text) {
  Json backup = parseUntrustedJson(text);
  if (backup.is_discarded()) throw BackupError(kBackupNotJson);
  if (!backup.is_object()) throw BackupError(kInvalid);
  auto schema = backup.find("schema");
  if (schema == backup.end() || !schema->is_string() || schema->get_ref<const std::string&>() != kBackupSchema)
    throw BackupError(kInvalid);
  auto envelope = backup.find("encryptedVault");
  if (envelope == backup.end() || !envelope->is_string()) throw BackupError(kInvalid);

  std::string envelopeText = std::move(envelope->get_ref<std::string&>());
  // The full envelope reader, not only a look at its two lists: a restore replaces the
  // stored vault, so an envelope that could never be opened must be refused here.
  try {
    parseVaultEnvelope(envelopeText);
  } catch (const VaultCryptoError&) {
    throw BackupError(kEnvelopeUnreadable);
  }
  return envelopeText;
}

}  // namespace ombrivel
