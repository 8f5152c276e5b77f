#include "support/RunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        throw std::runtime_error("pipe failed");
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // The tools speak the locale's language when it is English: a test says which locale
        // it wants, so the outcome does not depend on the shell the tests run from.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) unsetenv(var);
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        if (options.addressSpaceLimit != 0) {
            const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);

    ProcessResult r;
    const auto begun = std::chrono::steady_clock::now();
    const auto deadline = begun + options.timeout;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    bool interrupted = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            r.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        int wait = static_cast<int>(left.count());
        if (!interrupted && options.interruptAfter.count() > 0) {
            const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(
                begun + options.interruptAfter - std::chrono::steady_clock::now());
            if (due.count() <= 0) {
                kill(pid, SIGINT);
                interrupted = true;
            } else {
                wait = std::min(wait, static_cast<int>(due.count()));
            }
        }
        const int n = poll(fds, 2, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0) continue;
            char buf[4096];
            const ssize_t got = read(fds[k].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[k]->append(buf, static_cast<size_t>(got));
                if (k == 1 && !interrupted && !options.interruptOnErr.empty() &&
                    r.err.find(options.interruptOnErr) != std::string::npos) {
                    kill(pid, SIGINT);
                    interrupted = true;
                }
            } else if (got == 0 || errno != EINTR) {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

size_t SmallestAddressSpace(const std::string& program, const std::vector<std::string>& args,
                            size_t low, size_t high, size_t step) {
    size_t lo = low / step, hi = high / step;  // runs at hi pass, at lo (unless lo = hi) fail
    ProcessOptions o;
    o.addressSpaceLimit = lo * step;
    if (RunProcess(program, args, o).exitCode == 0) return low;
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        o.addressSpaceLimit = mid * step;
        (RunProcess(program, args, o).exitCode == 0 ? hi : lo) = mid;
    }
    return hi * step;
}

bool LocaleInstalled(const std::string& name) {
    // Builds a separate locale object, so the test process's own locale is not changed.
    const locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) return false;
    freelocale(l);
    return true;
}
