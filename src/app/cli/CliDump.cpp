// ampernik-cli dump FILE.uel: the circuit as JSON on stdout, names in UTF-8.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/cli/CliCommand.h"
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
        elements.push_back({{"type", ElementLetter(e->Kind())},
                            {"value", {static_cast<double>(v.re), static_cast<double>(v.im)}},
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
    return {{"pulsacja", static_cast<double>(u.Pulsacja)},
            {"points", points},
            {"elements", elements},
            {"branches", branches},
            {"loops", loops}};
}

void Setup(CLI::App& app, int& exitCode) {
    auto file = std::make_shared<std::string>();
    CLI::App* sub = app.add_subcommand("dump", "Print a circuit file (.uel) as JSON");
    sub->add_option("file", *file, "circuit file")->required();
    sub->callback([file, &exitCode] {
        try {
            const TUklad u = LoadCircuit(*file);
            std::cout << ToJson(u).dump(2) << "\n";
        } catch (const std::exception& e) {
            std::cerr << *file << ": " << e.what() << "\n";
            exitCode = 1;
        }
    });
}

const CliRegistrar registrar(&Setup);
}  // namespace
