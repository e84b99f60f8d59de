#include "app/driver/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace bf::driver {

std::vector<std::string> LineReader::TakeLines() {
  while (!ended_) {
    pollfd ready{fd_, POLLIN, 0};
    const int n = ::poll(&ready, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nothing has arrived (or poll failed: try again next frame)
    char buffer[4096];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      ended_ = true;
      break;
    }
    pending_.append(buffer, static_cast<size_t>(got));
    if (got < static_cast<ssize_t>(sizeof buffer)) break;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(pending_.substr(start, end - start));
  pending_.erase(0, start);
  if (ended_ && !pending_.empty()) {
    lines.push_back(std::move(pending_));
    pending_.clear();
  }
  return lines;
}

}  // namespace bf::driver
