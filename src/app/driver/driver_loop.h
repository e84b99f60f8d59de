#pragma once
// Reads commands line by line and answers each with one line, until "quit", the end of the
// input or the game quitting.
#include <cstdio>
#include <istream>

#include "app/driver/session.h"

namespace bf::driver {

// The reply to one line of input: {"ok":true,...} or {"ok":false,"error":"..."}.
Json Answer(const std::string& line, Session& session);

// Writes one reply as one line and flushes it, so a script waiting for it sees it at once.
void WriteReply(const Json& reply, std::FILE* replies);

// The next line of input without its line break; false at the end of the input. A line longer
// than the driver's limit comes back cut one byte past the limit (so it is answered as too long)
// and the rest of it is skipped without being held.
bool ReadCommandLine(std::istream& in, std::string& line);

void RunDriver(Session& session, std::istream& commands, std::FILE* replies);

}  // namespace bf::driver
