// `cmake --install` puts the desktop entry, the circuit file type and the translations in place:
// the entry opens a file given to it and declares the type, shared-mime-info maps "*.uel" to
// that type, and the installed program finds its translations.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/RunProcess.h"

namespace {

QString Text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Install, DesktopEntryAndCircuitFileType) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const ProcessResult install =
        RunProcess(AMPERNIK_CMAKE_COMMAND,
                   {"--install", AMPERNIK_BINARY_DIR, "--prefix", prefix.path().toStdString()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const QString desktop = Text(prefix.filePath("share/applications/ampernik.desktop"));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=ampernik %f\n"))) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=application/x-ampernik-circuit;\n")));
    const QString mime = prefix.filePath("share/mime");
    ASSERT_TRUE(QFile::exists(mime + "/packages/ampernik.xml"));
    EXPECT_FALSE(QFile::exists(prefix.filePath("share/ampernik/ampernik-mime.xml")));

    // The translations, found by the installed program wherever the prefix is.
    EXPECT_TRUE(QFile::exists(prefix.filePath("share/ampernik/translations/ampernik_en.qm")));
    EXPECT_TRUE(QFile::exists(prefix.filePath("share/ampernik/translations/ampernik_pl.qm")));
    ProcessOptions options;
    options.env = {{"QT_QPA_PLATFORM", "offscreen"},
                   {"AMPERNIK_EXIT_AFTER_FIRST_PAINT", "1"},
                   {"XDG_CONFIG_HOME", prefix.filePath("config").toStdString()}};
    const ProcessResult english =
        RunProcess(prefix.filePath("bin/ampernik").toStdString(), {"--lang", "en"}, options);
    EXPECT_EQ(english.exitCode, 0) << english.err;
    EXPECT_EQ(english.err.find("ampernik_en.qm"), std::string::npos) << english.err;

    const ProcessResult update = RunProcess("/usr/bin/update-mime-database", {mime.toStdString()});
    ASSERT_EQ(update.exitCode, 0) << update.out << update.err;
    EXPECT_TRUE(
        Text(mime + "/globs2").contains(QStringLiteral(":application/x-ampernik-circuit:*.uel")))
        << Text(mime + "/globs2").toStdString();
}

}  // namespace
