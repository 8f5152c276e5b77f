#pragma once
// The language of the window program, chosen once at start: `--lang pl|en`, else the choice
// kept from the main window, else the system's language (English when that is English, Polish
// otherwise). The choice is the core's language (SetLanguage) and picks the windows'
// translation and Qt's own (file and print dialogs).
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Texts.h"

class QSettings;

// The settings key of the language chosen in the main window: "pl" or "en".
inline constexpr const char* kLanguageKey = "language";

std::optional<TLanguage> StoredLanguage(const QSettings& settings);
void StoreLanguage(QSettings& settings, TLanguage language);

// The program's arguments with `--lang X` / `--lang=X` taken out, so that the value is not
// opened as a circuit file.
struct TLanguageArguments {
    std::optional<QString> Code;  // the value given, when --lang is there
    QStringList Rest;
};
TLanguageArguments SplitLanguageArgument(const QStringList& arguments);

struct TLanguageChoice {
    TLanguage Language = TLanguage::Polish;
    // `--lang` named no language: Language is then what the setting or the system gives.
    bool BadArgument = false;
};
TLanguageChoice ChooseLanguage(const std::optional<QString>& argument,
                               const std::optional<TLanguage>& stored,
                               const QString& systemLocaleName);

// The user's interface language as Qt reads it from the system ("en-GB", "pl_PL", "C").
QString SystemLocaleName();

// Where the compiled translations are looked for, in this order: beside the executable (the
// build tree), the share/ directory beside its bin/ (a relocated installation), the installed
// share/ampernik/translations.
QStringList TranslationDirs();

// Installs the translations of one language in the application; they stay until this object
// goes. Install also makes the language the core's.
class TTranslations {
public:
    TTranslations() = default;
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;
    ~TTranslations();

    // False when the windows' translation of a language other than the source language is not
    // found in `dirs`; nothing is installed then and the language is left as it was.
    bool Install(TLanguage language, const QStringList& dirs = TranslationDirs());
    void Remove();

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
};
