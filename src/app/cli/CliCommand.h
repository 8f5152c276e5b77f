#pragma once
// Subcommands of ampernik-cli register themselves here; each lives in its own file in this
// folder and sets the exit code through the reference it is given.
#include <CLI/CLI.hpp>

using CliSetup = void (*)(CLI::App& app, int& exitCode);

std::vector<CliSetup>& CliCommands();

struct CliRegistrar {
    explicit CliRegistrar(CliSetup setup) { CliCommands().push_back(setup); }
};
