#pragma once
// One file offered to the import: what the chooser or the drop reported about it,
// and where its bytes are. Contents are loaded only when a reader needs them, so a
// file refused on its size is never read into memory.
#include <cstdint>
#include <optional>
#include <string>

namespace ombrivel {

// 25 MiB; a file of exactly this size is accepted.
inline constexpr std::int64_t kMaxImportFileSize = 26214400;

struct FileInput {
  std::string name;      // as given, extension included; may be empty
  std::string mimeType;  // as reported by the chooser or the drop; may be empty
  std::int64_t size = 0;
  std::string path;                  // local file, read when `bytes` is absent
  std::optional<std::string> bytes;  // contents already in memory (browser upload)
};

// A local file: name from the last path component, size from the file system
// (0 when it cannot be examined, so the import refuses it as empty).
FileInput fileInputFromPath(const std::string& path, const std::string& mimeType = "");

// The part of the name from its last dot, lower-cased (".pdf"); empty without a dot.
std::string fileExtension(const std::string& name);

// The file's contents. False with a French reason when they cannot be read or the
// file is above the import limit (checked before reading anything).
bool loadFileBytes(const FileInput& file, std::string& out, std::string& error);

}  // namespace ombrivel
