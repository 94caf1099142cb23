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

// Tables generated at build time: the web page and the constant data tables.
const EmbeddedFile* embeddedWebFiles(std::size_t* count);
const EmbeddedFile* embeddedDataFiles(std::size_t* count);

// The decompressed content of a data or web file, or nothing when there is none.
std::optional<std::string> readEmbeddedData(const std::string& path);
std::optional<std::string> readEmbeddedWeb(const std::string& path);

}  // namespace ombrivel
