#include "vault/backup.h"

#include "core/json.h"
#include "core/version.h"

namespace ombrivel {

namespace {

constexpr const char* kNothingStored = "Aucun coffre local chiffré à sauvegarder.";
constexpr const char* kBackupNotJson = "Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide.";
constexpr const char* kInvalid = "Fichier de sauvegarde Ombrivel invalide.";
constexpr const char* kEnvelopeUnreadable = "Sauvegarde chiffrée illisible ou incomplète.";

// Looks at an envelope's top-level members without building its tree: the payload of
// a large vault is millions of numbers, and a restore only needs to know that `iv` and
// `payload` are lists. A repeated member counts by its last value, as in JavaScript.
class EnvelopeShape : public nlohmann::json_sax<Json> {
 public:
  bool isObject = false;
  bool ivIsList = false;
  bool payloadIsList = false;

  bool null() override { return value(false); }
  bool boolean(bool) override { return value(false); }
  bool number_integer(number_integer_t) override { return value(false); }
  bool number_unsigned(number_unsigned_t) override { return value(false); }
  bool number_float(number_float_t, const string_t&) override { return value(false); }
  bool string(string_t&) override { return value(false); }
  bool binary(binary_t&) override { return value(false); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) isObject = true;
    value(false);
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k == "iv" ? Member::kIv : k == "payload" ? Member::kPayload : Member::kOther;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    value(true);
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Member { kOther, kIv, kPayload };

  // Records the type of a member of the top-level object.
  bool value(bool isList) {
    if (depth_ == 1) {
      if (key_ == Member::kIv) ivIsList = isList;
      if (key_ == Member::kPayload) payloadIsList = isList;
    }
    return true;
  }

  int depth_ = 0;
  Member key_ = Member::kOther;
};

}  // namespace

std::string buildBackupText(const std::optional<std::string>& storedEnvelope, TimePoint at) {
  if (!storedEnvelope || storedEnvelope->empty()) throw BackupError(kNothingStored);
  const BackupRecord record{kBackupSchema, kBackupApp, kAppVersion, isoTime(at), *storedEnvelope};
  return toJson(record).dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string backupFileName(TimePoint at) { return "ombrivel-coffre-local-" + fileTimeStamp(at) + ".json"; }

std::string parseBackup(const std::string& text) {
  Json backup = Json::parse(text, nullptr, false);
  if (backup.is_discarded()) throw BackupError(kBackupNotJson);
  if (!backup.is_object()) throw BackupError(kInvalid);
  auto schema = backup.find("schema");
  if (schema == backup.end() || !schema->is_string() || schema->get_ref<const std::string&>() != kBackupSchema)
    throw BackupError(kInvalid);
  auto envelope = backup.find("encryptedVault");
  if (envelope == backup.end() || !envelope->is_string()) throw BackupError(kInvalid);

  std::string envelopeText = std::move(envelope->get_ref<std::string&>());
  EnvelopeShape shape;
  if (!Json::sax_parse(envelopeText, &shape) || !shape.isObject || !shape.ivIsList || !shape.payloadIsList)
    throw BackupError(kEnvelopeUnreadable);
  return envelopeText;
}

}  // namespace ombrivel
