#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class IDataLog;

// An upload envelope: its payload, its address and the check of the reply.
class LogWrapper {
 public:
  virtual ~LogWrapper() = default;

  std::string data;

  virtual std::string URL() const = 0;
  // Posts and waits (at most 60 s); throws when no usable reply came back.
  virtual void TrySend() const;
  virtual void ValidateResponse(const std::string& response) const = 0;
  // Nothing while the "do not send" switch is on; otherwise TrySend.
  void Send() const;

  // The reply text with every control character removed.
  static std::string StripControl(const std::string& text);

 protected:
  virtual std::string Body() const = 0;
  // Posts `body` to URL(); the reply text of a 2xx answer, else throws.
  std::string Post(const std::string& body) const;
};

// One record's envelope.
class DataWrapper : public LogWrapper {
 public:
  static constexpr const char* kSuccessReply = "Request processed successfully.";

  std::int64_t clientSendTime = 0;
  std::string event;
  std::string packageName;
  std::string platform;

  DataWrapper(std::string data, std::int64_t clientSendTime, std::string event);
  explicit DataWrapper(const IDataLog& log);

  // The "sdk.single_url" setting.
  std::string URL() const override;
  void ValidateResponse(const std::string& response) const override;
  // The envelope's JSON object.
  std::string ToJson() const;

 protected:
  std::string Body() const override { return ToJson(); }
};

class TestWrapper : public DataWrapper {
 public:
  using DataWrapper::DataWrapper;
  std::string URL() const override;
};

// A batch of envelopes: `data` is a JSON array of their JSON texts.
class BatchWrapper : public LogWrapper {
 public:
  explicit BatchWrapper(const std::vector<DataWrapper>& wrappers);
  explicit BatchWrapper(const std::vector<TestWrapper>& wrappers);

  // The "sdk.batch_url" setting.
  std::string URL() const override;
  void ValidateResponse(const std::string& response) const override;

 protected:
  std::string Body() const override { return data; }

 private:
  template <class W>
  void Join(const std::vector<W>& wrappers);
};

class BatchTestWrapper : public BatchWrapper {
 public:
  using BatchWrapper::BatchWrapper;
  std::string URL() const override;
};

}  // namespace vantor
