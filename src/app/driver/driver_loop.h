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

void RunDriver(Session& session, std::istream& commands, std::FILE* replies);

}  // namespace bf::driver
