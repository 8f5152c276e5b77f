// `--version` and `--help` of both programs: the version is the project's, and the editor
// answers both without a display, in the language --lang or the locale chooses.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/RunProcess.h"

namespace {

// An X display that cannot be reached: a window program that tried to open one would fail.
ProcessOptions NoDisplay(const QTemporaryDir& config, const char* lang) {
    ProcessOptions o;
    o.env = {{"QT_QPA_PLATFORM", "xcb"},
             {"DISPLAY", ":9999"},
             {"WAYLAND_DISPLAY", ""},
             {"XDG_CONFIG_HOME", config.path().toStdString()},
             {"LANGUAGE", ""},
             {"LC_ALL", ""},
             {"LANG", lang}};
    return o;
}

TEST(ProgramInfo, VersionIsTheProjectsWithoutADisplay) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const ProcessResult gui = RunProcess(AMPERNIK_GUI_PATH, {"--version"}, NoDisplay(config, "C"));
    EXPECT_EQ(gui.exitCode, 0) << gui.err;
    EXPECT_EQ(gui.out, "ampernik " AMPERNIK_VERSION "\n");
    // Before or among other arguments, --version wins over a file to open.
    const ProcessResult withFile =
        RunProcess(AMPERNIK_GUI_PATH, {"x.uel", "--version"}, NoDisplay(config, "C"));
    EXPECT_EQ(withFile.out, "ampernik " AMPERNIK_VERSION "\n") << withFile.err;

    const ProcessResult cli = RunProcess(AMPERNIK_CLI_PATH, {"--version"});
    EXPECT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(cli.out, "ampernik-cli " AMPERNIK_VERSION "\n");
}

TEST(ProgramInfo, HelpInTheChosenLanguageWithoutADisplay) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const struct {
        std::vector<std::string> args;
        const char* lang;
        const char* first;
    } cases[] = {
        {{"--help"}, "C", "Użycie: ampernik [--lang pl|en] [PLIK.uel]\n"},
        {{"-h"}, "en_US.UTF-8", "Usage: ampernik [--lang pl|en] [FILE.uel]\n"},
        {{"--lang", "en", "--help"}, "pl_PL.UTF-8", "Usage: ampernik [--lang pl|en] [FILE.uel]\n"},
        {{"--help", "--lang=pl"}, "en_US.UTF-8", "Użycie: ampernik [--lang pl|en] [PLIK.uel]\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunProcess(AMPERNIK_GUI_PATH, c.args, NoDisplay(config, c.lang));
        EXPECT_EQ(r.exitCode, 0) << c.args[0] << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), c.first) << c.args[0] << c.lang;
        EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
    }
    // A language it does not know is refused, as without --help.
    const ProcessResult bad =
        RunProcess(AMPERNIK_GUI_PATH, {"--lang", "xx", "--help"}, NoDisplay(config, "C"));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("nieznany język „xx”"), std::string::npos) << bad.err;
}

}  // namespace
