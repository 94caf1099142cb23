#include "core/ids.h"

#include <openssl/rand.h>

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace ombrivel {

std::string randomUuid() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("Generateur aleatoire indisponible.");
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

std::string randomHex(std::size_t bytes) {
  // RAND_bytes counts in int.
  if (bytes > static_cast<std::size_t>(INT_MAX)) throw std::length_error("Trop d'octets aleatoires demandes.");
  std::vector<unsigned char> b(bytes);
  if (bytes > 0 && RAND_bytes(b.data(), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("Generateur aleatoire indisponible.");
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (unsigned char c : b) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0x0f];
  }
  return out;
}

}  // namespace ombrivel
