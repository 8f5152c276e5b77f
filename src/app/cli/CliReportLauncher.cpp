// ampernik-cli report ...: the report needs Qt Gui, which the other subcommands must not load,
// so it lives in the program ampernik-report. This subcommand runs that program in place of
// this process (no shell), with the arguments unchanged.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/CliCommand.h"
#include "app/cli/CliTexts.h"

namespace {

#ifdef AMPERNIK_HAS_REPORT
// Beside this program first (a build tree, or an install that keeps both in one folder), then
// where the install puts helper programs (relative to this program, then as configured), then
// the install's bin folder.
std::vector<std::string> ReportProgramCandidates() {
    std::vector<std::string> paths;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        paths.push_back((self.parent_path() / "ampernik-report").string());
        // An install moved to another prefix keeps its layout: bin/ beside libexec/.
        paths.push_back(
            (self.parent_path().parent_path() / AMPERNIK_LIBEXEC_SUBDIR / "ampernik-report")
                .string());
    }
    paths.push_back(AMPERNIK_LIBEXEC_DIR "/ampernik-report");
    paths.push_back(AMPERNIK_BIN_DIR "/ampernik-report");
    return paths;
}

int RunReportProgram() {
    char** argv = CliArgv();
    const std::vector<std::string> paths = ReportProgramCandidates();
    for (const std::string& path : paths) {
        if (access(path.c_str(), X_OK) != 0) continue;
        argv[0] = const_cast<char*>(path.c_str());
        execv(path.c_str(), argv);
        std::cerr << Text(TCliText::CannotStartReport, {path, std::strerror(errno)}) << "\n";
        return 1;
    }
    std::string list;
    for (const std::string& path : paths) list += " " + path;
    std::cerr << Text(TCliText::ReportProgramNotFound, {list}) << "\n";
    return 1;
}
#else
int RunReportProgram() {
    std::cerr << Text(TCliText::NoReportsInThisBuild) << "\n";
    return 1;
}
#endif

void SetupReportLauncher(CLI::App& app, int& exitCode) {
    CLI::App* cmd = app.add_subcommand(
        "report",
        "Solve a circuit file and write its report to a PDF, to PNG/BMP images or to a printer "
        "queue (runs ampernik-report; 'report --help' lists its options)");
    // Everything after "report" belongs to ampernik-report, --help included.
    cmd->prefix_command();
    cmd->allow_extras();
    cmd->set_help_flag();
    cmd->callback([&exitCode] { exitCode = RunReportProgram(); });
}

const CliRegistrar registrar(SetupReportLauncher);

}  // namespace
