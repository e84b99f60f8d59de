#pragma once
// Whole lines from a file descriptor, taken without ever waiting: a window's frame loop asks
// for what has arrived between two frames and goes on drawing when nothing has.
#include <string>
#include <vector>

namespace bf::driver {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // Every complete line that has arrived so far (without its line break). Once the input has
  // ended, a last line without a line break comes too. A line longer than the driver's limit
  // comes cut one byte past it, so it is answered as too long; the rest is never held.
  std::vector<std::string> TakeLines();
  // The input has ended (closed, or unreadable) and every line was taken.
  bool ended() const { return ended_ && pending_.empty(); }

 private:
  void Append(const char* data, size_t size, std::vector<std::string>& lines);

  int fd_;
  std::string pending_;
  bool ended_ = false;
};

}  // namespace bf::driver
