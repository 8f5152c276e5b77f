#pragma once
// Subcommands of ampernik-cli register themselves here; each lives in its own file in this
// folder, gets its options from CliOptions.h and sets the exit code through the reference it is
// given (RunGuarded gives 1 for any failure). A new subcommand is one more such file, listed in
// the program's sources in CMakeLists.txt.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

using CliSetup = void (*)(CLI::App& app, int& exitCode);

std::vector<CliSetup>& CliCommands();

struct CliRegistrar {
    explicit CliRegistrar(CliSetup setup) { CliCommands().push_back(setup); }
};

// The process's own argv, as main received it (for a subcommand that hands it on unchanged).
char** CliArgv();
