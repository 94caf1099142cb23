#include "vault/vault_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/clock.h"

namespace ombrivel {

namespace {

constexpr const char* kNotJson = "Coffre chiffré illisible : le texte stocké n'est pas du JSON.";
constexpr const char* kNotObject = "Coffre chiffré illisible : un objet JSON est attendu.";
constexpr const char* kBadIv =
    "Coffre chiffré incomplet : le vecteur d'initialisation (iv) est absent ou n'est pas une liste de 12 octets.";
constexpr const char* kBadPayload =
    "Coffre chiffré incomplet : le contenu chiffré (payload) est absent ou n'est pas une liste d'octets.";
constexpr const char* kShortPayload = "Coffre chiffré incomplet : le contenu chiffré est trop court.";
constexpr const char* kAuthFailed =
    "Déchiffrement impossible : mot de passe incorrect ou données chiffrées modifiées.";
constexpr const char* kNotUtf8 = "Coffre déchiffré illisible : le texte n'est pas en UTF-8.";
constexpr const char* kInnerNotJson = "Coffre déchiffré illisible : le contenu n'est pas du JSON valide.";
constexpr const char* kCryptoUnavailable = "Chiffrement du coffre impossible : fonction cryptographique indisponible.";

// Wipes a secret or plaintext buffer when it goes out of scope, whatever the exit.
template <typename Buffer>
struct Wipe {
  Buffer& buffer;
  ~Wipe() {
    if (!buffer.empty()) OPENSSL_cleanse(buffer.data(), buffer.size());
  }
};

struct Key {
  unsigned char bytes[kVaultKeySize];
  ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

void deriveKey(const std::string& password, Key& key) {
  int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(kVaultSalt),
                             static_cast<int>(std::strlen(kVaultSalt)), kVaultIterations, EVP_sha256(),
                             static_cast<int>(kVaultKeySize), key.bytes);
  if (ok != 1) throw VaultCryptoError(kCryptoUnavailable);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL takes int lengths: feed very large texts in slices.
constexpr std::size_t kSlice = std::size_t(1) << 30;

bool isUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // ASCII runs dominate the vault's text: skip them eight bytes at a time.
    if (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if ((w & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    unsigned min;
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1, min = 0x80;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2, min = 0x800;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    unsigned cp = c & (0x3f >> extra);
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    p += extra + 1;
  }
  return true;
}

// ---- envelope reading ----------------------------------------------------------

// Reads the compact form a web page or this program writes, straight into bytes. It
// accepts only a subset of JSON; anything it does not recognise (escapes, other value
// types, unusual numbers, repeated members) makes it give up, and the caller falls
// back to the general JSON parser, which decides validity and gives the error.
class FastEnvelopeReader {
 public:
  explicit FastEnvelopeReader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool read(VaultEnvelope& out) {
    skipSpace();
    if (!eat('{')) return false;
    bool seenIv = false, seenPayload = false, seenUpdatedAt = false;
    skipSpace();
    if (peek() != '}') {
      for (;;) {
        std::string_view key;
        if (!readPlainString(key)) return false;
        skipSpace();
        if (!eat(':')) return false;
        skipSpace();
        if (key == "iv") {
          if (seenIv || !readBytes(out.iv, kVaultIvSize)) return false;
          seenIv = true;
        } else if (key == "payload") {
          if (seenPayload || !readBytes(out.payload, SIZE_MAX)) return false;
          seenPayload = true;
        } else if (key == "updatedAt") {
          std::string_view value;
          if (seenUpdatedAt || !readPlainString(value)) return false;
          out.updatedAt.assign(value);
          seenUpdatedAt = true;
        } else {
          return false;
        }
        skipSpace();
        if (eat(',')) {
          skipSpace();
          continue;
        }
        break;
      }
    }
    if (!eat('}')) return false;
    skipSpace();
    return p_ == end_ && seenIv && seenPayload;
  }

 private:
  char peek() const { return p_ < end_ ? *p_ : '\0'; }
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
  // A string of printable ASCII without escapes.
  bool readPlainString(std::string_view& out) {
    if (!eat('"')) return false;
    const char* start = p_;
    while (p_ < end_ && *p_ != '"') {
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c >= 0x7f || c == '\\') return false;
      ++p_;
    }
    if (p_ == end_) return false;
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }
  // A list of whole numbers 0..255 written without sign, fraction or leading zero.
  bool readBytes(std::vector<unsigned char>& out, std::size_t maxCount) {
    if (!eat('[')) return false;
    // Every number but the last takes at least two characters with its comma.
    out.resize(std::min(maxCount, static_cast<std::size_t>(end_ - p_) / 2 + 1));
    unsigned char* w = out.data();
    unsigned char* limit = w + out.size();
    skipSpace();
    if (!eat(']')) {
      for (;;) {
        readCompactRun(w, limit);
        unsigned value;
        if (w == limit || !readByte(value)) return false;
        *w++ = static_cast<unsigned char>(value);
        if (p_ < end_ && *p_ == ',') {
          ++p_;
          continue;
        }
        skipSpace();
        if (eat(',')) {
          skipSpace();
          continue;
        }
        if (!eat(']')) return false;
        break;
      }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return true;
  }

  // Reads as many "digits," items as it can, eight characters at a time: the payload
  // holds millions of them. Commas are found for a whole word at once, so where each
  // number starts never waits on the value of the one before. Stops, leaving p_ at
  // the start of a number, at anything else (the end of the list, white space, a
  // number it would refuse), which the careful reader then deals with.
  void readCompactRun(unsigned char*& w, unsigned char* limit) {
    static_assert(std::endian::native == std::endian::little, "characters are read as little-endian words");
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    const char* start = p_;
    for (const char* base = p_; end_ - base >= 16; base += 8) {
      std::uint64_t word;
      std::memcpy(&word, base, 8);
      std::uint64_t t = word ^ (0x30 * kOnes);  // digits become 0..9
      std::uint64_t nonDigit = ((((t & ~kHigh) + 0x76 * kOnes) | t) & kHigh);
      std::uint64_t c = word ^ (',' * kOnes);  // commas become 0
      std::uint64_t comma = ~(((c & ~kHigh) + ~kHigh) | c) & kHigh;
      std::uint64_t other = nonDigit & ~comma;
      if (other) comma &= (other & (0 - other)) - 1;  // only the commas before it
      for (; comma; comma &= comma - 1) {
        const char* end = base + __builtin_ctzll(comma) / 8;
        std::size_t n = static_cast<std::size_t>(end - start);
        std::uint32_t digits;
        std::memcpy(&digits, start, 4);
        digits ^= 0x30303030u;
        if (n == 0 || n > 3 || w == limit || (n > 1 && (digits & 0xff) == 0)) {
          p_ = start;
          return;
        }
        // Right-align the n digits in a three-digit window: d0*100 + d1*10 + d2.
        digits = (digits & ((1u << (8 * n)) - 1)) << (8 * (3 - n));
        unsigned value = (digits & 0xff) * 100 + ((digits >> 8) & 0xff) * 10 + ((digits >> 16) & 0xff);
        if (value > 255) {
          p_ = start;
          return;
        }
        *w++ = static_cast<unsigned char>(value);
        start = end + 1;
      }
      if (other) break;
    }
    p_ = start;
  }

  // One number, character by character.
  bool readByte(unsigned& value) {
    if (p_ >= end_) return false;
    unsigned d0 = static_cast<unsigned char>(*p_) - '0';
    if (d0 > 9) return false;
    ++p_;
    value = d0;
    for (int digits = 1; p_ < end_; ++p_) {
      unsigned d = static_cast<unsigned char>(*p_) - '0';
      if (d > 9) break;
      if (d0 == 0 || ++digits > 3) return false;
      value = value * 10 + d;
    }
    return value <= 255;
  }

  const char* p_;
  const char* end_;
};

// Reads a JSON list of whole numbers 0..255 (a number such as 7.0 counts as 7, as a
// typed array would take it). Returns false for anything else.
bool bytesFromJson(const Json& list, std::vector<unsigned char>& out) {
  if (!list.is_array()) return false;
  out.clear();
  out.reserve(list.size());
  for (const auto& item : list) {
    if (item.is_number_unsigned() || item.is_number_integer()) {
      auto v = item.get<std::int64_t>();
      if (v < 0 || v > 255) return false;
      out.push_back(static_cast<unsigned char>(v));
    } else if (item.is_number_float()) {
      double v = item.get<double>();
      if (!(v >= 0 && v <= 255) || v != static_cast<double>(static_cast<int>(v))) return false;
      out.push_back(static_cast<unsigned char>(static_cast<int>(v)));
    } else {
      return false;
    }
  }
  return true;
}

// ---- envelope writing ------------------------------------------------------------

// "0," to "255," padded to four bytes, so each byte is one four-byte copy.
struct DecimalTable {
  char text[256][4];
  unsigned char length[256];
  DecimalTable() {
    for (int i = 0; i < 256; ++i) {
      char buf[8];
      int n = std::snprintf(buf, sizeof buf, "%d,", i);
      std::memset(text[i], 0, 4);
      std::memcpy(text[i], buf, static_cast<std::size_t>(n));
      length[i] = static_cast<unsigned char>(n);
    }
  }
};
const DecimalTable& decimalTable() {
  static const DecimalTable table;
  return table;
}

// Appends "[b0,b1,...]" to out.
void appendByteList(std::string& out, const std::vector<unsigned char>& bytes) {
  const DecimalTable& t = decimalTable();
  std::size_t start = out.size();
  // Four bytes per entry at most, plus the brackets; trimmed afterwards.
  out.resize(start + bytes.size() * 4 + 2);
  char* w = out.data() + start;
  *w++ = '[';
  for (unsigned char b : bytes) {
    std::memcpy(w, t.text[b], 4);
    w += t.length[b];
  }
  if (!bytes.empty()) --w;  // the last comma
  *w++ = ']';
  out.resize(static_cast<std::size_t>(w - out.data()));
}

}  // namespace

VaultEnvelope parseVaultEnvelope(const std::string& text) {
  VaultEnvelope envelope;
  if (!FastEnvelopeReader(text).read(envelope)) {
    envelope = VaultEnvelope{};
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw VaultCryptoError(kNotJson);
    if (!j.is_object()) throw VaultCryptoError(kNotObject);
    auto iv = j.find("iv");
    if (iv == j.end() || !bytesFromJson(*iv, envelope.iv)) throw VaultCryptoError(kBadIv);
    auto payload = j.find("payload");
    if (payload == j.end() || !bytesFromJson(*payload, envelope.payload)) throw VaultCryptoError(kBadPayload);
    envelope.updatedAt = jsonText(j, "updatedAt");
  }
  if (envelope.iv.size() != kVaultIvSize) throw VaultCryptoError(kBadIv);
  if (envelope.payload.size() < kVaultTagSize) throw VaultCryptoError(kShortPayload);
  return envelope;
}

std::string writeVaultEnvelope(const VaultEnvelope& envelope) {
  std::string out;
  out.reserve(envelope.payload.size() * 4 + envelope.iv.size() * 4 + envelope.updatedAt.size() + 48);
  out += "{\"iv\":";
  appendByteList(out, envelope.iv);
  out += ",\"payload\":";
  appendByteList(out, envelope.payload);
  out += ",\"updatedAt\":";
  out += Json(envelope.updatedAt).dump(-1, ' ', false, Json::error_handler_t::replace);
  out += '}';
  return out;
}

std::string encryptVaultText(const std::string& password, const std::string& plaintext,
                             const std::optional<VaultIv>& fixedIv) {
  VaultEnvelope envelope;
  envelope.iv.resize(kVaultIvSize);
  if (fixedIv) {
    std::memcpy(envelope.iv.data(), fixedIv->data(), kVaultIvSize);
  } else if (RAND_bytes(envelope.iv.data(), static_cast<int>(kVaultIvSize)) != 1) {
    throw VaultCryptoError("Chiffrement du coffre impossible : générateur aléatoire indisponible.");
  }

  Key key;
  deriveKey(password, key);

  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kVaultIvSize), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes, envelope.iv.data()) != 1)
    throw VaultCryptoError(kCryptoUnavailable);

  envelope.payload.resize(plaintext.size() + kVaultTagSize);
  auto* in = reinterpret_cast<const unsigned char*>(plaintext.data());
  unsigned char* out = envelope.payload.data();
  std::size_t done = 0;
  while (done < plaintext.size()) {
    std::size_t n = std::min(kSlice, plaintext.size() - done);
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), out + done, &written, in + done, static_cast<int>(n)) != 1)
      throw VaultCryptoError(kCryptoUnavailable);
    done += static_cast<std::size_t>(written);
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out + done, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kVaultTagSize),
                          out + plaintext.size()) != 1)
    throw VaultCryptoError(kCryptoUnavailable);

  envelope.updatedAt = nowIso();
  return writeVaultEnvelope(envelope);
}

std::string encryptVault(const std::string& password, const Vault& vault, const std::optional<VaultIv>& fixedIv) {
  // Compact, like JSON.stringify; bytes that are not UTF-8 become U+FFFD rather than
  // making the save fail.
  std::string plaintext = toJson(vault).dump(-1, ' ', false, Json::error_handler_t::replace);
  Wipe<std::string> wipe{plaintext};
  return encryptVaultText(password, plaintext, fixedIv);
}

Json decryptVaultJson(const std::string& password, const std::string& envelopeText) {
  VaultEnvelope envelope = parseVaultEnvelope(envelopeText);
  std::size_t cipherSize = envelope.payload.size() - kVaultTagSize;

  Key key;
  deriveKey(password, key);

  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kVaultIvSize), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes, envelope.iv.data()) != 1)
    throw VaultCryptoError(kCryptoUnavailable);

  std::string plaintext(cipherSize, '\0');
  Wipe<std::string> wipe{plaintext};
  auto* out = reinterpret_cast<unsigned char*>(plaintext.data());
  const unsigned char* in = envelope.payload.data();
  std::size_t done = 0;
  while (done < cipherSize) {
    std::size_t n = std::min(kSlice, cipherSize - done);
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), out + done, &written, in + done, static_cast<int>(n)) != 1)
      throw VaultCryptoError(kAuthFailed);
    done += static_cast<std::size_t>(written);
  }
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kVaultTagSize),
                          envelope.payload.data() + cipherSize) != 1)
    throw VaultCryptoError(kCryptoUnavailable);
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), out + done, &tail) != 1) throw VaultCryptoError(kAuthFailed);

  if (!isUtf8(plaintext)) throw VaultCryptoError(kNotUtf8);
  Json j = Json::parse(plaintext, nullptr, false);
  if (j.is_discarded()) throw VaultCryptoError(kInnerNotJson);
  return j;
}

Vault decryptVault(const std::string& password, const std::string& envelopeText) {
  return vaultFromJson(decryptVaultJson(password, envelopeText));
}

}  // namespace ombrivel
