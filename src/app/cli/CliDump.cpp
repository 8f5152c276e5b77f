// ampernik-cli dump FILE.uel: the circuit as JSON on stdout, names in UTF-8. It mirrors the
// file, so its indices (branch points and elements, loop branches) count from 0 as stored.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "model/CircuitFile.h"
#include "platform/Cp1250.h"

namespace {
nlohmann::ordered_json ToJson(const TUklad& u) {
    using json = nlohmann::ordered_json;
    json points = json::array();
    for (const TPkt& p : u.Punkty)
        points.push_back({{"x", p.X}, {"y", p.Y}, {"wezel", p.Wezel != 0}});
    json elements = json::array();
    for (const auto& e : u.Elementy) {
        const TComplex v = ElementValue(*e);
        // The file holds Extended values; one beyond the double range would print as null.
        const std::string what = "elementu " + std::to_string(elements.size() + 1);
        elements.push_back({{"type", ElementLetter(e->Kind())},
                            {"value", {JsonNumber(v.re, what), JsonNumber(v.im, what)}},
                            {"x", e->X},
                            {"y", e->Y},
                            {"kat", e->Kat},
                            {"kierunek", e->Kierunek},
                            {"nazwa", Cp1250ToUtf8(e->Nazwa)}});
    }
    json branches = json::array();
    for (const TGalaz& g : u.Galezie)
        branches.push_back({{"points", g.Punkty}, {"elements", g.Elementy}});
    json loops = json::array();
    for (const TWsk& o : u.Oczka) loops.push_back(o);
    // Moved in, not listed in braces: an initializer list copies each array, and a copy that
    // runs out of memory there ends the program instead of throwing std::bad_alloc.
    json r = json::object();
    r["pulsacja"] = JsonNumber(u.Pulsacja, "pulsacji");
    r["points"] = std::move(points);
    r["elements"] = std::move(elements);
    r["branches"] = std::move(branches);
    r["loops"] = std::move(loops);
    return r;
}

void Setup(CLI::App& app, int& exitCode) {
    auto file = std::make_shared<std::string>();
    CLI::App* sub = app.add_subcommand("dump", "Print a circuit file (.uel) as JSON");
    sub->add_option("file", *file, "circuit file")->required();
    sub->callback([file, &exitCode] {
        exitCode = RunGuarded([&] {
            const std::string text =
                ToJson(LoadCircuit(*file))
                    .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            std::cout << text << "\n";
            return 0;
        });
    });
}

const CliRegistrar registrar(&Setup);
}  // namespace
