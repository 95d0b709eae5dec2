/*
 * Runs the command line on the standard streams and returns its code.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
  bool terminal = ::isatty(::fileno(stderr)) != 0;
  return insects_app::runCli(argc, argv, std::cout, std::cerr, terminal);
}
