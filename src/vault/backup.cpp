#include "vault/backup.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/unicode.h"
#include "core/version.h"
#include "vault/envelope.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(BackupRecord)

namespace {

constexpr const char* kNothingStored = "Aucun coffre local chiffré à sauvegarder.";
constexpr const char* kBackupNotJson = "Fichier de sauvegarde illisible : le contenu n'est pas du JSON valide.";
constexpr const char* kInvalid = "Fichier de sauvegarde Ombrivel invalide.";
constexpr const char* kEnvelopeUnreadable = "Sauvegarde chiffrée illisible ou incomplète.";

// Reads the backup file in the form this program and the page write it: one object
// whose members all hold texts. The envelope text is tens of megabytes for a large
// dossier; a general JSON parser copies it into a tree one character at a time, where
// this copies it in runs between escapes. It accepts only a subset of JSON (no other
// value types, no \u escape, no repeated member, no byte-order mark) and gives up on
// anything else, leaving the general parser to decide validity and give the error.
class FastBackupReader {
 public:
  explicit FastBackupReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool read(std::optional<std::string>& schema, std::optional<std::string>& envelope) {
    skipSpace();
    if (!eat('{')) return false;
    std::vector<std::string> seen;
    std::string key, value;
    skipSpace();
    if (!eat('}')) {
      for (;;) {
        if (!readString(key)) return false;
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
        seen.push_back(key);
        skipSpace();
        if (!eat(':')) return false;
        skipSpace();
        if (key == "encryptedVault") {
          // Room for the rest of the file at once: it is nearly all this text.
          envelope.emplace().reserve(static_cast<std::size_t>(end_ - p_));
          if (!readString(*envelope)) return false;
        } else if (key == "schema") {
          if (!readString(schema.emplace())) return false;
        } else if (!readString(value)) {
          return false;
        }
        skipSpace();
        if (eat(',')) {
          skipSpace();
          continue;
        }
        if (!eat('}')) return false;
        break;
      }
    }
    skipSpace();
    return p_ == end_;
  }

 private:
  bool eat(char c) {
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // The first byte from p_ on that ends a run of plain characters: a quote, a
  // backslash or a control character (which JSON refuses unescaped). Eight at a time.
  const char* runEnd(const char* p) const {
    static_assert(std::endian::native == std::endian::little, "characters are read as little-endian words");
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    for (; end_ - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      std::uint64_t quote = word ^ ('"' * kOnes), backslash = word ^ ('\\' * kOnes);
      std::uint64_t found = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((word - 0x20 * kOnes) & ~word);
      if (found & kHigh) break;
    }
    while (p < end_ && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
    return p;
  }

  // A JSON string whose escapes are all of one character (\" \\ \/ \b \f \n \r \t),
  // decoded, and well-formed UTF-8.
  bool readString(std::string& out) {
    if (!eat('"')) return false;
    out.clear();
    for (;;) {
      const char* run = runEnd(p_);
      out.append(p_, static_cast<std::size_t>(run - p_));
      p_ = run;
      if (p_ == end_) return false;
      if (*p_ == '"') {
        ++p_;
        return isValidUtf8(out);
      }
      if (*p_ != '\\' || end_ - p_ < 2) return false;  // a control character, or cut short
      char escaped;
      switch (p_[1]) {
        case '"': escaped = '"'; break;
        case '\\': escaped = '\\'; break;
        case '/': escaped = '/'; break;
        case 'b': escaped = '\b'; break;
        case 'f': escaped = '\f'; break;
        case 'n': escaped = '\n'; break;
        case 'r': escaped = '\r'; break;
        case 't': escaped = '\t'; break;
        default: return false;  // \u and anything invalid
      }
      out.push_back(escaped);
      p_ += 2;
    }
  }

  const char* p_;
  const char* end_;
};

}  // namespace

std::string buildBackupText(const std::optional<std::string>& storedEnvelope, TimePoint at) {
  if (!storedEnvelope || storedEnvelope->empty()) throw BackupError(kNothingStored);
  const BackupRecord record{kBackupSchema, kBackupApp, kAppVersion, isoTime(at), *storedEnvelope};
  return toJson(record).dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string backupFileName(TimePoint at) { return "ombrivel-coffre-local-" + fileTimeStamp(at) + ".json"; }

std::string parseBackup(const std::string& text) {
  std::optional<std::string> schema, envelope;
  if (!FastBackupReader(text).read(schema, envelope)) {
    schema.reset();
    envelope.reset();
    Json backup = parseUntrustedJson(text);
    if (backup.is_discarded()) throw BackupError(kBackupNotJson);
    if (!backup.is_object()) throw BackupError(kInvalid);
    auto s = backup.find("schema");
    if (s != backup.end() && s->is_string()) schema = std::move(s->get_ref<std::string&>());
    auto e = backup.find("encryptedVault");
    if (e != backup.end() && e->is_string()) envelope = std::move(e->get_ref<std::string&>());
  }
  if (!schema || *schema != kBackupSchema || !envelope) throw BackupError(kInvalid);

  std::string envelopeText = std::move(*envelope);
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
