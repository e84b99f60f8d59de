/*
 * Passes the arguments to the command-line runner, whose result becomes the exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return bf::RunCommandLine(argc, argv); }
