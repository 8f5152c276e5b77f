#pragma once
// Long commands on the command line: their progress on stderr once they have taken a second, and
// Ctrl+C (SIGINT) turned into a request that the work polls, so that a command stops between two
// steps, removes what it had half-written, says so, and then ends as a program stopped by Ctrl+C
// ends (the shell and a script running it see the interruption).
#include <atomic>
#include <chrono>
#include <cstddef>

#include "app/cli/CliTexts.h"

// While one lives, SIGINT sets Flag() instead of ending the process; a second SIGINT ends it at
// once. The previous handling comes back with its destruction.
class TInterruptGuard {
public:
    TInterruptGuard();
    ~TInterruptGuard();
    TInterruptGuard(const TInterruptGuard&) = delete;
    TInterruptGuard& operator=(const TInterruptGuard&) = delete;

    static const std::atomic<bool>& Flag();
    static bool Interrupted() { return Flag().load(std::memory_order_relaxed); }
};

// For a command that failed after SIGINT came: ends the process by SIGINT (its message printed
// and its files cleaned up before). Otherwise returns.
void EndIfInterrupted(int exitCode);

// Progress of one long step on stderr: nothing during its first second, then `text` filled with
// done, total and the percentage, rewritten in place on a terminal (and cleared at the end) or a
// line every five seconds otherwise.
class TCliProgress {
public:
    explicit TCliProgress(TCliText text);
    ~TCliProgress();
    TCliProgress(const TCliProgress&) = delete;
    TCliProgress& operator=(const TCliProgress&) = delete;

    void Show(std::size_t done, std::size_t total);

private:
    using Clock = std::chrono::steady_clock;
    TCliText text_;
    Clock::time_point start_, last_;
    bool terminal_ = false;
    bool shown_ = false;
    std::size_t width_ = 0;
};
