// Start-up against the yardstick in one run: the program and startup_hello (a Qt Widgets
// window with a label) from this folder are started in turns, each ending once its main
// window's first paint is done (AMPERNIK_EXIT_AFTER_FIRST_PAINT), so that a change of load on a
// shared machine falls on both. Counters: the medians of the two whole-process wall times and
// their ratio (goal ≤ 1.2 on an X display), and the ratio of the times a tenth of the runs beat. On
// $DISPLAY when there is one (bench/startup.sh GBENCH=1 makes a private Xvfb with openbox), else
// headless; the label says which.
//   bench_startup [--benchmark_filter=...]      the argument is the number of pairs
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string s(path, static_cast<size_t>(n));
    return s.substr(0, s.rfind('/'));
}

// Wall milliseconds from the start of `exe` to its end; negative when it failed.
double RunOnce(const std::string& exe) {
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The time a tenth of the runs beat: on a loaded machine, near what a run without others'
// work in its way takes.
double FirstTenth(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 10];
}

void BM_StartupAgainstHello(benchmark::State& state) {
    const std::string dir = OwnFolder();
    const std::string hello = dir + "/startup_hello", program = dir + "/ampernik";
    setenv("AMPERNIK_EXIT_AFTER_FIRST_PAINT", "1", 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == 0) {
        const char* display = std::getenv("DISPLAY");
        setenv("QT_QPA_PLATFORM", display != nullptr && *display != 0 ? "xcb" : "offscreen", 1);
    }
    state.SetLabel(std::getenv("QT_QPA_PLATFORM"));
    // Both once first, so that neither pays for reading its files from disk.
    if (RunOnce(hello) < 0 || RunOnce(program) < 0) {
        state.SkipWithError("startup_hello or ampernik did not start");
        return;
    }
    std::vector<double> helloMs, programMs;
    for (auto _ : state) {
        for (int64_t k = 0; k < state.range(0); ++k) {
            const double h = RunOnce(hello), p = RunOnce(program);
            if (h < 0 || p < 0) {
                state.SkipWithError("startup_hello or ampernik failed");
                return;
            }
            helloMs.push_back(h);
            programMs.push_back(p);
        }
    }
    const double h = Median(helloMs), p = Median(programMs);
    state.counters["hello_ms"] = h;
    state.counters["program_ms"] = p;
    state.counters["ratio"] = p / h;
    state.counters["ratio_p10"] = FirstTenth(programMs) / FirstTenth(helloMs);
}

BENCHMARK(BM_StartupAgainstHello)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
