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
using json = nlohmann::ordered_json;

// An object with room for its n members, which are then set one by one. Neither braced lists
// nor growth: a braced list builds each member as a temporary [key, value] array, a growing
// ordered object copies its members, and the destructors of those temporaries and copies
// allocate, so that memory running out in one ends the program instead of throwing
// std::bad_alloc.
json Members(size_t n) {
    json o = json::object();
    o.get_ref<json::object_t&>().reserve(n);
    return o;
}

json ToJson(const TUklad& u) {
    json points = json::array();
    for (const TPkt& p : u.Punkty) {
        json point = Members(3);
        point["x"] = p.X;
        point["y"] = p.Y;
        point["wezel"] = p.Wezel != 0;
        points.push_back(std::move(point));
    }
    json elements = json::array();
    for (const auto& e : u.Elementy) {
        const TComplex v = ElementValue(*e);
        // The file holds Extended values; one beyond the double range would print as null.
        const std::string what = "elementu " + std::to_string(elements.size() + 1);
        json value = json::array();
        value.push_back(JsonNumber(v.re, what));
        value.push_back(JsonNumber(v.im, what));
        json element = Members(7);
        element["type"] = ElementLetter(e->Kind());
        element["value"] = std::move(value);
        element["x"] = e->X;
        element["y"] = e->Y;
        element["kat"] = e->Kat;
        element["kierunek"] = e->Kierunek;
        element["nazwa"] = Cp1250ToUtf8(e->Nazwa);
        elements.push_back(std::move(element));
    }
    json branches = json::array();
    for (const TGalaz& g : u.Galezie) {
        json branch = Members(2);
        branch["points"] = g.Punkty;
        branch["elements"] = g.Elementy;
        branches.push_back(std::move(branch));
    }
    json loops = json::array();
    for (const TWsk& o : u.Oczka) loops.push_back(o);
    json r = Members(5);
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
