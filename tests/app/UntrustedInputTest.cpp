// Outside input that once crashed the game or stopped it for good, played
// through the real binary: remote replies, the data folder's settings, a save
// written with another key.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The last test looks for this date and time in the names of the files set aside, so the two must
// change together.
constexpr const char* kClock = "2027-03-01 10:00:00";

// A remote configuration server that sends one fixed reply and counts the requests.
class ReplyServer {
 public:
  // Binds the port before the thread starts, so Url() is valid as soon as the constructor returns.
  // The handler runs on the server's own threads while the test polls the counters, which is why
  // both are atomic.
  explicit ReplyServer(std::string body) : body_(std::move(body)) {
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(body_, "application/json");
      // The time is stored before the count goes up. A reader that sees a count above zero
      // therefore finds a real time, not the initial 0.
      servedAt_ = Clock::now().time_since_epoch().count();
      ++served_;
    });
    // One request per connection, so no idle kept-alive connection holds a server thread when the
    // test ends.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port, so tests running side by side don't compete for a fixed one.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // Stopping makes listen_after_bind return, which lets the join finish. Destroying a std::thread
  // that is still joinable would end the test program.
  ~ReplyServer() {
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  int Served() const { return served_; }
  // True a while after the reply went out, once the game has had time to read it.
  bool ReplyHadTime() const {
    // The count is tested first, so the time is not used until a reply has been served. The 300 ms
    // run from the handler, not from the moment the game received the bytes.
    return served_ > 0 && Clock::now() - Clock::time_point(Clock::duration(servedAt_.load())) >
                              std::chrono::milliseconds(300);
  }

 private:
  std::string body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> served_{0};
  // Holds the raw tick count of the steady clock; ReplyHadTime turns it back into a time point.
  std::atomic<Clock::rep> servedAt_{0};
};

// Parses each output line as JSON. A line that isn't JSON throws, which fails the calling test.
std::vector<nlohmann::json> Replies(const GameRun& run) {
  std::vector<nlohmann::json> replies;
  for (const auto& line : run.Lines()) replies.push_back(nlohmann::json::parse(line));
  return replies;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Clock and seed are fixed so that runs can be compared; the extra arguments go after the common
// ones.
std::vector<std::string> GameArgs(const TempFolder& dir, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--headless", "--data-dir", dir.Path().string(), "--clock", kClock,
                                   "--seed",     "1"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A bad reply fails the fetch once, and the game goes on to its consent popup
// and first scene on the built-in tables.
TEST(UntrustedInput, ABadRemoteReplyStartsTheGameOnItsBuiltInTables) {
  // 1e400 is beyond the largest double, about 1.8e308. In the third case the brackets sit inside a
  // JSON string, so the outer reply parses and the trouble appears when the table's text is read.
  const struct {
    const char* name;
    std::string reply;
  } cases[] = {
      {"number beyond a double", R"({"x":1e400})"},
      {"nested deep", R"({"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}"},
      {"text table nested deep",
       R"({"task_data":")" + std::string(200000, '[') + std::string(200000, ']') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ReplyServer server(c.reply);
    // The script waits for ReplyHadTime before its first state, since a state taken earlier would
    // say nothing about how the bad reply was handled.
    const GameRun run =
        RunGameInSteps(GameArgs(dir, {"--set", "remote_config.url=" + server.Url(), "--script", "-"}),
                       {{[&server] { return server.ReplyHadTime(); },
                         "run 4\nstate\nconsent accept\nrun 4\nstate\nquit\n", "run 0.25\nscenes\n"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One request in the whole run: a bad reply is not asked for again.
    EXPECT_EQ(server.Served(), 1);
    std::vector<nlohmann::json> states;
    // Picks the answers to the two state commands by their consentPopup field and passes over the
    // other replies. The first was taken before the consent was accepted, the second after.
    for (const auto& reply : Replies(run)) {
      if (reply.contains("consentPopup")) states.push_back(reply);
    }
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_TRUE(states[0]["consentPopup"]) << "the data load never ran";
    EXPECT_EQ(states[1]["scene"], "Decoration");
    if (c.reply.starts_with(R"({"task_data")")) {
      // The reply itself is fine; its table is not, and the built-in one is used.
      EXPECT_EQ(Count(run.err, "cant fetch remote config"), 0) << run.err;
      EXPECT_NE(run.err.find("task_data"), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(Count(run.err, "cant fetch remote config"), 1) << run.err;
    }
    EXPECT_FALSE(states[1]["data"]["CurrentTasks"].empty());
  }
}

TEST(UntrustedInput, ADeepOrOutOfRangeSettingsFileIsAClearStartError) {
  // -2147483649 is one below the smallest 32-bit integer, while -1 fits the type but is refused as
  // a width. Each message is the part of the error that tells the user what to mend.
  const struct {
    std::string file;
    const char* message;
  } cases[] = {
      {R"({"window.width":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 64"},
      {R"({"window.height":-2147483649})", "\"window.height\""},
      {R"({"window.width":-1})", "\"window.width\""},
      {R"({"window.width":1e400})", "number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game starts.
    std::ofstream(dir / "settings.json") << c.file;
    const GameRun run = RunGame(GameArgs(dir, {"--frames", "10"}));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The first case is over 200000 characters long, so an error that repeated the input would
    // break this limit.
    EXPECT_LT(run.err.size(), 2000u) << "the error quotes the whole file";
  }
}

TEST(UntrustedInput, AChangedSaveKeyKeepsBothOldFilesAsideAndSaysSo) {
  TempFolder dir;
  const std::string firstStart = "run 4\nconsent accept\nrun 4\nquit\n";
  // Two runs under the unchanged key come first, so that both a save and a backup exist before the
  // key changes.
  ASSERT_EQ(RunGame(GameArgs(dir, {"--script", "-"}), firstStart).exitCode, 0);
  ASSERT_EQ(RunGame(GameArgs(dir, {"--frames", "300"})).exitCode, 0);
  std::ifstream saveIn(dir / "data.dat", std::ios::binary),
      backupIn(dir / "dataBackUp.dat", std::ios::binary);
  // Both files are read into memory now, because the run with the other key writes a new data.dat.
  const std::string save{std::istreambuf_iterator<char>(saveIn), {}};
  const std::string backup{std::istreambuf_iterator<char>(backupIn), {}};
  ASSERT_FALSE(save.empty());
  ASSERT_FALSE(backup.empty());

  const GameRun run = RunGame(GameArgs(dir, {"--set", "save.key=SomeOtherKey", "--frames", "300"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const auto name = entry.path().filename().string();
    // The stamp is matched without its last digit: 10:00:00 gives 100000, and the prefix 10000
    // still matches if the game's clock has moved on by up to nine seconds.
    if (name.find(".unreadable-20270301-10000") == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Cuts the name at its second dot, so "data.dat.unreadable-..." is filed under "data.dat".
    kept[name.substr(0, name.find('.', name.find('.') + 1))] =
        std::string{std::istreambuf_iterator<char>(in), {}};
  }
  // Checked before the lookups below, since operator[] on a missing name would quietly add an
  // empty string.
  ASSERT_EQ(kept.size(), 2u) << run.err;
  EXPECT_EQ(kept["data.dat"], save);
  EXPECT_EQ(kept["dataBackUp.dat"], backup);
  EXPECT_NE(run.err.find("save.key"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("kept as data.dat.unreadable-"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "data.dat"));  // the new game
}

}  // namespace
