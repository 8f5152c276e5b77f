// ampernik-cli dump, run as a program on the fixtures and examples.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "model/CircuitFile.h"

#ifdef AMPERNIK_CLI_PATH
namespace {
struct CliRun {
    int status;
    std::string out, err;
};

CliRun Dump(const std::string& file) {
    const std::string base = std::string(AMPERNIK_BINARY_DIR) + "/cli-dump-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string cmd = std::string("'") + AMPERNIK_CLI_PATH + "' dump '" + file + "' >'" +
                            base + ".out' 2>'" + base + ".err'";
    const int raw = std::system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(base + ".out"), slurp(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

std::string Fixture(const char* name) {
    return std::string(AMPERNIK_SOURCE_DIR) + "/tests/fixtures/" + name;
}
}  // namespace

TEST(CliDump, PrintsTheCircuitAsJson) {
    const CliRun r = Dump(Fixture("polish_name.uel"));
    ASSERT_EQ(r.status, 0) << r.err;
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
    EXPECT_EQ(j["branches"][0]["points"], (nlohmann::json{0, 1}));
    EXPECT_EQ(j["branches"][0]["elements"], (nlohmann::json{0}));
    EXPECT_TRUE(j["loops"].empty());
}

TEST(CliDump, AcExampleKeepsSourcesComplexAndLoops) {
    const CliRun r = Dump(std::string(AMPERNIK_SOURCE_DIR) + "/examples/rlc_ac.uel");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["pulsacja"], 314);
    std::string kinds;
    for (const auto& e : j["elements"]) kinds += e["type"].get<std::string>();
    EXPECT_EQ(kinds, "ERLC");
    EXPECT_EQ(j["loops"], (nlohmann::json{{0, 1}}));
}

TEST(CliDump, RefusedFilesExitWithTheirMessage) {
    const CliRun bad = Dump(Fixture("bad_type_code.uel"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_NE(bad.err.find("element 1 ma nieznany kod typu 7"), std::string::npos) << bad.err;
    const CliRun missing = Dump(Fixture("no_such_file.uel"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
    const CliRun empty = Dump(Fixture("empty_dc.uel"));
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out)["elements"].size(), 0u);
}
#endif
