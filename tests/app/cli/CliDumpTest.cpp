// ampernik-cli dump, run as a program on the fixtures and examples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "model/CircuitFile.h"
#include "support/CliFixture.h"
#include "support/Sanitizers.h"

namespace {
class CliDump : public CliTest {
protected:
    static ProcessResult Dump(const std::string& file) { return Cli("dump", {file}); }
};

std::string Fixture(const char* name) {
    return std::string(AMPERNIK_SOURCE_DIR) + "/tests/fixtures/" + name;
}
}  // namespace

TEST_F(CliDump, PrintsTheCircuitAsJson) {
    const ProcessResult r = Dump(Fixture("polish_name.uel"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["pulsacja"], 0);
    ASSERT_EQ(j["points"].size(), 2u);
    EXPECT_EQ(j["points"][1], (nlohmann::json{{"x", 96}, {"y", 192}, {"wezel", true}}));
    ASSERT_EQ(j["elements"].size(), 1u);
    const auto& e = j["elements"][0];
    EXPECT_EQ(e["type"], "R");
    EXPECT_EQ(e["value"], (nlohmann::json{47.0, 0.0}));
    EXPECT_EQ(e["kat"], 270);     // stored as -90
    EXPECT_EQ(e["kierunek"], 1);  // stored as 0
    EXPECT_EQ(e["nazwa"], "ż");
    // Indices as the file stores them, from 0.
    EXPECT_EQ(j["branches"][0]["points"], (nlohmann::json{0, 1}));
    EXPECT_EQ(j["branches"][0]["elements"], (nlohmann::json{0}));
    EXPECT_TRUE(j["loops"].empty());
}

TEST_F(CliDump, AcExampleKeepsSourcesComplexAndLoops) {
    const ProcessResult r = Dump(std::string(AMPERNIK_SOURCE_DIR) + "/examples/rlc_ac.uel");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["pulsacja"], 314);
    std::string kinds;
    for (const auto& e : j["elements"]) kinds += e["type"].get<std::string>();
    EXPECT_EQ(kinds, "ERLC");
    EXPECT_EQ(j["loops"], (nlohmann::json{{0, 1}}));
}

TEST_F(CliDump, RefusedFilesExitWithTheirMessage) {
    const ProcessResult bad = Dump(Fixture("bad_type_code.uel"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_NE(bad.err.find("element 1 ma nieznany kod typu 7"), std::string::npos) << bad.err;
    const ProcessResult missing = Dump(Fixture("no_such_file.uel"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
    const ProcessResult dir = Dump(std::string(AMPERNIK_SOURCE_DIR) + "/tests/fixtures");
    EXPECT_EQ(dir.exitCode, 1);
    EXPECT_TRUE(dir.out.empty());
    EXPECT_FALSE(dir.err.empty());
    const ProcessResult empty = Dump(Fixture("empty_dc.uel"));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out)["elements"].size(), 0u);

    // A value the file can hold but JSON cannot (it would print null) is refused.
    TUklad u;
    u.Punkty.assign(2, TPkt{0, 0, 1});
    u.Galezie.push_back(TGalaz{{0, 1}, {0}});
    u.Elementy.push_back(NewElement(TElementKind::Rezystor));
    static_cast<TRezystor&>(*u.Elementy[0]).Wartosc = -1e400L;
    const ProcessResult big = Dump(Save(u, "huge.uel"));
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(big.out, "");
    EXPECT_EQ(big.err,
              "Wartość elementu 1 (-1e+400) wykracza poza zakres liczb zapisywanych w JSON.\n");
}

// Out of memory is one more failure with a message, not a terminated process. The address space
// is limited below the size of a file the tools read whole.
// A file larger than any circuit is refused before it is read; the largest circuit the bounds
// allow, dumped under tighter and tighter memory limits, either prints or says that memory ran
// out, never dies of std::bad_alloc (the unwinding destructors allocate as well).
TEST_F(CliDump, OutOfMemoryExitsWithAMessage) {
#if defined(AMPERNIK_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limits leave";
#else
    const std::filesystem::path huge = Path("huge.uel"), largest = Path("largest.uel");
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, 256u << 20);
    TUklad u;
    u.Punkty.assign(kMaxFilePoints, TPkt{0, 0, 1});
    u.Galezie.push_back(TGalaz{{0, 1}, {}});
    for (size_t i = 0; i < kMaxFileElements; ++i) {
        u.Elementy.push_back(NewElement(TElementKind::Rezystor));
        u.Elementy.back()->Nazwa = std::string(255, 'n');
        u.Galezie[0].Elementy.push_back(static_cast<int32_t>(i));
    }
    SaveCircuit(u, largest.string());

    ProcessOptions small;
    small.addressSpaceLimit = 128u << 20;
    const ProcessResult r = Cli("dump", {huge.string()}, small);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("jest za duży"), std::string::npos) << r.err;

    int outOfMemory = 0;
    for (size_t mib = 8; mib <= 40; mib += 2) {
        SCOPED_TRACE(mib);
        small.addressSpaceLimit = mib << 20;
        const ProcessResult d = Cli("dump", {largest.string()}, small);
        if (d.exitCode == 0) continue;
        EXPECT_EQ(d.exitCode, 1);
        EXPECT_EQ(d.out, "");
        EXPECT_EQ(d.err, "Za mało pamięci do wykonania polecenia.\n");
        ++outOfMemory;
    }
    EXPECT_GT(outOfMemory, 0);
#endif
}
