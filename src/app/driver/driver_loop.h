#pragma once
// Reads commands line by line and answers each with one line, until "quit", the end of the
// input or the game quitting.
#include <cstdio>
#include <istream>

#include "app/driver/session.h"

namespace bf::driver {

// The reply to one line of input: {"ok":true,...} or {"ok":false,"error":"..."}.
Json Answer(const std::string& line, Session& session);

void RunDriver(Session& session, std::istream& commands, std::FILE* replies);

}  // namespace bf::driver
