// ampernik-cli sweep FILE.uel --from W1 --to W2 [--points K] [--linear] [--branches 1,3] [--csv]
// [--out FILE]: the circuit solved with its loops at K angular frequencies from W1 to W2 and at
// the resonances found between them, each point as `solve --omega` solves it; JSON with the
// resonances, or CSV with one row per ω. Branches are numbered from 1, as the program's list
// shows them. The points are written as they are computed, so the command holds a block of
// points at a time whatever K; with --out the file appears only once complete.
#include <malloc.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/Sweep.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliInterrupt.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliTexts.h"
#include "platform/Errors.h"
#include "platform/SafeFile.h"

namespace {

struct SweepCliOptions {
    std::string file, from, to, branches, out;
    std::optional<std::string> points;  // as typed; kSweepDefaultPoints without it
    bool linear = false;
    bool csv = false;
};

// Standard output, or a file written through a temporary that takes the target's place only
// when the whole sweep is in it. Text is gathered and written in pieces of 64 KiB.
class TOutput {
public:
    explicit TOutput(const std::string& path) {
        if (!path.empty()) file_ = std::make_unique<TAtomicFile>(path);
        buffer_.reserve(kPiece + 4096);
    }
    std::string& Text() { return buffer_; }
    void Written() {
        if (buffer_.size() >= kPiece) Flush();
    }
    void Finish() {
        Flush();
        if (file_) {
            file_->Commit();
        } else if (std::fflush(stdout) != 0) {
            Fail(errno);
        }
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    void Flush() {
        if (file_) {
            file_->Write(buffer_.data(), buffer_.size());
        } else if (!buffer_.empty() &&
                   std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
            Fail(errno);
        }
        buffer_.clear();
    }
    [[noreturn]] static void Fail(int err) {
        throw CliError(::Text(TCliText::StdoutFailed, {std::strerror(err)}));
    }
    std::unique_ptr<TAtomicFile> file_;
    std::string buffer_;
};

// The shortest text that reads back as the same double, in the C form whatever the locale;
// null for a refused point (NaN) and for what a double cannot hold.
void PutJsonNumber(std::string& s, Extended v) {
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) {
        s += "null";
        return;
    }
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, d);
    s.append(text, r.ptr);
}

void PutPair(std::string& s, const TComplex& z) {
    s += '[';
    PutJsonNumber(s, z.re);
    s += ", ";
    PutJsonNumber(s, z.im);
    s += ']';
}

void PutPairs(std::string& s, const char* name, const std::vector<TComplex>& values) {
    s += ", \"";
    s += name;
    s += "\": [";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += ", ";
        PutPair(s, values[i]);
    }
    s += ']';
}

const char* KindName(TResonanceKind k) {
    switch (k) {
        case TResonanceKind::Reactance:
            return "reactance";
        case TResonanceKind::Input:
            return "input";
        case TResonanceKind::CurrentMaximum:
            break;
    }
    return "current_maximum";
}

// {"branches": [numbers], "points": [{"omega", "current": [[re, im] per branch], "voltage",
// "impedance"}, ...], "resonances": [{"omega", "frequency", "branch", "kind"[, "element"]}],
// "unsolved": [{"omega", "message"}]}, a point to a line.
class TJsonSink : public TSweepSink {
public:
    explicit TJsonSink(TOutput& out) : out_(out) {}
    void Begin(const std::vector<int32_t>& branches) override {
        std::string& s = out_.Text();
        s += "{\n  \"branches\": [";
        for (std::size_t i = 0; i < branches.size(); ++i)
            s += (i > 0 ? ", " : "") + std::to_string(int64_t{branches[i]} + 1);
        s += "],\n  \"points\": [";
    }
    void Point(const TSweepPoint& p) override {
        std::string& s = out_.Text();
        s += first_ ? "\n    {\"omega\": " : ",\n    {\"omega\": ";
        first_ = false;
        PutJsonNumber(s, p.Omega);
        PutPairs(s, "current", p.Current);
        PutPairs(s, "voltage", p.Voltage);
        PutPairs(s, "impedance", p.Impedance);
        s += '}';
        if (!p.Solved()) unsolved_.emplace_back(p.Omega, p.Failure);
        out_.Written();
    }
    void End(const std::vector<TResonance>& resonances) override {
        std::string& s = out_.Text();
        s += first_ ? "],\n  \"resonances\": [" : "\n  ],\n  \"resonances\": [";
        for (std::size_t i = 0; i < resonances.size(); ++i) {
            const TResonance& r = resonances[i];
            s += i > 0 ? ",\n    {\"omega\": " : "\n    {\"omega\": ";
            PutJsonNumber(s, r.Omega);
            s += ", \"frequency\": ";
            PutJsonNumber(s, r.Omega / (2 * kPi));
            s += ", \"branch\": " + std::to_string(int64_t{r.Branch} + 1) + ", \"kind\": \"" +
                 KindName(r.Kind) + "\"";
            if (r.Element >= 0) s += ", \"element\": " + std::to_string(int64_t{r.Element} + 1);
            s += '}';
            out_.Written();
        }
        s += resonances.empty() ? "],\n  \"unsolved\": [" : "\n  ],\n  \"unsolved\": [";
        for (std::size_t i = 0; i < unsolved_.size(); ++i) {
            s += i > 0 ? ",\n    {\"omega\": " : "\n    {\"omega\": ";
            PutJsonNumber(s, unsolved_[i].first);
            s += ", \"message\": ";
            s += nlohmann::json(unsolved_[i].second)
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            s += '}';
            out_.Written();
        }
        s += unsolved_.empty() ? "]\n}\n" : "\n  ]\n}\n";
    }

private:
    TOutput& out_;
    bool first_ = true;
    std::vector<std::pair<Extended, std::string>> unsolved_;
};

// 17 significant digits read back as the same double, in the C form; a refused point leaves
// its cells empty.
void PutCell(std::string& s, Extended v) {
    if (std::isnan(v)) return;
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(v),
                                 std::chars_format::general, 17);
    s.append(text, r.ptr);
}

// omega,I1_re,I1_im,U1_re,U1_im,Z1_re,Z1_im,... and a row per ω.
class TCsvSink : public TSweepSink {
public:
    explicit TCsvSink(TOutput& out) : out_(out) {}
    void Begin(const std::vector<int32_t>& branches) override {
        std::string& s = out_.Text();
        s += "omega";
        for (int32_t b : branches) {
            const std::string n = std::to_string(int64_t{b} + 1);
            for (const char* q : {"I", "U", "Z"}) {
                for (const char* part : {"_re", "_im"}) {
                    s += ',';
                    s += q;
                    s += n;
                    s += part;
                }
            }
        }
        s += '\n';
    }
    void Point(const TSweepPoint& p) override {
        std::string& s = out_.Text();
        PutCell(s, p.Omega);
        for (std::size_t i = 0; i < p.Current.size(); ++i)
            for (const TComplex& z : {p.Current[i], p.Voltage[i], p.Impedance[i]}) {
                s += ',';
                PutCell(s, z.re);
                s += ',';
                PutCell(s, z.im);
            }
        s += '\n';
        out_.Written();
    }
    void End(const std::vector<TResonance>&) override {}

private:
    TOutput& out_;
};

// Each thread that allocates gets an arena of its own from the C library, reserving 64 MB of
// address space apiece: eight of them exhaust a limit (ulimit -v) long before the memory the
// sweep uses. Four arenas solve as fast.
void ShareMallocArenas() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 4);
#endif
}

int RunSweepCommand(const SweepCliOptions& o) {
    TSweepOptions so;
    so.From = ParseRangeEnd(o.from, "--from");
    so.To = ParseRangeEnd(o.to, "--to");
    so.Points = o.points ? ParsePointCount(*o.points) : kSweepDefaultPoints;
    so.Linear = o.linear;
    (void)SweepOmegas(so);  // a bad range is refused before the file is read
    const TUklad u = LoadCircuitWithLoops(o.file);
    if (!o.branches.empty())
        so.Branches = ParseNumberList(o.branches, static_cast<int32_t>(u.Galezie.size()));

    ShareMallocArenas();
    TOutput out(o.out);
    TJsonSink json(out);
    TCsvSink csv(out);
    TInterruptGuard interrupt;
    TCliProgress progress(TCliText::ProgressSweep);
    TSweepControl control;
    control.Progress = [&progress](std::size_t done, std::size_t total) {
        progress.Show(done, total);
    };
    control.Cancel = &TInterruptGuard::Flag();
    RunSweep(u, so, o.csv ? static_cast<TSweepSink&>(csv) : json, control);
    out.Finish();
    if (!o.out.empty()) std::cout << o.out << "\n";
    return 0;
}

void SetupSweep(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<SweepCliOptions>();
    CLI::App* cmd = app.add_subcommand(
        "sweep",
        "Solve a circuit file with its loops over a range of angular frequencies and print "
        "the branch currents, voltages, impedances and the resonances as JSON (or CSV)");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    cmd->add_option("--from", opts->from, "first angular frequency (rad/s)")->required();
    cmd->add_option("--to", opts->to, "last angular frequency (rad/s)")->required();
    cmd->add_option("--points", opts->points,
                    "number of points, both ends included (200); the resonances found between "
                    "them are points too");
    cmd->add_flag("--linear", opts->linear, "evenly spaced ω instead of evenly spaced log ω");
    cmd->add_option("--branches", opts->branches,
                    "branches to list, numbers from 1: 1,3 (all); a repeated one is listed once");
    cmd->add_flag("--csv", opts->csv, "CSV, one row per ω, instead of JSON");
    cmd->add_option("--out", opts->out,
                    "write to this file (it appears only once complete) instead of stdout");
    cmd->callback([opts, &exitCode] {
        exitCode = RunGuarded([&] { return RunSweepCommand(*opts); });
        EndIfInterrupted(exitCode);
    });
}

const CliRegistrar registrar(SetupSweep);

}  // namespace
