#pragma once
// Tells whether a text shown or printed in one language holds words of the other: the words
// are learnt from the program's own texts in both languages, so a word the two share ("Pulsacja"
// is not one, "Ohm" may be) never counts.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

class TLanguageCheck {
public:
    // pairs: every text of the program in both forms (core tables, the windows' translations).
    explicit TLanguageCheck(const std::vector<TTextPair>& pairs);

    // The first word of `text` that only the other language has, or a Polish letter in an
    // English text; nothing when the text is clean. Words listed in `allowed` (the names the
    // user typed) never count.
    std::optional<std::string> ForeignWord(std::string_view text, TLanguage expected,
                                           const std::set<std::string>& allowed = {}) const;

    std::size_t PolishWordCount() const { return polishOnly_.size(); }
    std::size_t EnglishWordCount() const { return englishOnly_.size(); }

private:
    std::set<std::string> polishOnly_;
    std::set<std::string> englishOnly_;
};

// Every text pair of the program's own tables: each layer's and the command-line tools' (listed
// in LanguageCheck.cpp).
std::vector<TTextPair> CoreTextPairs();
