/*
 * Converts between single JSON values and C++ ones for the record templates, which walk the
 * members and call down to these leaves. The read functions report a wrong type by false or null
 * and leave the output untouched, so the record's default survives.
 */
#include "core/record_fields.h"

#include <cmath>

namespace ombrivel::json_detail {

Json textValue(std::string_view text) { return std::string(text); }

Json boolValue(bool value) { return value; }

Json integerValue(std::int64_t value) { return value; }

Json jsNumber(double v) {
  // The finite test comes first because casting NaN or infinity is undefined; below 9e15 whole
  // doubles convert exactly. 3.0 becomes 3, 0.5 stays.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<std::int64_t>(v);
  return v;
}

Json emptyObject() { return Json::object(); }

Json emptyList() { return Json::array(); }

void setMember(Json& object, const char* key, Json&& value) { object[key] = std::move(value); }

void appendItem(Json& list, Json&& item) { list.push_back(std::move(item)); }

const Json* findMember(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const std::string* textOf(const Json& j) { return j.get_ptr<const std::string*>(); }

bool readBool(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool readNumber(const Json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}

std::size_t listSize(const Json& list) { return list.size(); }

const Json& listItem(const Json& list, std::size_t i) { return list[i]; }

}  // namespace ombrivel::json_detail
