// The desktop's error box as the user sees it: its caption and its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "qt/CommandGuard.h"

namespace {

TEST(ErrorBox, CaptionIsTheProgramsTitleNotTheExecutablesName) {
    QString title, text;
    // The box is modal: read it and close it from the event loop it runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    poll.start(10);
    TMessageErrorBox().ShowError(QStringLiteral("Nieprawidłowy plik układu"));
    EXPECT_EQ(title, QStringLiteral("Ampernik , v.1.0"));
    EXPECT_EQ(text, QStringLiteral("Nieprawidłowy plik układu"));
}

}  // namespace
