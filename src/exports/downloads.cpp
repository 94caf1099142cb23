/*
 * Packs an export's name, media type and content into one value; invalid UTF-8 in a record becomes
 * U+FFFD instead of throwing.
 */
#include "exports/downloads.h"

namespace ombrivel {

Download downloadJson(const std::string& fileName, const Json& record) {
  return {fileName, "application/json", record.dump(2, ' ', false, Json::error_handler_t::replace)};
}

Download downloadText(const std::string& fileName, const std::string& text) {
  return {fileName, "text/plain;charset=utf-8", text};
}

}  // namespace ombrivel
