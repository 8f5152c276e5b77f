// The editor program: the main window, the element list and results preview windows when first
// asked for, and the event loop until the main window closes.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string_view>

#include "editor/DrawCircuit.h"
#include "gui/ElementListWindow.h"
#include "gui/MainWindow.h"
#include "gui/PreviewWindow.h"
#include "qt/AfterFirstPaint.h"
#include "qt/Ahead.h"
#include "qt/QtFonts.h"
#include "qt/QtIcons.h"
#include "qt/QtLanguage.h"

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

// --help and --version are answered without a window, so that they work where there is no
// display; they win over everything else on the command line.
enum class TInfoRequest { None, Help, Version };

TInfoRequest InfoRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return TInfoRequest::Help;
        if (a == "--version") return TInfoRequest::Version;
    }
    return TInfoRequest::None;
}

void SetApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("ampernik"));
    // Settings (recent files, the language) go to ~/.config/ampernik/ampernik.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("ampernik"));
}

// The language before any window or core text is made; false, once said on stderr, when
// --lang names no language.
bool InstallLanguage(const TLanguageArguments& arguments, TTranslations& translations) {
    const TLanguageChoice language =
        ChooseLanguage(arguments.Code, StoredLanguage(QSettings()), SystemLocaleName());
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
        return false;
    }
    return true;
}

// The manual page (docs/man/ampernik.1) lists the same options.
int PrintHelp(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SetApplicationNames();
    TTranslations translations;
    if (!InstallLanguage(SplitLanguageArgument(app.arguments()), translations)) return 2;
    const QString text = QCoreApplication::translate(
        "main",
        "Użycie: ampernik [--lang pl|en] [PLIK.uel]\n"
        "Rysowanie i rozwiązywanie liniowych obwodów elektrycznych (DC i AC).\n"
        "\n"
        "Argumenty:\n"
        "  PLIK.uel      układ otwierany po starcie\n"
        "\n"
        "Opcje:\n"
        "  --lang pl|en  język programu (bez tej opcji: wybrany ostatnio w oknie, a bez\n"
        "                wyboru język systemu)\n"
        "  -h, --help    ten opis\n"
        "  --version     wersja programu\n"
        "\n"
        "Program przyjmuje też standardowe opcje Qt, np. -platform.\n");
    std::fputs(qPrintable(text), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    switch (InfoRequest(argc, argv)) {
        case TInfoRequest::Version:
            std::printf("ampernik %s\n", AMPERNIK_VERSION);
            return 0;
        case TInfoRequest::Help:
            return PrintHelp(argc, argv);
        case TInfoRequest::None:
            break;
    }
    TAhead fontConfig(ReadFontConfiguration);
    TAmpernikApplication app(argc, argv);
    SetApplicationNames();
    const TLanguageArguments arguments = SplitLanguageArgument(app.arguments());
    TTranslations translations;
    if (!InstallLanguage(arguments, translations)) return 2;

    fontConfig.Wait();  // before the first widget asks for a font
    // The board's fonts are probed on the side while the window's controls are built.
    TAhead boardFonts([] {
        for (const TFont& f : BoardTextFonts()) PrepareFontFamily(f);
    });
    TAmpernikF mainWindow;
    boardFonts.Wait();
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
            preview = std::make_unique<TViewF>();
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
