#pragma once
// The gate every offered file passes before it is read: size, format and
// duplication, tested in that order so the cheapest and clearest reason wins.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/records.h"
#include "intake/file_input.h"

namespace ombrivel {

// True when the extension is one the readers know (.pdf .png .jpg .jpeg .webp .bmp
// .gif .txt .md) or the media type is image/…, application/pdf or text/….
bool isReadableFile(const FileInput& file);

// "avis.pdf::1200": lower-cased name, two colons, size in bytes.
std::string duplicateKey(const std::string& name, std::int64_t size);
// The keys of the documents already in the vault.
std::set<std::string> duplicateKeys(const std::vector<DossierDocument>& documents);

// Nothing when the file is accepted; otherwise the refusal (fresh id, the file's
// name or "fichier sans nom", its size, code and French reason): empty_file,
// file_too_large, unsupported_format, duplicate_file. Only the declared size is
// looked at, so a huge file is refused without being read.
std::optional<ImportRefusal> checkFile(const FileInput& file, const std::set<std::string>& knownKeys);

}  // namespace ombrivel
