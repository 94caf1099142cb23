#include "vault/backup.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/version.h"

namespace ombrivel {
namespace {

TimePoint at(const char* iso) {
  TimePoint t;
  EXPECT_TRUE(parseIsoTime(iso, t));
  return t;
}

std::string errorOf(const std::string& text) {
  try {
    parseBackup(text);
  } catch (const BackupError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("autre exception : ") + e.what();
  }
  return "aucune erreur";
}

std::string backupWith(const Json& encryptedVault, const char* schema = kBackupSchema) {
  Json b = Json::object();
  b["schema"] = schema;
  b["encryptedVault"] = encryptedVault;
  return b.dump(2);
}

// Sixteen bytes of payload: no plaintext, only the tag, the shortest an envelope can be.
const std::string kEnvelope =
    "{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,12],\"payload\":[7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22],"
    "\"updatedAt\":\"2026-06-12T08:30:00.000Z\"}";

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Backup, RecordIsIndentedInItsMemberOrder) {
  std::string text = buildBackupText(kEnvelope, at("2026-06-12T08:30:00.123Z"));
  std::string expected = std::string("{\n") +
                         "  \"schema\": \"ombrivel.local-vault.backup.v1\",\n"
                         "  \"app\": \"Ombrivel Logiciel\",\n"
                         "  \"appVersion\": \"" + kAppVersion + "\",\n"
                         "  \"exportedAt\": \"2026-06-12T08:30:00.123Z\",\n"
                         "  \"encryptedVault\": " + Json(kEnvelope).dump() + "\n}";
  EXPECT_EQ(text, expected);
  // What a restore takes back is exactly what was stored.
  EXPECT_EQ(parseBackup(text), kEnvelope);
}

TEST(Backup, NothingStoredIsAnError) {
  for (const auto& stored : {std::optional<std::string>(), std::optional<std::string>("")}) {
    try {
      buildBackupText(stored, now());
      ADD_FAILURE() << "no error";
    } catch (const BackupError& e) {
      EXPECT_STREQ(e.what(), "Aucun coffre local chiffré à sauvegarder.");
    }
  }
}

TEST(Backup, FileNameUsesTheUtcStamp) {
  EXPECT_EQ(backupFileName(at("2026-06-12T08:30:00.999Z")), "ombrivel-coffre-local-2026-06-12-08-30-00.json");
  EXPECT_EQ(backupFileName(at("2026-12-31T23:59:59.000+02:00")), "ombrivel-coffre-local-2026-12-31-21-59-59.json");
}

TEST(Backup, RestoreChecksWrapperThenEnvelope) {
  const char* invalid = "Fichier de sauvegarde Ombrivel invalide.";
  const char* unreadable = "Sauvegarde chiffrée illisible ou incomplète.";
  const char* notJson = "Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide.";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", notJson},
      {"PK\x03\x04 binary", notJson},
      {"{\"schema\": \"ombrivel.local-vault.backup.v1\",", notJson},
      {"null", invalid},
      {"[]", invalid},
      {backupWith(kEnvelope, "ombrivel.local-vault.backup.v2"), invalid},
      {"{\"encryptedVault\": \"{}\"}", invalid},
      {backupWith(Json::parse(kEnvelope)), invalid},  // the envelope as an object, not a text
      {backupWith(nullptr), invalid},
      {backupWith("pas du json"), unreadable},
      {backupWith("[]"), unreadable},
      {backupWith("null"), unreadable},
      {backupWith("{\"iv\":[1,2,3]}"), unreadable},
      {backupWith("{\"payload\":[1,2,3]}"), unreadable},
      {backupWith("{\"iv\":\"AQID\",\"payload\":[1]}"), unreadable},
      {backupWith("{\"iv\":[1],\"payload\":[1],\"iv\":5}"), unreadable},  // the last member counts
      {backupWith("{\"x\":{\"iv\":[1],\"payload\":[2]}}"), unreadable},  // nested lists do not count
      // Lists that no unlock could ever open are refused before they replace a vault.
      {backupWith("{\"iv\":[],\"payload\":[\"a\",{}]}"), unreadable},
      {backupWith("{\"iv\":[1,2,3,4,5,6,7,8,9,10,11],\"payload\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]}"),
       unreadable},
      {backupWith("{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,12],\"payload\":[1,2,3]}"), unreadable},
      {backupWith("{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,12],\"payload\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,256]}"),
       unreadable},
      // Deep nesting, in the file or in the envelope it carries: refused, never a crash.
      {"{\"schema\":" + nested(50000) + ",\"y\":1}", notJson},
      {backupWith(kEnvelope.substr(0, kEnvelope.size() - 1) + ",\"x\":" + nested(50000) + "}"), unreadable},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text.substr(0, 200);

  // The password is never needed: any well-formed envelope passes, spaces and all.
  for (const std::string& envelope : {kEnvelope, " " + kEnvelope + " "})
    EXPECT_EQ(parseBackup(backupWith(envelope)), envelope);
}

}  // namespace
}  // namespace ombrivel
