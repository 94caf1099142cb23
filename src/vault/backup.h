#pragma once
// The backup file: the stored vault envelope, still encrypted, wrapped in a small
// record that names its format. Making one needs no password; reading one checks only
// the wrapper and that the envelope is well formed, never the password.
#include <optional>
#include <stdexcept>
#include <string>

#include "core/clock.h"
#include "core/record_fields.h"

namespace ombrivel {

inline constexpr const char* kBackupSchema = "ombrivel.local-vault.backup.v1";
inline constexpr const char* kBackupApp = "Ombrivel Logiciel";
inline constexpr const char* kBackupMediaType = "application/json";

// Every backup failure; what() is the French sentence the interface shows.
struct BackupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The backup file's record, in its stored member order.
struct BackupRecord {
  std::string schema;
  std::string app;
  std::string appVersion;
  std::string exportedAt;
  std::string encryptedVault;  // the stored envelope text, unchanged
};
OMBRIVEL_RECORD(BackupRecord, schema, app, appVersion, exportedAt, encryptedVault)

// The backup record as two-space-indented JSON: schema, app, appVersion, exportedAt
// (the time `at`), encryptedVault (the stored envelope text, unchanged). Throws
// BackupError("Aucun coffre local chiffré à sauvegarder.") when nothing (or an empty
// text) is stored.
std::string buildBackupText(const std::optional<std::string>& storedEnvelope, TimePoint at);

// "ombrivel-coffre-local-2026-06-12-08-30-00.json" for that time (UTC).
std::string backupFileName(TimePoint at);

// Checks a chosen backup file and returns the envelope text to store. Throws
// BackupError: "Fichier de sauvegarde illisible : ..." when the file is not JSON,
// "Fichier de sauvegarde Ombrivel invalide." when the schema differs or
// encryptedVault is not a text, "Sauvegarde chiffrée illisible ou incomplète." when
// that text is not JSON or its iv or payload is not a list. Taken by value: the
// envelope text is usually cut out of the file's own memory rather than copied.
std::string parseBackup(std::string text);

}  // namespace ombrivel
