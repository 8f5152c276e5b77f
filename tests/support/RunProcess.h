#pragma once
// Runs a program as its own process (no shell: arguments go through unchanged) and collects
// what it printed and how it ended; the programs under test are the command-line tools.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // -1: killed by a signal or by the timeout
    int signal = 0;     // the signal that ended it, if one did
    bool timedOut = false;
    std::string out, err;
};

struct ProcessOptions {
    std::vector<std::pair<std::string, std::string>> env;  // set on top of this process's own
    std::chrono::milliseconds timeout{60000};
    size_t addressSpaceLimit = 0;  // bytes of address space for the program; 0: no limit
    // Once the program has printed this on stderr, or once it has run this long (0: never),
    // it gets SIGINT, as from Ctrl+C (empty: never).
    std::string interruptOnErr;
    std::chrono::milliseconds interruptAfter{0};
    std::string workDir;  // the program's current folder; empty: this process's
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

// The smallest address-space limit, in steps of `step` bytes between `low` and `high`, under which
// the program run with these arguments exits with status 0 (found by halving: a run takes as
// much memory every time, near enough); `high` when it does not even there.
size_t SmallestAddressSpace(const std::string& program, const std::vector<std::string>& args,
                            size_t low, size_t high, size_t step);

// Whether the C library can switch to this locale (tests that run a program under the Polish
// locale need it generated, e.g. with locale-gen).
bool LocaleInstalled(const std::string& name);
