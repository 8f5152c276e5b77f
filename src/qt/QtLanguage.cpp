/*
 * Settles the interface language at start and loads the translators for it. Arguments go through
 * SplitLanguageArgument, and its code, the stored setting and the system's locale name then go to
 * ChooseLanguage, which ranks them. The result is handed to TTranslations::Install, which searches
 * the folders in turn, sets the core's language and keeps the translators. Those functions pass
 * plain values; the translators are the only state held here.
 */
#include "qt/QtLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

std::optional<TLanguage> StoredLanguage(const QSettings& settings) {
    const QString code = settings.value(QLatin1String(kLanguageKey)).toString();
    // A key that was never written also reads as an empty string, so both cases mean that no
    // choice was made.
    if (code.isEmpty()) return std::nullopt;
    return ParseLanguage(code.toStdString());
}

void StoreLanguage(QSettings& settings, TLanguage language) {
    settings.setValue(QLatin1String(kLanguageKey),
                      QString::fromUtf8(LanguageCode(language).data(),
                                        static_cast<qsizetype>(LanguageCode(language).size())));
    // Writes the choice out now instead of leaving it to a later flush by QSettings.
    settings.sync();
}

TLanguageArguments SplitLanguageArgument(const QStringList& arguments) {
    TLanguageArguments out;
    const QString option = QStringLiteral("--lang");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Index 0 is the program's own name and always goes to Rest. When the option is repeated,
        // the last one wins.
        if (i > 0 && a == option) {
            // A missing value is as bad as a wrong one.
            out.Code = i + 1 < arguments.size() ? arguments[++i] : QString();
        } else if (i > 0 && a.startsWith(option + QLatin1Char('='))) {
            // For "--lang=en" the option is 6 characters long, so mid(7) gives "en". A bare
            // "--lang=" gives an empty Code, which still counts as given.
            out.Code = a.mid(option.size() + 1);
        } else {
            out.Rest << a;
        }
    }
    return out;
}

TLanguageChoice ChooseLanguage(const std::optional<QString>& argument,
                               const std::optional<TLanguage>& stored,
                               const QString& systemLocaleName) {
    TLanguageChoice c;
    if (argument) {
        if (const auto l = ParseLanguage(argument->toStdString())) {
            c.Language = *l;
            return c;
        }
        c.BadArgument = true;
    }
    // A bad argument also ends up here, so BadArgument comes with a usable language.
    c.Language = stored ? *stored : LanguageFromLocaleName(systemLocaleName.toStdString());
    return c;
}

QString SystemLocaleName() {
    const QLocale system = QLocale::system();
    const QStringList ui = system.uiLanguages();
    return ui.isEmpty() ? system.name() : ui.front();
}

QStringList TranslationDirs() {
    const QString app = QCoreApplication::applicationDirPath();
    QStringList dirs{QDir(app).filePath(QStringLiteral("translations")),
                     QDir::cleanPath(app + QStringLiteral("/../share/ampernik/translations"))};
#ifdef AMPERNIK_DATA_DIR
    const QString installed = QStringLiteral(AMPERNIK_DATA_DIR "/translations");
    // The installed folder can be the same as the relocated one; it is then searched once.
    if (!dirs.contains(installed)) dirs << installed;
#endif
    return dirs;
}

TTranslations::~TTranslations() {
    Remove();
}

void TTranslations::Remove() {
    // QCoreApplication holds plain pointers, so each translator is taken out before clear()
    // destroys it.
    for (const auto& t : installed_) QCoreApplication::removeTranslator(t.get());
    installed_.clear();
}

bool TTranslations::Install(TLanguage language, const QStringList& dirs) {
    const QString code =
        language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("pl");
    auto own = std::make_unique<QTranslator>();
    bool found = false;
    for (const QString& d : dirs)
        if (own->load(QStringLiteral("ampernik_") + code, d)) {
            found = true;
            break;
        }
    // Polish is the windows' own language: its translation file only adds plural forms.
    if (!found && language != TLanguage::Polish) return false;
    // The old translators go only once the new file is known to be there, so a failed call leaves
    // them working.
    Remove();
    SetLanguage(language);
    if (found) {
        QCoreApplication::installTranslator(own.get());
        installed_.push_back(std::move(own));
    }
    // Qt's own dialogs (file, print) speak Polish through Qt's translation; English is theirs.
    if (language == TLanguage::Polish) {
        auto qt = std::make_unique<QTranslator>();
        // A missing Qt translation is no failure: Qt's dialogs then stay untranslated and Install
        // still returns true.
        if (qt->load(QStringLiteral("qtbase_pl"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            installed_.push_back(std::move(qt));
        }
    }
    return true;
}
