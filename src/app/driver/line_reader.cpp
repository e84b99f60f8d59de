/*
 * Polls the descriptor with a zero timeout, reads what is there in blocks of up to 4096 bytes and
 * splits it at line breaks, while an unfinished tail stays in pending_ for a later call.
 */
#include "app/driver/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/assets/json_text.h"

namespace bf::driver {

void LineReader::Append(const char* data, size_t size, std::vector<std::string>& lines) {
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(std::move(pending_));
      // A moved-from string has no specified content, so it is emptied before the next line
      // starts.
      pending_.clear();
    } else if (pending_.size() <= json_limits::kDriverLineBytes) {
      pending_.push_back(data[i]);
    }
  }
}

std::vector<std::string> LineReader::TakeLines() {
  std::vector<std::string> lines;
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
    Append(buffer, static_cast<size_t>(got), lines);
    if (got < static_cast<ssize_t>(sizeof buffer)) break;
  }
  if (ended_ && !pending_.empty()) {
    lines.push_back(std::move(pending_));
    // ended() also asks for an empty pending_, so it turns true only once this tail is handed
    // over.
    pending_.clear();
  }
  return lines;
}

}  // namespace bf::driver
