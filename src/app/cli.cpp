#include "app/cli.h"

namespace bf {
int RunCommandLine(int, char**) { return 0; }
}  // namespace bf
