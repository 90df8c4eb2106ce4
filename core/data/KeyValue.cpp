/*
 * Parses the stored texts through NumberText at each call; nothing is cached, so a changed Key or
 * Value counts at once.
 */
#include "core/data/KeyValue.h"

#include "core/util/NumberText.h"

namespace mk {

int KeyValue::GetKeyToInt() const { return NumberText::ParseInt(Key); }
float KeyValue::GetKeyToFloat() const { return NumberText::ParseFloat(Key); }
int KeyValue::GetValueToInt() const { return NumberText::ParseInt(Value); }
int KeyValue::GetValueToIntOr(int fallback) const {
  int value = fallback;
  // The result can be ignored because `value` already holds the fallback; this relies on
  // TryParseInt leaving it untouched on failure.
  NumberText::TryParseInt(Value, value);
  return value;
}
float KeyValue::GetValueToFloat() const { return NumberText::ParseFloat(Value); }
double KeyValue::GetValueToDouble() const { return NumberText::ParseDouble(Value); }

int KeyValueMaxLevel::GetKeyToInt() const { return NumberText::ParseInt(Key); }
float KeyValueMaxLevel::GetKeyToFloat() const { return NumberText::ParseFloat(Key); }
int KeyValueMaxLevel::GetValueToInt() const { return NumberText::ParseInt(Value); }
float KeyValueMaxLevel::GetValueToFloat() const { return NumberText::ParseFloat(Value); }

}  // namespace mk
