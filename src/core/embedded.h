#pragma once
// Files compiled into the executable, stored Brotli-compressed (see tools/embed.cpp).
#include <cstddef>
#include <optional>
#include <string>

namespace ombrivel {

struct EmbeddedFile {
  const char* path;  // "/index.html", "/packs.json"
  const unsigned char* data;
  std::size_t size;
};

// The constant data tables, generated at build time (the page's files are the host's).
const EmbeddedFile* embeddedDataFiles(std::size_t* count);

// The decompressed content of the file at `path` in a generated table, or nothing when
// there is none.
std::optional<std::string> readEmbeddedFile(const EmbeddedFile* files, std::size_t count, const std::string& path);
std::optional<std::string> readEmbeddedData(const std::string& path);

}  // namespace ombrivel
