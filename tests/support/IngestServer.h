#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A local ingest and A/B server on 127.0.0.1 that records every request and
// answers each path as told (200 and the success text by default).
class IngestServer {
 public:
  struct Received {
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;  // as sent: the server's own entries left out
    std::chrono::steady_clock::time_point at;
  };
  struct Reply {
    int status = 200;
    std::string body;
  };

  IngestServer() {
    server_.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~IngestServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void SetReply(const std::string& path, Reply reply) {
    std::lock_guard guard(mutex_);
    replies_[path] = std::move(reply);
  }
  // Requests to `path` wait until Release (a slow reply); several paths may be held.
  void Hold(const std::string& path) {
    std::lock_guard guard(mutex_);
    held_.insert(path);
  }
  void Release() {
    std::lock_guard guard(mutex_);
    held_.clear();
    released_.notify_all();
  }

  std::vector<Received> Requests(const std::string& path) const {
    std::lock_guard guard(mutex_);
    std::vector<Received> found;
    for (const auto& r : received_) {
      if (r.path == path) found.push_back(r);
    }
    return found;
  }
  std::size_t Count(const std::string& path) const { return Requests(path).size(); }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    Received r{req.path, req.body, {}, std::chrono::steady_clock::now()};
    for (const auto& [name, value] : req.headers) {
      // The library's records of the connection, not headers of the request.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
        continue;
      r.headers[name] = value;
    }
    received_.push_back(std::move(r));
    released_.wait(lock, [&] { return held_.count(req.path) == 0; });
    Reply reply{200, req.path.find("batch") != std::string::npos ? R"({"successCount":1,"failCount":0})"
                                                                 : "Request processed successfully."};
    if (auto it = replies_.find(req.path); it != replies_.end()) reply = it->second;
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::set<std::string> held_;
  std::map<std::string, Reply> replies_;
  std::vector<Received> received_;
};
