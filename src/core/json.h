#pragma once
// Records cross every boundary as JSON whose member order is part of the format,
// so the whole program uses the order-keeping object type.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ombrivel {

using Json = nlohmann::ordered_json;

// The deepest nesting accepted in text from outside (the page, files, the phone, the
// network). The program's own records nest a few levels; copying or printing a value
// recurses once per level, so a deeper text is refused before any tree is built.
inline constexpr int kMaxJsonDepth = 64;

// The one way to read JSON text that did not come from this program. On failure gives
// a discarded value (is_discarded()) and, when `error` is given, a French sentence
// saying why: not JSON, or nested deeper than kMaxJsonDepth.
Json parseUntrustedJson(std::string_view text, std::string* error = nullptr);

// Tolerant accessors: stored vaults and packets may lack optional members or carry
// the wrong type; readers treat those as absent instead of failing.
std::string jsonText(const Json& object, const char* key, const std::string& fallback = "");
bool jsonBool(const Json& object, const char* key, bool fallback = false);
double jsonNumber(const Json& object, const char* key, double fallback = 0);
const Json& jsonList(const Json& object, const char* key);  // empty list when absent

}  // namespace ombrivel
