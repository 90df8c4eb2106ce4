/*
 * Starts the game binary as a child process on pipes and turns what it printed into data a test
 * can query. The central loop forks the game, writes the input steps as they come due and drains
 * both output streams until they end, then reaps the child and stores its exit code; the plain run
 * is that loop with a single step. The captured output is then split into lines and parsed as JSON
 * replies, which the query methods filter by field. A separate launcher only forks the game and
 * leaves killing and reaping to its caller.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The backtrace of every thread of a hung child, when a debugger is installed.
std::string ThreadStacksOf(pid_t pid) {
  // A nonzero status from the shell means gdb was not found; the report then says so instead of
  // failing.
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) return "(gdb is not installed)\n";
  // The timeout bounds gdb itself, so a stuck debugger cannot hang the test, and 2>&1 puts its
  // error messages into the report.
  const std::string command =
      "timeout 60 gdb -q -batch -nx -p " + std::to_string(pid) + " -ex 'thread apply all bt' 2>&1";
  std::string stacks;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) stacks.append(chunk, n);
    pclose(pipe);
  }
  return stacks.empty() ? "(gdb printed nothing)\n" : stacks;
}

}  // namespace

std::vector<std::string> GameRun::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  // Blank lines are dropped here, so the JSON parser is never handed an empty string.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

ScriptReplies ScriptReplies::Of(const GameRun& run) {
  ScriptReplies replies{run.exitCode, {}, run.err};
  // parse throws on a line that is not JSON, so this suits only runs whose whole standard output
  // is replies.
  for (const auto& line : run.Lines()) replies.lines.push_back(nlohmann::json::parse(line));
  return replies;
}

std::vector<nlohmann::json> ScriptReplies::With(const std::string& field) const {
  std::vector<nlohmann::json> found;
  for (const auto& line : lines) {
    if (line.contains(field)) found.push_back(line);
  }
  return found;
}

std::vector<nlohmann::json> ScriptReplies::Values(const std::string& field) const {
  std::vector<nlohmann::json> found;
  for (const auto& line : lines) {
    // The contains check must come first: indexing a const JSON object with a missing key is
    // undefined.
    if (line.contains(field)) found.push_back(line[field]);
  }
  return found;
}

nlohmann::json ScriptReplies::Last(const std::string& field) const {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->contains(field)) return *it;
  }
  return nullptr;
}

int ScriptReplies::CountWhere(const std::string& field, const nlohmann::json& value) const {
  int n = 0;
  // Each comparison adds 0 or 1, and the && keeps replies without the field from being indexed.
  for (const auto& line : lines) n += line.contains(field) && line[field] == value;
  return n;
}

std::string ScriptReplies::Errors() const {
  std::string text;
  for (const auto& line : lines) {
    if (line.contains("error")) text += line.dump() + "\n";
  }
  // Keeps at most the last 3000 characters: 3500 start at offset 500, while a shorter text starts
  // at 0 and is kept whole.
  return text + err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
}

GameRun RunGame(const std::vector<std::string>& args, const std::string& input,
                const GameEnvironment& environment) {
  // A step with no condition counts as ready at once, so the input is closed as soon as it is
  // written; empty input gives the game an immediate end of input.
  return RunGameInSteps(args, {InputStep{nullptr, input, {}}}, environment);
}

GameRun RunGameInSteps(const std::vector<std::string>& args, std::vector<InputStep> steps,
                       const GameEnvironment& environment) {
  int inPipe[2], outPipe[2], errPipe[2];
  GameRun run;
  // On failure the exit code keeps its default of -1.
  if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // The child must drop its copy of its own input's write end, or it would never see end of
    // input.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    for (const auto& [name, value] : environment) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::vector<char*> argv;
    std::string binary = MK_GAME_BINARY;
    argv.push_back(binary.data());
    // execv wants writable char pointers, so the arguments are copied into strings that live until
    // the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the test process.
    _exit(127);
  }
  // While the parent held the write ends of the outputs, its reads would never reach end of file.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  // Feed the input while draining both outputs, so no pipe fills up.
  std::string input;
  std::size_t written = 0;
  std::size_t nextStep = 0;
  std::size_t pollAnsweredAt = 0;  // output lines that mean the last poll has been answered
  const auto lines = [&run] {
    return static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n'));
  };
  const auto takeReadySteps = [&] {
    // Steps are taken strictly in order: a later one is not even tested until those before it are
    // taken.
    while (nextStep < steps.size() && (!steps[nextStep].ready || steps[nextStep].ready())) {
      input += steps[nextStep++].text;
    }
    // With 4 lines printed, sending the poll sets the mark to 5, so it is not sent again until a
    // fifth line arrives. The mark starts at 0, which lets the first poll go out at once.
    if (nextStep < steps.size() && !steps[nextStep].poll.empty() && lines() >= pollAnsweredAt) {
      input += steps[nextStep].poll;
      pollAnsweredAt = lines() + 1;
    }
  };
  takeReadySteps();
  // A blocking write could stall on a full pipe while the game itself stalls on its unread output.
  fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
  bool outOpen = true, errOpen = true;
  char buffer[8192];
  int idleMillis = 0;
  while (outOpen || errOpen) {
    takeReadySteps();
    const bool allTaken = nextStep == steps.size();
    if (inPipe[1] >= 0 && allTaken && written == input.size()) {
      close(inPipe[1]);
      inPipe[1] = -1;
    }
    // The input pipe is polled only when there is something to write; an idle writable pipe would
    // make poll return at once every time.
    const bool wantWrite = inPipe[1] >= 0 && written < input.size();
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
    const int count = wantWrite ? 3 : 2;
    // A step still waiting is checked again soon; otherwise the game has 30 s to say something.
    const int ready = poll(fds, count, allTaken ? 30000 : 10);
    if (ready < 0) break;
    if (ready == 0) {
      // Silent waits add up, 10 ms at a time while a step is pending, so 3000 in a row reach the
      // limit; any activity resets the sum.
      idleMillis += allTaken ? 30000 : 10;
      if (idleMillis >= 30000) {
        // Hung: say where each of its threads stands, then never leave it running behind a test.
        run.err += "\n[test harness] the game printed nothing for 30 s and did not end; its threads:\n" +
                   ThreadStacksOf(pid);
        kill(pid, SIGKILL);
        break;
      }
      continue;
    }
    idleMillis = 0;
    if (count == 3 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(inPipe[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0) {
        close(inPipe[1]);
        inPipe[1] = -1;
        // No later step can be delivered any more, so all count as taken and the loop just drains
        // the outputs.
        nextStep = steps.size();
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      } else {
        (i == 0 ? outOpen : errOpen) = false;
      }
    }
  }
  if (inPipe[1] >= 0) close(inPipe[1]);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 128 plus its number, so SIGKILL gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The caller must reap the returned process. It returns right after the fork, so the time until
// the game is running counts towards any delay the caller measures.
pid_t SpawnGame(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string binary = MK_GAME_BINARY;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{binary.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}
