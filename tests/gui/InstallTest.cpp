// `cmake --install` puts the desktop entry and the circuit file type in place: the entry opens
// a file given to it and declares the type, and shared-mime-info maps "*.uel" to that type.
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

    const ProcessResult update = RunProcess("/usr/bin/update-mime-database", {mime.toStdString()});
    ASSERT_EQ(update.exitCode, 0) << update.out << update.err;
    EXPECT_TRUE(
        Text(mime + "/globs2").contains(QStringLiteral(":application/x-ampernik-circuit:*.uel")))
        << Text(mime + "/globs2").toStdString();
}

}  // namespace
