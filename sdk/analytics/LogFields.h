#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/LogValue.h"

namespace vantor {

// A record text; null is a value of its own (written as null or left out).
using Text = std::optional<std::string>;

// How a record field is serialised: under `name` (else the field's own name),
// not at all when `ignore`, and left out while null when `removeIfNull`.
struct VKeyAttribute {
  const char* field;
  const char* name = nullptr;
  bool ignore = false;
  bool removeIfNull = false;

  const char* Key() const { return name ? name : field; }
};

// Walks a record's fields in declaration order; the wire form, the stored
// form and the read-back are visitors over the same field table.
class LogFieldVisitor {
 public:
  virtual ~LogFieldVisitor() = default;
  virtual void Visit(const VKeyAttribute& key, std::int32_t& value) = 0;
  virtual void Visit(const VKeyAttribute& key, std::int64_t& value) = 0;
  virtual void Visit(const VKeyAttribute& key, bool& value) = 0;
  virtual void Visit(const VKeyAttribute& key, Text& value) = 0;
  virtual void Visit(const VKeyAttribute& key, std::optional<std::int32_t>& value) = 0;
  virtual void Visit(const VKeyAttribute& key, std::optional<double>& value) = 0;
  virtual void Visit(const VKeyAttribute& key, Decimal& value) = 0;
  // An enumeration: written by name on the wire, by number in the store.
  virtual void VisitEnum(const VKeyAttribute& key, std::int32_t& value,
                         const std::vector<const char*>& names) = 0;

  template <class E>
  void Enum(const VKeyAttribute& key, E& value, const std::vector<const char*>& names) {
    auto number = static_cast<std::int32_t>(value);
    VisitEnum(key, number, names);
    value = static_cast<E>(number);
  }
};

}  // namespace vantor
