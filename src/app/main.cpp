// The editor program: the main window, the element list and results preview windows when first
// asked for, and the event loop until the main window closes.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "editor/AmpernikU.h"
#include "qt/AfterFirstPaint.h"
#include "qt/QtIcons.h"
#include "qt/QtLanguage.h"
#include "results/ElmU.h"
#include "results/ViewU.h"

namespace {

// The last line of the general error handler: an event handler outside the guarded commands
// that throws still only ends that event.
class TAmpernikApplication : public QApplication {
public:
    using QApplication::QApplication;
    TCommandGuard* Guard = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (Guard) Guard->ReportCurrentException();
            return false;
        }
    }
};

// The window icon: the installed theme's, else the picture of the sources (run from the build
// tree). Looking it up in the icon themes reads their index files, which takes longer than
// the rest of the start-up on some desktops, so it is done once the window is shown.
void SetWindowIcon() {
    QIcon icon = QIcon::fromTheme(QStringLiteral("ampernik"));
    if (icon.isNull())
        icon = FileIconOnDemand(QStringLiteral(AMPERNIK_SOURCE_DATA_DIR "/ampernik.png"));
    QApplication::setWindowIcon(icon);
}

}  // namespace

int main(int argc, char** argv) {
    TAmpernikApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ampernik"));
    // Settings (recent files, the language) go to ~/.config/ampernik/ampernik.conf.
    app.setOrganizationName(QStringLiteral("ampernik"));
    // The language before any window or core text is made.
    const TLanguageArguments arguments = SplitLanguageArgument(app.arguments());
    const TLanguageChoice language =
        ChooseLanguage(arguments.Code, StoredLanguage(QSettings()), SystemLocaleName());
    TTranslations translations;
    if (!translations.Install(language.Language)) {
        // Said in both languages: the user asked for the one that is missing.
        std::fputs(
            "ampernik: brak tłumaczenia ampernik_en.qm, program działa po polsku; "
            "English translation ampernik_en.qm not found, using Polish.\n",
            stderr);
        translations.Install(TLanguage::Polish);
    }
    if (language.BadArgument) {
        const QString text =
            QCoreApplication::translate("main",
                                        "ampernik: nieznany język „%1”; --lang przyjmuje "
                                        "pl albo en.")
                .arg(*arguments.Code);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 2;
    }

    TAmpernikF mainWindow;
    app.Guard = &mainWindow.Guard();
    // The element list and the preview are hidden at start: made when first asked for.
    std::unique_ptr<TElmF> elementList;
    std::unique_ptr<TViewF> preview;
    mainWindow.SetWindowFactories(
        [&] {
            elementList = std::make_unique<TElmF>(mainWindow.Editor());
            return elementList.get();
        },
        [&] {
            preview = std::make_unique<TViewF>(mainWindow.Editor());
            // One printer set-up for the whole program: what the user chose in one window's
            // print dialog is offered again in the other.
            preview->SetPrinter(&mainWindow.Printer());
            return preview.get();
        });

    QObject::connect(&mainWindow, &TAmpernikF::Closed, &app, &QApplication::quit);
    TAfterFirstPaint afterFirstPaint;
    afterFirstPaint.Add(SetWindowIcon);
    if (qEnvironmentVariableIsSet("AMPERNIK_EXIT_AFTER_FIRST_PAINT")) afterFirstPaint.EndThere();
    afterFirstPaint.Watch(mainWindow);
    mainWindow.show();
    // `ampernik FILE.uel` (and the desktop's "open with") opens the file once the window is up.
    QTimer::singleShot(0, &mainWindow, [&mainWindow, files = arguments.Rest] {
        mainWindow.ReportStartupProblems();
        mainWindow.OpenArguments(files);
    });
    return app.exec();
}
