#include "core/slug.h"

#include "core/unicode.h"

namespace ombrivel {

std::string slugify(const std::string& text) {
  std::string folded = lowerNoAccents(text);
  // Runs of anything outside a-z0-9 (white space included) become one hyphen.
  std::string out;
  bool pendingHyphen = false;
  for (unsigned char c : folded) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      if (pendingHyphen && !out.empty()) out.push_back('-');
      pendingHyphen = false;
      out.push_back(static_cast<char>(c));
    } else {
      pendingHyphen = true;
    }
  }
  if (out.size() > 64) out.resize(64);
  return out.empty() ? "dossier" : out;
}

}  // namespace ombrivel
