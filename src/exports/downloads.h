#pragma once
// The two forms in which every export leaves the application: a JSON record indented
// by two spaces, or a plain UTF-8 text. The interface hands the result to the page
// (browser: an ordinary download; desktop: a native save dialog).
#include <string>

#include "core/json.h"

namespace ombrivel {

struct Download {
  std::string fileName;
  std::string mediaType;
  std::string content;
};

Download downloadJson(const std::string& fileName, const Json& record);
Download downloadText(const std::string& fileName, const std::string& text);

}  // namespace ombrivel
