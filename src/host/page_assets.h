#pragma once
// The compiled-in page, served to the desktop web view and to the browser alike.
#include <cstddef>
#include <optional>
#include <string>

#include "core/json.h"

namespace ombrivel {

struct Asset {
  std::string contentType;
  std::string body;
};

// The application's drawing at the moment the page is asked for, written into the page
// itself: the window then shows the lock screen as soon as the page and its style are
// in, not once the scripts have started and asked for it.
struct FirstDrawing {
  std::string html;         // the application root's content
  std::string bodyClasses;  // as the "classes" effect sets them
};
// The drawing of a "start" answer (its html and its "classes" effect); nothing when the
// answer holds no drawing.
std::optional<FirstDrawing> firstDrawingOf(const Json& startAnswer);

// "/" and "/index.html" give the page; other paths their file; nothing when unknown.
// `token` and `hostAvailable` are written into the page's meta tags, and `first`, when
// given, into its application root (marked data-drawn) and its body's classes.
std::optional<Asset> pageAsset(const std::string& path, const std::string& token, bool hostAvailable,
                               const FirstDrawing* first = nullptr);

// The page's files as compiled in (generated at build time), and one of them
// decompressed, or nothing when there is none.
struct EmbeddedFile;
const EmbeddedFile* embeddedWebFiles(std::size_t* count);
std::optional<std::string> readEmbeddedWeb(const std::string& path);

// The strict policy the page runs under: its own scripts, styles and images only.
const char* contentSecurityPolicy();

}  // namespace ombrivel
