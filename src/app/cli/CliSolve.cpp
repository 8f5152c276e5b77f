// ampernik-cli solve FILE.uel [--dc | --omega W]: solves a circuit file with its stored loops
// and prints the results as JSON.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "analysis/ObwodyU.h"
#include "app/cli/CliCommand.h"
#include "model/CircuitFile.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"

namespace {

struct SolveOptions {
    std::string file;
    bool dc = false;
    std::string omega;
};

// 17 significant digits of the value as a double: enough to give back the same double. JSON has
// no infinities or NaN (a circuit file may hold such values): those become null.
std::string Number(Extended v) {
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

std::string Pair(const TComplex& z) {
    return "[" + Number(z.re) + ", " + Number(z.im) + "]";
}

std::string ResultsJson(const TUklad& u, bool ac, Extended omega) {
    std::ostringstream out;
    out << "{\"mode\": " << (ac ? "\"ac\"" : "\"dc\"") << ", \"omega\": " << Number(omega)
        << ", \"branches\": [";
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        if (b) out << ", ";
        const TComplex none{0, 0};
        const TComplex& i = b < u.Prady.size() ? u.Prady[b] : none;
        const TComplex& v = b < u.Napiecia.size() ? u.Napiecia[b] : none;
        out << "{\"current\": " << Pair(i) << ", \"voltage\": " << Pair(v);
        if (ac)
            out << ", \"impedance\": " << Pair(b < u.Impedancje.size() ? u.Impedancje[b] : none);
        out << "}";
    }
    out << "], \"current_sources\": [";
    bool first = true;
    for (std::size_t e = 0; e < u.Elementy.size(); ++e) {
        const TZrodloPr* j = ElementAs<TZrodloPr>(u.Elementy[e].get());
        if (!j) continue;
        if (!first) out << ", ";
        first = false;
        const std::string nazwa =
            nlohmann::json(Cp1250ToUtf8(j->Nazwa))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out << "{\"element\": " << e << ", \"nazwa\": " << nazwa
            << ", \"voltage\": " << Pair(j->Napiecie) << "}";
    }
    out << "]}";
    return out.str();
}

// The angular frequency as typed, with a point as decimal separator; finite and not 0.
bool ParseOmega(const std::string& text, Extended& w) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    w = std::strtold(text.c_str(), &end);
    return end && *end == '\0' && errno == 0 && std::isfinite(w);
}

int RunSolve(const SolveOptions& o) {
    try {
        TUklad u = LoadCircuit(o.file);
        Extended w = u.Pulsacja;
        if (!o.omega.empty()) {
            if (!ParseOmega(o.omega, w)) {
                std::cerr << "Nieprawidłowa pulsacja: '" << o.omega << "'.\n";
                return 1;
            }
            if (w == 0) {
                std::cerr << "Pulsacja 0 oznacza analizę DC: użyj --dc.\n";
                return 1;
            }
        }
        const bool ac = !o.dc && w != 0;
        if (u.Oczka.empty()) {
            std::cerr << "Układ nie ma zdefiniowanych oczek: nie ma czego obliczać.\n";
            return 1;
        }
        if (ac) {
            u.Pulsacja = w;
            SolveAC(u);
        } else {
            SolveDC(u);
        }
        std::cout << ResultsJson(u, ac, ac ? w : 0) << "\n";
        return 0;
    } catch (const EAmpernikError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {  // out of memory and the like: still a clean failure
        std::cerr << e.what() << "\n";
        return 1;
    }
}

void SetupSolve(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<SolveOptions>();
    CLI::App* cmd = app.add_subcommand(
        "solve",
        "Solve a circuit file with its loops (AC at the stored angular frequency, or DC "
        "when it is 0) and print the results as JSON");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    CLI::Option* dc = cmd->add_flag("--dc", opts->dc, "DC analysis, whatever the file stores");
    CLI::Option* om =
        cmd->add_option("--omega", opts->omega, "AC analysis at this angular frequency (rad/s)");
    dc->excludes(om);
    om->excludes(dc);
    cmd->callback([opts, &exitCode] { exitCode = RunSolve(*opts); });
}

const CliRegistrar registrar(SetupSolve);

}  // namespace
