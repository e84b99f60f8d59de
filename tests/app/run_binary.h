#pragma once
// Runs the built bannerfield executable as a child process: arguments, a script on standard
// input, and what it printed on each stream.
#include <string>
#include <vector>

namespace bftest {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit on its own
  std::string out;
  std::string err;
  std::vector<std::string> outLines() const;
  std::vector<std::string> errLines() const;
};

// Sets an environment variable for the children started while it lives, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, previous_;
  bool had_ = false;
};

// `input` is written to the child's standard input, which is then closed.
ProcessResult RunBannerfield(const std::vector<std::string>& args, const std::string& input = "");

// A driver script of the project (scripts/drive/<name>), or "" when it cannot be read.
std::string ReadDriveScript(const std::string& name);

}  // namespace bftest
