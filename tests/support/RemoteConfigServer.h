#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

// A local remote-configuration address for runs of the real game: it answers
// every GET with one JSON object of key to text, after an optional delay.
class RemoteConfigServer {
 public:
  explicit RemoteConfigServer(nlohmann::json values, std::chrono::milliseconds delay = {})
      : body_(values.dump()), delay_(delay) {
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(delay_);
      response.set_content(body_, "application/json");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~RemoteConfigServer() {
    server_.stop();
    thread_.join();
  }
  RemoteConfigServer(const RemoteConfigServer&) = delete;
  RemoteConfigServer& operator=(const RemoteConfigServer&) = delete;

  // The --set argument that points the game at this server.
  std::string Setting() const {
    return "remote_config.url=http://127.0.0.1:" + std::to_string(port_) + "/config";
  }

 private:
  httplib::Server server_;
  std::string body_;
  std::chrono::milliseconds delay_;
  int port_ = 0;
  std::thread thread_;
};
