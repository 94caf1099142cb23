#pragma once
// Records cross every boundary as JSON whose member order is part of the format,
// so the whole program uses the order-keeping object type.
#include <nlohmann/json.hpp>

namespace ombrivel {

using Json = nlohmann::ordered_json;

// Tolerant accessors: stored vaults and packets may lack optional members or carry
// the wrong type; readers treat those as absent instead of failing.
std::string jsonText(const Json& object, const char* key, const std::string& fallback = "");
bool jsonBool(const Json& object, const char* key, bool fallback = false);
double jsonNumber(const Json& object, const char* key, double fallback = 0);
const Json& jsonList(const Json& object, const char* key);  // empty list when absent

}  // namespace ombrivel
