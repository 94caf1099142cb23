#include "vault/backup.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/version.h"
#include "vault/envelope.h"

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


// What a restore made of a text before the common form had a reader of its own: the
// general JSON reader alone. Both must give the same envelope back, or the same error.
std::string generalOutcome(const std::string& text) {
  Json backup = parseUntrustedJson(text);
  if (backup.is_discarded()) return "Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide.";
  auto schema = backup.is_object() ? backup.find("schema") : backup.end();
  auto envelope = backup.is_object() ? backup.find("encryptedVault") : backup.end();
  if (!backup.is_object() || schema == backup.end() || *schema != kBackupSchema || envelope == backup.end() ||
      !envelope->is_string())
    return "Fichier de sauvegarde Ombrivel invalide.";
  try {
    parseVaultEnvelope(envelope->get<std::string>());
  } catch (const std::exception&) {
    return "Sauvegarde chiffrée illisible ou incomplète.";
  }
  return "envelope " + envelope->get<std::string>();
}

std::string outcome(const std::string& text) {
  try {
    return "envelope " + parseBackup(text);
  } catch (const BackupError& e) {
    return e.what();
  }
}

TEST(Backup, CommonFormReaderAgreesWithTheGeneralReader) {
  const std::string written = buildBackupText(kEnvelope, at("2026-06-12T08:30:00.123Z"));
  const std::string compact = Json::parse(written).dump();
  // Every escape JSON has, in the wrapper and in the envelope text it carries.
  const std::string escapes =
      R"({"schema":"ombrivel.local-vault.backup.v1","app":"\" \\ \/ \b \f \n \r \t \u00e9 \ud83d\ude00 été 😀",)"
      R"("encryptedVault":"{\n\t\"iv\" : [1,2,3,4,5,6,7,8,9,10,11,12],\r\n\"payload\":)"
      R"([7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22],\"updatedAt\":\"2026\/06\/12 \\\" été\"}"})";
  std::vector<std::string> texts = {
      written,
      compact,
      escapes,
      "\xEF\xBB\xBF" + compact,                                      // a byte-order mark
      " \t\r\n" + written + " \n",                                  // white space around
      "{\"schema\":\"ombrivel.local-vault.backup.v1\",\"encryptedVault\":" + Json(kEnvelope).dump() +
          ",\"schema\":\"autre\"}",                                  // the last member counts
      "{\"schema\":\"ombrivel.local-vault.backup.v1\",\"appVersion\":3,\"encryptedVault\":" +
          Json(kEnvelope).dump() + "}",                                 // a member that is not a text
      "{\"sch\\u0065ma\":\"ombrivel.local-vault.backup.v1\",\"encryptedVault\":" + Json(kEnvelope).dump() + "}",
      "{\"schema\":\"ombrivel.local-vault.backup.v1\",\"encryptedVault\":\"" + std::string("{\\\"iv\\\"\x01") + "\"}",
      "{}",
      "{\"schema\":\"ombrivel.local-vault.backup.v1\"} {}",
  };
  // Every way of cutting the file short, and of damaging one of its bytes.
  for (std::size_t n = 0; n < compact.size(); ++n) texts.push_back(compact.substr(0, n));
  for (std::size_t at = 0; at < compact.size(); ++at)
    for (char c : {'"', '\\', '\x01', '\xC3', '\x80', '\xFF', '}', ',', ' ', 'u', '0'}) {
      std::string damaged = compact;
      damaged[at] = c;
      texts.push_back(damaged);
    }
  for (const std::string& text : texts) EXPECT_EQ(outcome(text), generalOutcome(text)) << text.substr(0, 300);
  EXPECT_EQ(outcome(escapes), "envelope " + Json::parse(escapes)["encryptedVault"].get<std::string>());
}

// A large dossier's backup: the envelope text is read whole, whatever its length, and a
// fault at its very end is still found.
TEST(Backup, LargeBackupIsReadWhole) {
  VaultEnvelope e;
  e.iv.assign(12, 200);
  for (std::size_t i = 0; i < 400'000; ++i) e.payload.push_back(static_cast<unsigned char>(i * 7));
  e.updatedAt = "2026-06-12T08:30:00.000Z";
  const std::string envelope = writeVaultEnvelope(e);
  EXPECT_EQ(parseBackup(buildBackupText(envelope, now())), envelope);
  std::string cut = envelope.substr(0, envelope.size() - 30) + "]}";
  EXPECT_EQ(errorOf(backupWith(cut)), "Sauvegarde chiffrée illisible ou incomplète.");
  std::string text = buildBackupText(envelope, now());
  EXPECT_EQ(errorOf(text.substr(0, text.size() - 3)),
            "Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide.");
}

}  // namespace
}  // namespace ombrivel
