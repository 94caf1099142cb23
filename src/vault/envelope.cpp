#include "vault/envelope.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/json.h"

namespace ombrivel {

namespace {

constexpr const char* kNotJson = "Coffre chiffré illisible : le texte stocké n'est pas du JSON.";
constexpr const char* kNotObject = "Coffre chiffré illisible : un objet JSON est attendu.";
constexpr const char* kBadIv =
    "Coffre chiffré incomplet : le vecteur d'initialisation (iv) est absent ou n'est pas une liste de 12 octets.";
constexpr const char* kBadPayload =
    "Coffre chiffré incomplet : le contenu chiffré (payload) est absent ou n'est pas une liste d'octets.";
constexpr const char* kShortPayload = "Coffre chiffré incomplet : le contenu chiffré est trop court.";

// ---- reading --------------------------------------------------------------------

// Reads the compact form a web page or this program writes, straight into bytes. It
// accepts only a subset of JSON; anything it does not recognise (escapes, other value
// types, unusual numbers, repeated members) makes it give up, and the caller falls
// back to the general JSON parser, which decides validity and gives the error.
class FastEnvelopeReader {
 public:
  // With `keep` false the lists are only counted: each is read through a small scratch
  // buffer, so checking a large envelope takes no memory of its size.
  explicit FastEnvelopeReader(const std::string& text, bool keep = true)
      : p_(text.data()), end_(text.data() + text.size()), keep_(keep) {}

  // The number of bytes in each list (their size when kept).
  std::size_t ivCount = 0, payloadCount = 0;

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
          if (seenIv || !readBytes(out.iv, kVaultIvSize, ivCount)) return false;
          seenIv = true;
        } else if (key == "payload") {
          if (seenPayload || !readBytes(out.payload, SIZE_MAX, payloadCount)) return false;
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
  bool readBytes(std::vector<unsigned char>& out, std::size_t maxCount, std::size_t& count) {
    if (!eat('[')) return false;
    // Every number but the last takes at least two characters with its comma.
    std::size_t room = std::min(maxCount, static_cast<std::size_t>(end_ - p_) / 2 + 1);
    out.resize(keep_ ? room : std::min<std::size_t>(room, 4096));
    unsigned char* w = out.data();
    unsigned char* limit = w + out.size();
    std::size_t counted = 0;  // the scratch buffer's earlier rounds
    skipSpace();
    if (!eat(']')) {
      for (;;) {
        readCompactRun(w, limit);
        if (w == limit && !keep_ && maxCount - counted > out.size()) {
          counted += out.size();
          w = out.data();
          continue;
        }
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
    count = counted + out.size();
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
  bool keep_;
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

// ---- writing --------------------------------------------------------------------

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
    Json j = parseUntrustedJson(text);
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

void checkVaultEnvelope(const std::string& text) {
  VaultEnvelope counted;
  FastEnvelopeReader reader(text, false);
  if (!reader.read(counted)) {
    parseVaultEnvelope(text);  // the general reader decides, and gives the error
    return;
  }
  if (reader.ivCount != kVaultIvSize) throw VaultCryptoError(kBadIv);
  if (reader.payloadCount < kVaultTagSize) throw VaultCryptoError(kShortPayload);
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

}  // namespace ombrivel
