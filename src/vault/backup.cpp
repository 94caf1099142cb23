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

// The character a one-character escape stands for (\" \\ \/ \b \f \n \r \t); 0 for
// any other (\u and invalid escapes).
char unescaped(char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return 0;
  }
}

// Reads the backup file in the form this program and the page write it: one object
// whose members all hold texts. The envelope text is tens of megabytes for a large
// dossier; a general JSON parser copies it into a tree one character at a time, where
// this checks the file in one pass and then takes the envelope text out of the file's
// own memory. It accepts only a subset of JSON (no other value types, no \u escape, no
// repeated member, no byte-order mark) and gives up on anything else, leaving the
// general parser to decide validity and give the error.
class FastBackupReader {
 public:
  explicit FastBackupReader(const std::string& text) : begin_(text.data()), p_(begin_), end_(begin_ + text.size()) {}

  // Checks the whole text; the schema is decoded, the envelope only located.
  bool read(std::optional<std::string>& schema) {
    skipSpace();
    if (!eat('{')) return false;
    std::vector<std::string> seen;
    std::string key;
    skipSpace();
    if (!eat('}')) {
      for (;;) {
        const char* start = p_;
        if (!skipString()) return false;
        decode(start, p_, key);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
        seen.push_back(key);
        skipSpace();
        if (!eat(':')) return false;
        skipSpace();
        start = p_;
        if (!skipString()) return false;
        if (key == "schema") decode(start, p_, schema.emplace());
        if (key == "encryptedVault") {
          envelopeFound_ = true;
          envelopeBegin_ = static_cast<std::size_t>(start + 1 - begin_);
          envelopeEnd_ = static_cast<std::size_t>(p_ - 1 - begin_);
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

  bool hasEnvelope() const { return envelopeFound_; }

  // After a successful read of `text` (the same text): the envelope text, decoded where
  // it lies, the rest of the file dropped. No second buffer of its size is taken.
  std::string takeEnvelope(std::string text) const {
    char* base = text.data();
    const char* r = base + envelopeBegin_;
    const char* stop = base + envelopeEnd_;
    char* w = base + envelopeBegin_;
    while (r < stop) {
      const char* escape = static_cast<const char*>(std::memchr(r, '\\', static_cast<std::size_t>(stop - r)));
      if (!escape) escape = stop;
      if (w != r) std::memmove(w, r, static_cast<std::size_t>(escape - r));
      w += escape - r;
      r = escape;
      if (r < stop) {
        *w++ = unescaped(r[1]);
        r += 2;
      }
    }
    text.resize(static_cast<std::size_t>(w - base));
    text.erase(0, envelopeBegin_);
    return text;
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

  // The first byte from p on that ends a run of plain characters: a quote, a backslash
  // or a control character (which JSON refuses unescaped). Eight at a time.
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

  // A JSON string whose escapes are all of one character, and well-formed UTF-8 (the
  // escapes stand for ASCII, so the raw text is checked as it is).
  bool skipString() {
    if (!eat('"')) return false;
    const char* start = p_;
    for (;;) {
      p_ = runEnd(p_);
      if (p_ == end_) return false;
      if (*p_ == '"') break;
      if (*p_ != '\\' || end_ - p_ < 2 || !unescaped(p_[1])) return false;
      p_ += 2;
    }
    if (!isValidUtf8(std::string_view(start, static_cast<std::size_t>(p_ - start)))) return false;
    ++p_;
    return true;
  }

  // The text of a string skipString accepted, from its opening quote to past its closing one.
  static void decode(const char* from, const char* to, std::string& out) {
    out.clear();
    for (const char* r = from + 1; r < to - 1; ++r) out.push_back(*r == '\\' ? unescaped(*++r) : *r);
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  // Where the envelope's text lies, quotes excluded.
  bool envelopeFound_ = false;
  std::size_t envelopeBegin_ = 0, envelopeEnd_ = 0;
};

}  // namespace

std::string buildBackupText(const std::optional<std::string>& storedEnvelope, TimePoint at) {
  if (!storedEnvelope || storedEnvelope->empty()) throw BackupError(kNothingStored);
  const BackupRecord record{kBackupSchema, kBackupApp, kAppVersion, isoTime(at), *storedEnvelope};
  return toJson(record).dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string backupFileName(TimePoint at) { return "ombrivel-coffre-local-" + fileTimeStamp(at) + ".json"; }

std::string parseBackup(std::string text) {
  std::optional<std::string> schema;
  std::optional<std::string> envelope;
  FastBackupReader reader(text);
  if (reader.read(schema)) {
    if (reader.hasEnvelope()) envelope = reader.takeEnvelope(std::move(text));
  } else {
    schema.reset();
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
    checkVaultEnvelope(envelopeText);
  } catch (const VaultCryptoError&) {
    throw BackupError(kEnvelopeUnreadable);
  }
  return envelopeText;
}

}  // namespace ombrivel
