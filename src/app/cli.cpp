// ampernik-cli: the headless tool for scripting and checking circuits.
#include "app/cli/CliCommand.h"

std::vector<CliSetup>& CliCommands() {
    static std::vector<CliSetup> commands;
    return commands;
}

int main(int argc, char** argv) {
    CLI::App app{"ampernik-cli: circuit files, analyses and reports without the window"};
    app.require_subcommand(1);
    int exitCode = 0;
    for (CliSetup setup : CliCommands()) setup(app, exitCode);
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
