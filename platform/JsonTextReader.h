#pragma once

// A one-pass reader that fills records straight from JSON text, without
// building a document first. It takes only the plain, common shape of a
// valid text and gives up (returns false) on anything else: a fault, a
// \u escape, a number it would have to round into another kind, a duplicate
// key of a record field, a type tag, nesting past kJsonMaxDepth. Whoever
// calls it then reads the text again the thorough way, which reports any
// fault exactly as before; so it never accepts a text the thorough reader
// refuses and, on a text it accepts, fills the same values.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/JsonRecord.h"

namespace engine::json_detail {

class TextReader {
 public:
  explicit TextReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  struct Number {
    enum class Kind { Unsigned, Negative, Float } kind = Kind::Unsigned;
    std::uint64_t magnitude = 0;  // Unsigned and Negative
    double real = 0;              // Float
    // Negative: at most 2^63.
    std::int64_t Signed() const {
      return magnitude == std::uint64_t{1} << 63 ? std::numeric_limits<std::int64_t>::min()
                                                 : -static_cast<std::int64_t>(magnitude);
    }
    double AsDouble() const {
      switch (kind) {
        case Kind::Unsigned:
          return static_cast<double>(magnitude);
        case Kind::Negative:
          return static_cast<double>(Signed());
        case Kind::Float:
          return real;
      }
      return 0;
    }
  };

  // True when only white space is left.
  bool AtEnd();
  // Consumes a null if one comes next.
  bool TakeNull();
  bool ReadBool(bool& value);
  bool ReadNumber(Number& number);
  bool ReadString(std::string& value);
  // A key and its colon; the view lives until the next key is read.
  bool ReadKey(std::string_view& key);
  // Any value, checked and dropped.
  bool Skip();
  // Opens a list ('[') or an object ('{'); false when something else comes
  // next or it nests too deep.
  bool Open(char bracket);
  // After Open or an element: true when another element follows; false at
  // the closing bracket (consumed) or on a fault (Failed() then).
  bool More(char close, bool& first);
  bool Failed() const { return failed_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Word(std::string_view word);

  const char* p_;
  const char* end_;
  int depth_ = 0;
  bool failed_ = false;
  std::string key_;
};

template <class T>
bool ReadIntegerFast(TextReader& in, T& value) {
  using Limits = std::numeric_limits<T>;
  TextReader::Number n;
  if (!in.ReadNumber(n)) return false;
  switch (n.kind) {
    case TextReader::Number::Kind::Unsigned:
      if (n.magnitude > static_cast<std::uint64_t>(Limits::max())) return false;
      value = static_cast<T>(n.magnitude);
      return true;
    case TextReader::Number::Kind::Negative:
      if constexpr (std::is_signed_v<T>) {
        const auto v = n.Signed();
        if (v < static_cast<std::int64_t>(Limits::min())) return false;
        value = static_cast<T>(v);
        return true;
      } else {
        if (n.magnitude != 0) return false;
        value = 0;
        return true;
      }
    case TextReader::Number::Kind::Float: {
      // Whole numbers written with a fraction part ("3.0") are accepted.
      const double v = n.real;
      if (!(std::isfinite(v) && v == std::trunc(v) && v >= static_cast<double>(Limits::min()) &&
            v <= static_cast<double>(Limits::max())))
        return false;
      value = static_cast<T>(v);
      return true;
    }
  }
  return false;
}

template <Dialect D, class T>
bool ReadFast(TextReader& in, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return in.ReadBool(value);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadIntegerFast(in, raw)) return false;
    value = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadIntegerFast(in, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    TextReader::Number n;
    if (!in.ReadNumber(n)) return false;
    const double v = n.AsDouble();
    if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    value = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (in.TakeNull()) return true;
    return in.ReadString(value);
  } else if constexpr (IsVector<T>::value) {
    if (in.TakeNull()) return true;
    if (!in.Open('[')) return false;
    T list;
    bool first = true;
    while (in.More(']', first)) {
      typename T::value_type element{};
      if (!ReadFast<D>(in, element)) return false;
      list.push_back(std::move(element));
    }
    if (in.Failed()) return false;
    value = std::move(list);
    return true;
  } else if constexpr (IsTextMap<T>::value) {
    if (in.TakeNull()) return true;
    if (!in.Open('{')) return false;
    T map;
    bool first = true;
    std::string_view key;
    while (in.More('}', first)) {
      if (!in.ReadKey(key)) return false;
      std::string name(key);
      typename T::mapped_type element{};
      if (!ReadFast<D>(in, element)) return false;
      map.insert_or_assign(std::move(name), std::move(element));
    }
    if (in.Failed()) return false;
    value = std::move(map);
    return true;
  } else if constexpr (FieldRecord<T>) {
    if (in.TakeNull()) return true;
    if (!in.Open('{')) return false;
    // A field met twice would be read over its first value, where the
    // document keeps only the last one; such texts go the thorough way.
    std::uint64_t seen = 0;
    bool first = true;
    std::string_view key;
    while (in.More('}', first)) {
      if (!in.ReadKey(key)) return false;
      bool known = false;
      bool ok = true;
      int index = 0;
      value.VisitFields([&](const char* name, auto& field) {
        if (known || key != name) {
          ++index;
          return;
        }
        known = true;
        if (index >= 64 || ((seen >> index) & 1U) != 0) {
          ok = false;
          return;
        }
        seen |= std::uint64_t{1} << index;
        // A null keeps the field as it is.
        if (!in.TakeNull()) ok = ReadFast<D>(in, field);
      });
      if (!known) ok = in.Skip();
      if (!ok) return false;
    }
    return !in.Failed();
  } else if constexpr (IsOwningPointer<T>::value) {
    if (!in.TakeNull()) return false;
    value.reset();
    return true;
  } else {
    static_assert(kUnsupported<T>, "type has no JSON form");
  }
}

// Reads the whole text into `value`; false when the thorough reader must
// read it instead (`value` may then hold part of the text).
template <Dialect D, class T>
bool ReadTextFast(std::string_view text, T& value) {
  TextReader in(text);
  return ReadFast<D>(in, value) && in.AtEnd();
}

}  // namespace engine::json_detail
