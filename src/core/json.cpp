#include "core/json.h"

namespace ombrivel {

namespace {

// Thrown by the parse callback at the first level too deep: the parse stops there,
// and the tree built so far (at most kMaxJsonDepth levels) is dropped as it unwinds.
struct TooDeep {};

}  // namespace

Json parseUntrustedJson(std::string_view text, std::string* error) {
  // One pass: the parser keeps its open levels in a list, and the callback sees how
  // many are open before each new object or array.
  auto limitDepth = [](int open, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        open >= kMaxJsonDepth)
      throw TooDeep{};
    return true;
  };
  Json value;
  try {
    value = Json::parse(text, limitDepth, false);
  } catch (const TooDeep&) {
    if (error) *error = "Texte JSON trop imbriqué (plus de " + std::to_string(kMaxJsonDepth) + " niveaux).";
    return Json(Json::value_t::discarded);
  }
  if (value.is_discarded() && error) *error = "Texte JSON illisible.";
  return value;
}

std::string jsonText(const Json& object, const char* key, const std::string& fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool jsonBool(const Json& object, const char* key, bool fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

double jsonNumber(const Json& object, const char* key, double fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  return it->get<double>();
}

const Json& jsonList(const Json& object, const char* key) {
  static const Json kEmpty = Json::array();
  if (!object.is_object()) return kEmpty;
  auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return kEmpty;
  return *it;
}

}  // namespace ombrivel
