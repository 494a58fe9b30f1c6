/*
 * Passes the arguments and the standard streams to the command line and returns its status to the
 * system.
 */
#include <iostream>

#include "CommandLine.h"
#include "Console.h"

int main(int argc, char** argv) {
    const ProgramArguments arguments(argc, argv);
    UseUtf8Console();
    return RunCommandLine(arguments.Count(), arguments.Values(), std::cout, std::cerr, ErrorsGoToTerminal());
}
