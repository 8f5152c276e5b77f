// ampernik-cli (and ampernik-report): the headless tools for scripting and checking circuits.
// Both share this entry point; which subcommands exist depends on the files linked in.
#include <iostream>

#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliTexts.h"

namespace {
char** gArgv = nullptr;
}

std::vector<CliSetup>& CliCommands() {
    static std::vector<CliSetup> commands;
    return commands;
}

char** CliArgv() {
    return gArgv;
}

int main(int argc, char** argv) {
    gArgv = argv;
    ChooseCliLanguage(argc, argv);
    int exitCode = 0;
    const int rc = RunGuarded([&] {
        CLI::App app{"ampernik-cli: circuit files, analyses and reports without the window"};
        app.require_subcommand(1);
        app.set_version_flag("--version", "ampernik-cli " AMPERNIK_VERSION,
                             "print the version and exit");
        for (CliSetup setup : CliCommands()) setup(app, exitCode);
        AddLanguageOption(app);
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            // --help is a success; every other refusal of the command line exits 1, like the
            // commands' own refusals, and says why in the chosen language.
            if (e.get_exit_code() == 0) return app.exit(e);
            std::cerr << CommandLineMessage(e) << "\n" << Text(TCliText::SeeHelp) << "\n";
            return 1;
        }
        return exitCode;
    });
    return rc;
}
