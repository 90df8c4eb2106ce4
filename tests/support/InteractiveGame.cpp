/*
 * Keeps one game process alive across many questions, talking to it over a pair of pipes. Each
 * question is written with a trailing clock command, and replies are read until the clock's own
 * line comes back, which marks the answer as complete. Bytes past the last full line stay buffered
 * between reads. Quitting ends the process in order and returns its code; otherwise the destructor
 * kills and reaps it.
 */
#include "support/InteractiveGame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

InteractiveGame::InteractiveGame(const std::vector<std::string>& args,
                                 const std::filesystem::path& errorLog) {
  int inPipe[2], outPipe[2];
  // On failure the process id and both descriptors stay at -1, which the destructor skips.
  if (pipe(inPipe) || pipe(outPipe)) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    const int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) close(fd);
    std::string binary = MK_GAME_BINARY;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{binary.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
}

InteractiveGame::~InteractiveGame() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

std::vector<nlohmann::json> InteractiveGame::Ask(const std::string& commands) {
  std::vector<nlohmann::json> lines;
  // Every answer ends with the clock's line, so the test knows the game has read it all.
  const std::string text = commands + (commands.empty() || commands.back() == '\n' ? "" : "\n") + "clock\n";
  if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    ADD_FAILURE() << "the game stopped reading";
    return lines;
  }
  for (;;) {
    // One read can bring several lines, so the buffer is used up before waiting for more.
    const auto end = pending_.find('\n');
    if (end != std::string::npos) {
      // With exceptions off, a line that is not JSON becomes a discarded value and is returned
      // among the answers.
      auto json = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
      pending_.erase(0, end + 1);
      // The size check lets a reply that has a clock among other fields pass as an ordinary
      // answer.
      if (json.is_object() && json.size() == 1 && json.contains("clock")) {
        clock_ = json["clock"].get<std::string>();
        return lines;
      }
      lines.push_back(std::move(json));
      continue;
    }
    pollfd fd{out_, POLLIN, 0};
    // The limit is on silence, since it starts anew with each wait, not on the whole answer.
    if (poll(&fd, 1, 60000) <= 0) {
      ADD_FAILURE() << "the game did not answer for 60 s";
      return lines;
    }
    char buffer[65536];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      ADD_FAILURE() << "the game ended while answering";
      return lines;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

nlohmann::json InteractiveGame::AskOne(const std::string& command) {
  auto lines = Ask(command);
  return lines.empty() ? nlohmann::json() : lines.back();
}

int InteractiveGame::Quit() {
  const std::string text = "quit\n";
  [[maybe_unused]] auto written = write(in_, text.data(), text.size());
  close(in_);
  in_ = -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  // Clearing the id keeps the destructor from signalling a process that is already reaped, whose
  // number may be in use again.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
