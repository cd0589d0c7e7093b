// The program's entry: the command line, then the game.

#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/Program.h"

// Maps the command line to an exit status: help and version print to standard output and give 0,
// bad options give 2, and otherwise RunProgram's result is the status.
int main(int argc, char** argv) {
  Options options;
  std::string error;
  switch (ParseOptions(argc, argv, options, error)) {
    case ParseResult::Help:
      std::fputs(HelpText(), stdout);
      return 0;
    case ParseResult::Version:
      std::printf("zuzod %s\n", ZUZOD_VERSION);
      return 0;
    case ParseResult::Error:
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    case ParseResult::Run:
      break;
  }
  return RunProgram(options);
}
