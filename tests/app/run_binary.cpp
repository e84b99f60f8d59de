/*
 * Starts the built executable with its three standard streams on pipes, feeds it the input while
 * collecting both outputs in one poll loop, then reaps it for its exit code. The launcher words,
 * the binary and the caller's arguments are joined into one argument list before the fork, so the
 * child only has to rewire its descriptors and exec. The environment is shared by the whole
 * process, so a ScopedEnv has to be alive when the child is forked for the child to inherit its
 * value.
 */
#include "run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bftest {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The command line that starts a binary of this build: the binary alone, or in a cross build the
// emulator (a ';'-separated CMake list) followed by the binary.
std::vector<std::string> LauncherFor(const std::string& binary) {
  // Empty words are dropped, so an empty emulator list leaves the binary as the only word.
  std::vector<std::string> command;
  std::istringstream emulator(BF_TEST_EMULATOR);
  for (std::string word; std::getline(emulator, word, ';');) {
    if (!word.empty()) command.push_back(word);
  }
  command.push_back(binary);
  return command;
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The old value is copied because setenv may invalidate the pointer getenv returned. had_ tells
  // a variable that was unset from one that was set to an empty string.
  if (const char* old = ::getenv(name)) {
    had_ = true;
    previous_ = old;
  }
  ::setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) ::setenv(name_.c_str(), previous_.c_str(), 1);
  else ::unsetenv(name_.c_str());
}

std::vector<std::string> ProcessResult::outLines() const { return SplitLines(out); }
std::vector<std::string> ProcessResult::errLines() const { return SplitLines(err); }

ProcessResult RunBannerfield(const std::vector<std::string>& args, const std::string& input) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const std::string binary = std::string(BF_TEST_BINARY_DIR) + "/bannerfield";
  std::vector<std::string> argvStore = LauncherFor(binary);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  // These pointers borrow the strings in argvStore, which must not change from here until execv.
  // The closing null is how execv finds the end of the list.
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // A copy of in[1] left open in the child would keep its standard input from ever reaching end
    // of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ::execv(argvStore.front().c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // A child that stops reading must not make this one die of SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  ProcessResult result;
  size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    ::close(inFd);
    inFd = -1;
  }
  bool outOpen = true, errOpen = true;
  // Input and both outputs share one loop: draining one stream first could block for ever while
  // the child waits on another full pipe.
  while (outOpen || errOpen) {
    pollfd fds[3];
    nfds_t n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        const ssize_t w = ::write(inFd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // A child that has closed its input counts as fully fed, which closes the pipe below.
        // EAGAIN only means the pipe is full, so the rest waits for the next poll.
        if (w < 0 && errno != EAGAIN) written = input.size();
        if (written == input.size()) {
          ::close(inFd);
          inFd = -1;
        }
        continue;
      }
      char buf[4096];
      const ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
      std::string& sink = fds[i].fd == out[0] ? result.out : result.err;
      if (r > 0) {
        sink.append(buf, static_cast<size_t>(r));
      } else {
        (fds[i].fd == out[0] ? outOpen : errOpen) = false;
      }
    }
  }
  if (inFd >= 0) ::close(inFd);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ReadDriveScript(const std::string& name) {
  std::ifstream in(std::string(BF_SOURCE_ASSETS_DIR) + "/../scripts/drive/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace bftest
