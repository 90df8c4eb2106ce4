#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdk/analytics/LogFields.h"
#include "sdk/analytics/LogValue.h"
#include "sdk/core/JsonUtil.h"

namespace vantor {

class DataWrapper;

// An analytics record: what the upload queues hold.
class IDataLog {
 public:
  virtual ~IDataLog() = default;
  // Creation time, Unix milliseconds (UTC).
  virtual std::int64_t CreatedTime() const = 0;
  virtual std::string Event() const = 0;
  virtual LogDictionary ToDictionary() const = 0;
  virtual void Send() const = 0;
};

class PlainLog : public IDataLog {
 public:
  std::int64_t clientCreateDate = 0;

  std::int64_t CreatedTime() const override { return clientCreateDate; }
  std::string Event() const override { return event_; }
  // Queues a copy for upload (and for the testing endpoints while they are switched on).
  void Send() const override;
  DataWrapper Wrap() const;

  // The stored form's class name (the type tag).
  virtual std::string TypeName() const = 0;
  virtual std::shared_ptr<PlainLog> Clone() const = 0;
  // Every field in serialisation order: the class's own, the base record's, then clientCreateDate.
  virtual void VisitFields(LogFieldVisitor& visitor);

  // The stored form: the type tag "$type" first, then the fields under their own names.
  Json ToStored() const;
  // Sets every field present in `stored`; a member of the wrong type is skipped.
  void ReadStored(const Json& stored);

 protected:
  explicit PlainLog(std::string event);

 private:
  std::string event_;
};

// The snapshot every record takes of the player, session and install.
class BaseVantorLog : public PlainLog {
 public:
  Text appVersion;
  Text abTestingValue;
  Text abTestingVariable;
  std::int32_t retentionDay = 0;
  std::int32_t level = 0;
  std::int32_t sessionId = 0;
  Text sessionUid;
  std::int32_t inAppCount = 0;
  std::int32_t adCount = 0;
  std::int32_t interAdCount = 0;
  std::int32_t rewardAdCount = 0;
  Text uuid;
  Decimal inAppLtv;
  Decimal maxInApp;
  Text ltvIsoCurrencyCode;
  std::optional<double> adLtv;
  std::int64_t sessionsSum = 0;
  std::int32_t activeDays = 0;
  std::int32_t apiId = 0;

  LogDictionary ToDictionary() const override;
  void VisitFields(LogFieldVisitor& visitor) override;

  static std::int32_t CheckNumberNonNegative(std::int32_t value, const char* = nullptr) {
    return value < 0 ? 0 : value;
  }
  static std::int64_t CheckNumberNonNegative(std::int64_t value, const char* = nullptr) {
    return value < 0 ? 0 : value;
  }
  static double CheckNumberNonNegative(double value, const char* = nullptr) { return value <= 0 ? 0 : value; }
  static float CheckNumberNonNegative(float value, const char* = nullptr) { return value <= 0 ? 0 : value; }
  static Decimal CheckNumberNonNegative(Decimal value, const char* = nullptr) {
    return value.IsNegative() ? Decimal{} : value;
  }

  // A random version-4 GUID, 36 lower-case characters with hyphens.
  static std::string NewGuid();

 protected:
  explicit BaseVantorLog(std::string event);
  virtual void VisitOwnFields(LogFieldVisitor& visitor) = 0;
};

// The copy and type-name plumbing of a concrete record class.
template <class Derived>
class VantorLogOf : public BaseVantorLog {
 public:
  std::shared_ptr<PlainLog> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using BaseVantorLog::BaseVantorLog;
};

}  // namespace vantor
