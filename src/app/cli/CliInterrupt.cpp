#include "app/cli/CliInterrupt.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");
struct sigaction gPrevious {};
int gGuards = 0;

extern "C" void OnInterrupt(int) {
    if (gInterrupted.exchange(true)) {
        // Asked twice: the command is not waited for.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

}  // namespace

TInterruptGuard::TInterruptGuard() {
    if (gGuards++ > 0) return;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // Interrupted reads and writes go on; the work polls the flag between its steps.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &gPrevious);
}

TInterruptGuard::~TInterruptGuard() {
    if (--gGuards == 0) sigaction(SIGINT, &gPrevious, nullptr);
}

const std::atomic<bool>& TInterruptGuard::Flag() {
    return gInterrupted;
}

void EndIfInterrupted(int exitCode) {
    if (exitCode == 0 || !gInterrupted.load()) return;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
}

TCliProgress::TCliProgress(TCliText text)
    : text_(text), start_(Clock::now()), last_(start_), terminal_(isatty(STDERR_FILENO) == 1) {}

TCliProgress::~TCliProgress() {
    if (terminal_ && shown_) std::cerr << "\r" << std::string(width_, ' ') << "\r" << std::flush;
}

void TCliProgress::Show(std::size_t done, std::size_t total) {
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1)) return;
    if (shown_ &&
        now - last_ < (terminal_ ? std::chrono::milliseconds(200) : std::chrono::seconds(5)))
        return;
    shown_ = true;
    last_ = now;
    const std::size_t percent = total > 0 ? done * 100 / total : 100;
    const std::string line =
        Text(text_, {std::to_string(done), std::to_string(total), std::to_string(percent)});
    if (terminal_) {
        std::cerr << "\r" << line;
        if (line.size() < width_) std::cerr << std::string(width_ - line.size(), ' ');
        std::cerr << std::flush;
        width_ = std::max(width_, line.size());
    } else {
        std::cerr << line << std::endl;
    }
}
