#pragma once
// A record's JSON members are declared once, in their stored order, and that one list
// drives both the writer and the tolerant reader:
//
//   struct TimelineEntry {                       // in the header
//     std::string id;
//     std::string label;
//     std::string date;
//     AlertLevel level = AlertLevel::info;
//   };
//   OMBRIVEL_RECORD(TimelineEntry, id, label, date, level)
//
//   OMBRIVEL_RECORD_DEFINE(TimelineEntry)        // in the header's own .cpp, same namespace
//
// The header line declares `Json toJson(const TimelineEntry&)` and `void readJson(const
// Json&, TimelineEntry&)`; the .cpp line defines them, so the writer and reader are
// compiled once instead of in every file that includes the header. `fromJson<T>(json)`
// and `listFromJson<T>(list)` read one and a list. Each member's C++ type decides its
// JSON form:
//
//   std::string, bool    as they are
//   whole number types   integers; read from any number, truncated towards zero
//   double               a whole value as an integer (as JavaScript writes it), else a decimal
//   closed value set     its stored text (see OMBRIVEL_ENUM_TEXT)
//   std::optional<T>     left out while absent; present with the wrong type reads as absent
//   std::vector<T>       a list; items of the wrong type are skipped when reading
//   another record       an object
//   Json                 kept as it is
//
// Reading never fails: a member that is missing or of the wrong type keeps the value the
// record's own default member initialiser gives it, so an older or hand-edited vault
// still opens. A JSON key that cannot be a member name is declared by hand with
// jsonFields() and jsonField("key", &T::member), followed by OMBRIVEL_RECORD_IO(T) in the
// header and OMBRIVEL_RECORD_DEFINE(T) in the .cpp.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json.h"

namespace ombrivel {

template <class R, class M>
struct JsonField {
  const char* key;
  M R::*member;
};

template <class R, class M>
constexpr JsonField<R, M> jsonField(const char* key, M R::*member) {
  return {key, member};
}

// --- closed value sets -----------------------------------------------------------
// An enum's stored texts, in one place:
//   enum class Urgency { normal, attention, urgent };
//   OMBRIVEL_ENUM_TEXT(Urgency, normal, attention, urgent)
// gives toText(Urgency::urgent) == "urgent" and enumFromText<Urgency>("urgent").
// The stored text is the enumerator's name. A set whose texts are not identifiers
// specialises EnumText by hand.
template <class E>
struct EnumText;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires { EnumText<E>::names; };

template <TextEnum E>
std::string_view toText(E value) {
  for (const auto& [v, name] : EnumText<E>::names)
    if (v == value) return name;
  return EnumText<E>::names[0].second;
}

// Nothing for a text outside the set; callers choose their fallback.
template <TextEnum E>
std::optional<E> enumFromText(std::string_view text) {
  for (const auto& [v, name] : EnumText<E>::names)
    if (name == text) return v;
  return std::nullopt;
}

template <TextEnum E>
E enumFromText(std::string_view text, E fallback) {
  return enumFromText<E>(text).value_or(fallback);
}

template <TextEnum E>
std::string toString(E value) {
  return std::string(toText(value));
}

// --- records ---------------------------------------------------------------------
template <class T>
concept JsonRecord = requires(const T* p) { jsonFields(p); };

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The leaves of every record's writer and reader, compiled once in record_fields.cpp:
// inline, each file defining a record would instantiate the same JSON code again.
Json textValue(std::string_view text);
Json boolValue(bool value);
Json integerValue(std::int64_t value);
// Whole doubles are written as integers, so the text matches what JavaScript writes.
Json jsNumber(double v);
Json emptyObject();
Json emptyList();
void setMember(Json& object, const char* key, Json&& value);
void appendItem(Json& list, Json&& item);
// The member named `key` of an object, else null.
const Json* findMember(const Json& object, const char* key);
// The text of a string value, else null.
const std::string* textOf(const Json& j);
bool readBool(const Json& j, bool& out);
bool readNumber(const Json& j, double& out);
std::size_t listSize(const Json& list);
const Json& listItem(const Json& list, std::size_t i);

template <class T>
Json write(const T& value);

template <class T>
bool read(const Json& j, T& out);

}  // namespace json_detail

template <JsonRecord R>
Json recordToJson(const R& record) {
  Json j = json_detail::emptyObject();
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              const auto& value = record.*(field.member);
              using M = std::decay_t<decltype(value)>;
              if constexpr (json_detail::IsOptional<M>::value) {
                if (value) json_detail::setMember(j, field.key, json_detail::write(*value));
              } else {
                json_detail::setMember(j, field.key, json_detail::write(value));
              }
            }(),
            ...);
      },
      jsonFields(static_cast<const R*>(nullptr)));
  return j;
}

template <JsonRecord R>
void recordFromJson(const Json& j, R& record) {
  if (!j.is_object()) return;
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              if (const Json* member = json_detail::findMember(j, field.key))
                json_detail::read(*member, record.*(field.member));
            }(),
            ...);
      },
      jsonFields(static_cast<const R*>(nullptr)));
}

template <JsonRecord R>
R fromJson(const Json& j) {
  R record{};
  readJson(j, record);
  return record;
}

// The objects of a list, each read tolerantly; anything else in the list is skipped.
template <JsonRecord R>
std::vector<R> listFromJson(const Json& list) {
  std::vector<R> out;
  json_detail::read(list, out);
  return out;
}

// A list of records, texts, numbers or stored texts of a closed set.
template <class T>
Json toJson(const std::vector<T>& items) {
  return json_detail::write(items);
}

namespace json_detail {

template <class T>
Json write(const T& value) {
  if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return textValue(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return boolValue(value);
  } else if constexpr (std::is_integral_v<T>) {
    return integerValue(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return jsNumber(value);
  } else if constexpr (TextEnum<T>) {
    return textValue(toText(value));
  } else if constexpr (IsOptional<T>::value) {
    return value ? write(*value) : Json();
  } else if constexpr (IsVector<T>::value) {
    Json list = emptyList();
    for (const auto& item : value) appendItem(list, write(item));
    return list;
  } else {
    static_assert(JsonRecord<T>, "no JSON form for this member type");
    return toJson(value);
  }
}

template <class T>
bool read(const Json& j, T& out) {
  if constexpr (std::is_same_v<T, Json>) {
    out = j;
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::string* text = textOf(j);
    if (!text) return false;
    out = *text;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    return readBool(j, out);
  } else if constexpr (std::is_integral_v<T>) {
    double number = 0;
    if (!readNumber(j, number)) return false;
    out = static_cast<T>(static_cast<std::int64_t>(number));
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    return readNumber(j, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return false;
    out = j.template get<T>();
    return true;
  } else if constexpr (TextEnum<T>) {
    const std::string* text = textOf(j);
    if (!text) return false;
    auto value = enumFromText<T>(*text);
    if (!value) return false;
    out = *value;
    return true;
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type value{};
    if (!read(j, value)) {
      out.reset();
      return false;
    }
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return false;
    out.clear();
    for (std::size_t i = 0, n = listSize(j); i < n; ++i) {
      typename T::value_type value{};
      if (read(listItem(j, i), value)) out.push_back(std::move(value));
    }
    return true;
  } else {
    static_assert(JsonRecord<T>, "no JSON form for this member type");
    if (!j.is_object()) return false;
    readJson(j, out);
    return true;
  }
}

}  // namespace json_detail
}  // namespace ombrivel

// --- declaration macros ------------------------------------------------------------
#define OMBRIVEL_JSON_PARENS ()
#define OMBRIVEL_JSON_EXPAND(...) OMBRIVEL_JSON_EXPAND3(OMBRIVEL_JSON_EXPAND3(OMBRIVEL_JSON_EXPAND3(__VA_ARGS__)))
#define OMBRIVEL_JSON_EXPAND3(...) OMBRIVEL_JSON_EXPAND2(OMBRIVEL_JSON_EXPAND2(OMBRIVEL_JSON_EXPAND2(__VA_ARGS__)))
#define OMBRIVEL_JSON_EXPAND2(...) OMBRIVEL_JSON_EXPAND1(OMBRIVEL_JSON_EXPAND1(OMBRIVEL_JSON_EXPAND1(__VA_ARGS__)))
#define OMBRIVEL_JSON_EXPAND1(...) __VA_ARGS__
#define OMBRIVEL_JSON_FOR_EACH(macro, T, ...) \
  __VA_OPT__(OMBRIVEL_JSON_EXPAND(OMBRIVEL_JSON_FOR_EACH_STEP(macro, T, __VA_ARGS__)))
#define OMBRIVEL_JSON_FOR_EACH_STEP(macro, T, first, ...) \
  macro(T, first) __VA_OPT__(, OMBRIVEL_JSON_FOR_EACH_AGAIN OMBRIVEL_JSON_PARENS(macro, T, __VA_ARGS__))
#define OMBRIVEL_JSON_FOR_EACH_AGAIN() OMBRIVEL_JSON_FOR_EACH_STEP

#define OMBRIVEL_JSON_FIELD(T, member) ::ombrivel::jsonField(#member, &T::member)
#define OMBRIVEL_JSON_ENUM_NAME(E, value) std::pair<E, const char*>{E::value, #value}

// Declares the writer and reader of a record whose jsonFields() is declared; the
// record's .cpp defines them with OMBRIVEL_RECORD_DEFINE.
#define OMBRIVEL_RECORD_IO(T)                   \
  ::ombrivel::Json toJson(const T& record);     \
  void readJson(const ::ombrivel::Json& j, T& record);

// Members listed in their stored order; each JSON key is the member's name. The field
// list is a template (R is always T) so that a file which only includes the header does
// not build its tuple.
#define OMBRIVEL_RECORD(T, ...)                                                       \
  template <class R = T>                                                              \
  auto jsonFields(const T*) {                                                         \
    return std::make_tuple(OMBRIVEL_JSON_FOR_EACH(OMBRIVEL_JSON_FIELD, R, __VA_ARGS__)); \
  }                                                                                   \
  OMBRIVEL_RECORD_IO(T)

// In one .cpp, in the record's namespace: the one definition of its writer and reader.
#define OMBRIVEL_RECORD_DEFINE(T)                                                               \
  ::ombrivel::Json toJson(const T& record) { return ::ombrivel::recordToJson(record); }         \
  void readJson(const ::ombrivel::Json& j, T& record) { ::ombrivel::recordFromJson(j, record); }

// Inside namespace ombrivel: the stored texts of a closed value set.
#define OMBRIVEL_ENUM_TEXT(E, ...)                                                                       \
  template <>                                                                                            \
  struct EnumText<E> {                                                                                   \
    static constexpr std::array names{OMBRIVEL_JSON_FOR_EACH(OMBRIVEL_JSON_ENUM_NAME, E, __VA_ARGS__)}; \
  };
