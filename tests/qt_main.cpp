// Test entry for the Qt test programs: a real QApplication on the offscreen platform, so
// windows can be created and driven without a display.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The main window takes its decimal separator from the locale; the tests expect "." on any
    // machine.
    QLocale::setDefault(QLocale::c());
    // Settings the windows keep (recent files) go to a test location, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
