// Arbitrary text as the maker's site could answer it, read as the plain manifest and as
// the signed one. Whatever the site says, a manifest read back must be exactly what it
// held, and a signed release the program accepts must name an address on the site, a
// size within the cap and a 64-byte signature, with notes within the limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/unicode.h"
#include "fuzz_check.h"
#include "updates/update_manifest.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace {

using namespace ombrivel;
using ombrivel::fuzz::check;

constexpr const char* kSite = "tamsere.fr";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);

  UpdateManifest m;
  std::string error;
  if (parseUpdateManifest(body, m, error)) {
    const std::string again = updateManifestJson(m).dump(-1, ' ', false, Json::error_handler_t::replace);
    UpdateManifest twice;
    std::string error2;
    check(parseUpdateManifest(again, twice, error2), "a manifest written back reads again");
    check(updateManifestJson(twice) == updateManifestJson(m), "a manifest reads back the same");
  } else {
    check(!error.empty(), "a refused manifest says why");
  }

  SignedRelease r;
  std::string why;
  if (parseSignedRelease(body, "linux-x86_64", kSite, r, why)) {
    check(!r.version.empty(), "an accepted release has a version");
    check(utf16Length(r.notes) <= kReleaseNotesLimit, "notes stay within the limit");
    if (r.artefact) {
      check(isAllowedUpdateUrl(r.artefact->url, kSite), "the artefact lies on the site");
      check(r.artefact->size >= 1 && r.artefact->size <= kArtefactByteLimit, "the size is within the cap");
      check(r.artefact->signature.size() == kEd25519SignatureBytes, "the signature has 64 bytes");
    }
  } else {
    check(!why.empty(), "a refused release says why");
  }
  return 0;
}
