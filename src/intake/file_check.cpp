/*
 * Decides from the declared name, media type and size whether an offered file may be imported,
 * without opening its contents. checkFile stops at the first test that fails and turns it into a
 * refusal carrying a code and a French reason. Documents in the vault and newly offered files get
 * their keys from the same function, which is what makes a plain set lookup enough to spot a
 * duplicate.
 */
#include "intake/file_check.h"

#include <array>
#include <string_view>

#include "core/ids.h"
#include "core/unicode.h"

namespace ombrivel {

namespace {

bool startsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

ImportRefusal refusal(const FileInput& file, const char* code, std::string reason) {
  ImportRefusal r;
  r.id = randomUuid();
  r.fileName = file.name.empty() ? "fichier sans nom" : file.name;
  r.size = file.size;
  r.code = code;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

bool isReadableFile(const FileInput& file) {
  static constexpr std::array<std::string_view, 9> kExtensions = {
      ".pdf", ".png", ".jpg", ".jpeg", ".webp", ".bmp", ".gif", ".txt", ".md"};
  // The extension arrives lower-cased with its dot, so "Scan.PDF" matches ".pdf"; entries in the
  // list must keep that form.
  const std::string ext = fileExtension(file.name);
  for (std::string_view known : kExtensions)
    if (ext == known) return true;
  // The media type can rescue an unlisted extension: "photo.tiff" passes when reported as
  // image/tiff.
  return startsWith(file.mimeType, "image/") || file.mimeType == "application/pdf" ||
         startsWith(file.mimeType, "text/");
}

// Contents play no part, so two different files sharing a name and a size get the same key.
std::string duplicateKey(const std::string& name, std::int64_t size) {
  return lowerCase(name) + "::" + std::to_string(size);
}

std::set<std::string> duplicateKeys(const std::vector<DossierDocument>& documents) {
  std::set<std::string> keys;
  for (const DossierDocument& d : documents) keys.insert(duplicateKey(d.name, d.size));
  return keys;
}

std::optional<ImportRefusal> checkFile(const FileInput& file, const std::set<std::string>& knownKeys) {
  if (file.size == 0) return refusal(file, "empty_file", "fichier vide");
  if (file.size > kMaxImportFileSize)
    return refusal(file, "file_too_large",
                   "fichier trop volumineux (" + formatByteSize(file.size) + ", limite " +
                       formatByteSize(kMaxImportFileSize) + ")");
  if (!isReadableFile(file))
    return refusal(file, "unsupported_format", "format non supporte pour la lecture locale");
  if (knownKeys.count(duplicateKey(file.name, file.size)))
    return refusal(file, "duplicate_file", "doublon probable deja present dans le coffre");
  return std::nullopt;
}

}  // namespace ombrivel
