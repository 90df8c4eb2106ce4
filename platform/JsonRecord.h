#pragma once

// The engine's serialiser for plain records, and the field-list machinery that
// the object-mapping library (JsonMapping.h) shares with it.
//
// A record lists its fields once, in declaration order, with ENGINE_JSON_FIELDS:
//
//   struct Collectible {
//     int id = 0;
//     int amount = 0;
//     ENGINE_JSON_FIELDS(id, amount)
//   };
//
// The field names are the JSON keys, written in that order.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/JsonLimits.h"

// --- field lists -----------------------------------------------------------

#define ENGINE_JSON_PARENS ()
// Enough rescans for records of well over a hundred fields.
#define ENGINE_JSON_EXPAND(...) ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND4(...) ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND3(...) ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND2(...) ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) \
  __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP
#define ENGINE_JSON_VISIT_FIELD(field) visit(#field, field);

// Declares the record's JSON fields, in order. Place it inside the record.
#define ENGINE_JSON_FIELDS(...)                                \
  template <class EngineJsonVisitor>                           \
  void VisitFields(EngineJsonVisitor&& visit) {                \
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__) \
  }                                                            \
  template <class EngineJsonVisitor>                           \
  void VisitFields(EngineJsonVisitor&& visit) const {          \
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__) \
  }

namespace engine {

// A text that does not parse, or a value of the wrong kind. `Path()` names the
// place in the document, as in "$.IIDOnBoard[2].Point.X". The message of a
// text that does not parse may quote the text; `Class()` never does.
class JsonError : public std::runtime_error {
 public:
  JsonError(std::string path, const std::string& message,
            std::optional<JsonProblem::Kind> textProblem = std::nullopt);
  const std::string& Path() const { return path_; }
  // "not JSON", "nested too deep", "number out of range" or "wrong shape".
  std::string_view Class() const;

 private:
  std::string path_;
  std::optional<JsonProblem::Kind> textProblem_;
};

template <class Base>
class JsonTypeTags;

namespace json_detail {

enum class Dialect { PlainRecord, Mapping };

struct NullVisitor {
  template <class Field>
  void operator()(const char*, Field&) const {}
};

template <class T>
concept FieldRecord = requires(T& record) {
  record.VisitFields(NullVisitor{});
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
struct IsOwningPointer : std::false_type {};
template <class T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsOwningPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

using Out = nlohmann::ordered_json;
using In = nlohmann::json;

[[noreturn]] void Fail(const std::string& path, const std::string& expected, const In& found);
In Parse(std::string_view text);
std::string Dump(const Out& document, bool pretty);
// A float written through its shortest decimal form, so 0.1f reads "0.1".
double FloatForWriting(float value);
// Non-finite numbers have no JSON form; they are written as 0.
double DoubleForWriting(double value);

template <class T>
T ReadInteger(const In& in, const std::string& path) {
  using Limits = std::numeric_limits<T>;
  if (in.is_number_unsigned()) {
    auto v = in.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(Limits::max())) return static_cast<T>(v);
  } else if (in.is_number_integer()) {
    auto v = in.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (v >= static_cast<std::int64_t>(Limits::min()) && v <= static_cast<std::int64_t>(Limits::max()))
        return static_cast<T>(v);
    } else {
      if (v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max()))
        return static_cast<T>(v);
    }
  } else if (in.is_number_float()) {
    // Whole numbers written with a fraction part ("3.0") are accepted.
    double v = in.get<double>();
    if (std::isfinite(v) && v == std::trunc(v) && v >= static_cast<double>(Limits::min()) &&
        v <= static_cast<double>(Limits::max()))
      return static_cast<T>(v);
  }
  Fail(path, "an integer in range", in);
}

template <Dialect D, class T>
void Write(Out& out, const T& value);

// The compact text of a plain record written straight into a string: the same
// bytes as dumping its document, without building one. The string's capacity
// is reused, so a record written again and again allocates nothing.
class CompactWriter {
 public:
  explicit CompactWriter(std::string& out);
  // Cuts the string to exactly what was written.
  void Finish() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

  // At least `n` writable bytes at the returned position; Advance commits them.
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    return p_;
  }
  void Advance(char* to) { p_ = to; }
  void Put(char c) {
    *Room(1) = c;
    ++p_;
  }
  void Put(const char* text, std::size_t n) {
    std::memcpy(Room(n), text, n);
    p_ += n;
  }

 private:
  void Grow(std::size_t n);

  std::string& out_;
  char* p_;
  char* end_;
};

// Room enough for any number, true, false or null.
inline constexpr std::size_t kScalarRoom = 64;

// Texts to escape or repair and non-zero numbers leave the inline path.
void AppendEscapedText(CompactWriter& out, std::string_view text);
char* PutDouble(char* at, double value);

inline void AppendText(CompactWriter& out, std::string_view text) {
  // Plain printable ASCII is copied as it stands; anything else goes through
  // the library's own writer, so the bytes match a dump.
  char* start = out.Room(text.size() + 2);
  char* at = start;
  *at++ = '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
      out.Advance(start);
      AppendEscapedText(out, text);
      return;
    }
    *at++ = c;
  }
  *at++ = '"';
  out.Advance(at);
}

// Writes a scalar at `at` (with kScalarRoom bytes free) and returns its end.
template <class T>
char* PutScalar(char* at, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (value) {
      std::memcpy(at, "true", 4);
      return at + 4;
    }
    std::memcpy(at, "false", 5);
    return at + 5;
  } else if constexpr (std::is_enum_v<T>) {
    return PutScalar(at, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    bool digit = value < T{10};
    if constexpr (std::is_signed_v<T>) digit = digit && value >= T{0};
    if (digit) {
      *at = static_cast<char>('0' + value);
      return at + 1;
    }
    // Widened as the document stores them, so a char is a number, not a letter.
    using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
    return std::to_chars(at, at + kScalarRoom, static_cast<Wide>(value)).ptr;
  } else {
    double wide = 0;
    if constexpr (std::is_same_v<T, float>) {
      wide = FloatForWriting(value);
    } else {
      wide = DoubleForWriting(static_cast<double>(value));
    }
    if (wide == 0 && !std::signbit(wide)) {
      std::memcpy(at, "0.0", 3);
      return at + 3;
    }
    return PutDouble(at, wide);
  }
}

template <class T>
inline constexpr bool kScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
void WriteCompact(CompactWriter& out, const T& value) {
  if constexpr (kScalar<T>) {
    out.Advance(PutScalar(out.Room(kScalarRoom), value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendText(out, value);
  } else if constexpr (IsVector<T>::value) {
    // Each element is followed by a comma; the last one's becomes the bracket.
    out.Put('[');
    for (const auto& element : value) {
      WriteCompact<typename T::value_type>(out, element);
      out.Put(',');
    }
    char* end = out.Room(1);
    if (!value.empty()) --end;
    *end = ']';
    out.Advance(end + 1);
  } else if constexpr (FieldRecord<T>) {
    out.Put('{');
    // The field list passes each name as its literal, so its length is known
    // here; a scalar shares its name's room.
    value.VisitFields([&out](const auto& name, const auto& field) {
      using Field = std::remove_cvref_t<decltype(field)>;
      constexpr std::size_t n = std::extent_v<std::remove_reference_t<decltype(name)>> - 1;
      char* at = out.Room(n + 4 + kScalarRoom);
      *at++ = '"';
      std::memcpy(at, name, n);
      at += n;
      *at++ = '"';
      *at++ = ':';
      if constexpr (kScalar<Field>) {
        at = PutScalar(at, field);
        *at++ = ',';
        out.Advance(at);
      } else {
        out.Advance(at);
        WriteCompact(out, field);
        out.Put(',');
      }
    });
    char* end = out.Room(1);
    if (end[-1] == ',') --end;
    *end = '}';
    out.Advance(end + 1);
  } else {
    static_assert(kUnsupported<T>, "the plain-record serialiser has no form for this type");
  }
}

template <Dialect D, class T>
void Read(const In& in, T& value, std::string& path);

template <Dialect D, class T>
void Write(Out& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out = value;
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    out = value;
  } else if constexpr (std::is_same_v<T, float>) {
    out = FloatForWriting(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = DoubleForWriting(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = value;
  } else if constexpr (IsVector<T>::value) {
    out = Out::array();
    for (const auto& element : value) Write<D, typename T::value_type>(out.emplace_back(), element);
  } else if constexpr (IsTextMap<T>::value) {
    static_assert(D == Dialect::Mapping, "the plain-record serialiser has no dictionaries");
    out = Out::object();
    for (const auto& [key, element] : value) Write<D>(out[key], element);
  } else if constexpr (FieldRecord<T>) {
    out = Out::object();
    value.VisitFields([&out](const char* name, const auto& field) { Write<D>(out[name], field); });
  } else if constexpr (IsOwningPointer<T>::value) {
    static_assert(D == Dialect::Mapping, "the plain-record serialiser has no type tags");
    if (!value) {
      out = nullptr;
    } else {
      JsonTypeTags<typename T::element_type>::WriteTagged(out, *value);
    }
  } else {
    static_assert(kUnsupported<T>, "type has no JSON form");
  }
}

template <Dialect D, class T>
void Read(const In& in, T& value, std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_boolean()) Fail(path, "true or false", in);
    value = in.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(in, path));
  } else if constexpr (std::is_integral_v<T>) {
    value = ReadInteger<T>(in, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) Fail(path, "a number", in);
    const double v = in.get<double>();
    // A double beyond the range of a narrower type has no value there.
    if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) Fail(path, "a number in range", in);
    value = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (in.is_null()) return;
    if (!in.is_string()) Fail(path, "a text", in);
    value = in.get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    if (in.is_null()) return;
    if (!in.is_array()) Fail(path, "a list", in);
    T list;
    list.reserve(in.size());
    const auto base = path.size();
    for (std::size_t i = 0; i < in.size(); ++i) {
      path += '[';
      path += std::to_string(i);
      path += ']';
      typename T::value_type element{};
      Read<D>(in[i], element, path);
      list.push_back(std::move(element));
      path.resize(base);
    }
    value = std::move(list);
  } else if constexpr (IsTextMap<T>::value) {
    static_assert(D == Dialect::Mapping, "the plain-record serialiser has no dictionaries");
    if (in.is_null()) return;
    if (!in.is_object()) Fail(path, "an object", in);
    T map;
    const auto base = path.size();
    for (auto it = in.begin(); it != in.end(); ++it) {
      path += "[\"" + it.key() + "\"]";
      typename T::mapped_type element{};
      Read<D>(it.value(), element, path);
      map.emplace(it.key(), std::move(element));
      path.resize(base);
    }
    value = std::move(map);
  } else if constexpr (FieldRecord<T>) {
    if (in.is_null()) return;
    if (!in.is_object()) Fail(path, "an object", in);
    const auto base = path.size();
    // Missing keys (and null values) keep the record's defaults; unknown keys are ignored.
    value.VisitFields([&](const char* name, auto& field) {
      auto it = in.find(name);
      if (it == in.end() || it->is_null()) return;
      path += '.';
      path += name;
      Read<D>(*it, field, path);
      path.resize(base);
    });
  } else if constexpr (IsOwningPointer<T>::value) {
    static_assert(D == Dialect::Mapping, "the plain-record serialiser has no type tags");
    if (in.is_null()) {
      value.reset();
      return;
    }
    value = T(JsonTypeTags<typename T::element_type>::ReadTagged(in, path).release());
  } else {
    static_assert(kUnsupported<T>, "type has no JSON form");
  }
}

}  // namespace json_detail

// The plain-record serialiser: one record to one JSON object and back. Fields
// are written in declaration order and never as null (an empty text is "", an
// empty list []). Reading keeps the record's defaults for missing keys and
// ignores unknown ones; the document must be an object (a bare array at the
// top level cannot be read). No dictionaries, no type tags.
class JsonRecord {
 public:
  template <json_detail::FieldRecord T>
  static std::string ToJson(const T& record, bool pretty = false) {
    if (!pretty) {
      std::string text;
      ToJsonInto(record, text);
      return text;
    }
    json_detail::Out out;
    json_detail::Write<json_detail::Dialect::PlainRecord>(out, record);
    return json_detail::Dump(out, pretty);
  }

  // The compact text into `out`, replacing what it held and reusing its capacity.
  template <json_detail::FieldRecord T>
  static void ToJsonInto(const T& record, std::string& out) {
    json_detail::CompactWriter writer(out);
    json_detail::WriteCompact(writer, record);
    writer.Finish();
  }

  template <json_detail::FieldRecord T>
  static T FromJson(std::string_view text) {
    T record{};
    FromJsonOverwrite(text, record);
    return record;
  }

  // Reads into an existing record: fields missing from the text keep their values.
  template <json_detail::FieldRecord T>
  static void FromJsonOverwrite(std::string_view text, T& record) {
    const auto document = json_detail::Parse(text);
    if (!document.is_object()) json_detail::Fail("$", "an object", document);
    std::string path = "$";
    json_detail::Read<json_detail::Dialect::PlainRecord>(document, record, path);
  }
};

}  // namespace engine
