#pragma once
// The compiled-in page, served to the desktop web view and to the browser alike.
#include <cstddef>
#include <optional>
#include <string>

namespace ombrivel {

struct Asset {
  std::string contentType;
  std::string body;
};

// "/" and "/index.html" give the page; other paths their file; nothing when unknown.
// `token` and `hostAvailable` are written into the page's meta tags.
std::optional<Asset> pageAsset(const std::string& path, const std::string& token, bool hostAvailable);

// The page's files as compiled in (generated at build time), and one of them
// decompressed, or nothing when there is none.
struct EmbeddedFile;
const EmbeddedFile* embeddedWebFiles(std::size_t* count);
std::optional<std::string> readEmbeddedWeb(const std::string& path);

// The strict policy the page runs under: its own scripts, styles and images only.
const char* contentSecurityPolicy();

}  // namespace ombrivel
