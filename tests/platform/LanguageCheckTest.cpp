#include "support/LanguageCheck.h"

#include <gtest/gtest.h>

TEST(LanguageCheckTest, FindsWordsOfTheOtherLanguageOnly) {
    const TLanguageCheck check({{"Prąd gałęzi %1", "Branch current %1"},
                                {"Oczko %1 nie jest zamknięte", "Loop %1 is not closed"},
                                {"Moc P [W]", "Power P [W]"},
                                {"Oczko %1", "Oczko %1"}});  // left untranslated
    EXPECT_EQ(check.ForeignWord("Branch current 3: Prąd", TLanguage::English), "Prąd");
    EXPECT_EQ(check.ForeignWord("OCZKO II", TLanguage::English), "OCZKO");
    EXPECT_EQ(check.ForeignWord("Oczko %1", TLanguage::English), "Oczko");
    EXPECT_EQ(check.ForeignWord("Loop II is not closed", TLanguage::Polish), "Loop");
    EXPECT_EQ(check.ForeignWord("Loop 3, R1 = 5 Ω", TLanguage::English), std::nullopt);
    // A Polish letter in English text counts even in a word no table has.
    EXPECT_EQ(check.ForeignWord("Current in Źródło", TLanguage::English), "Źródło");
    // The names the user typed do not count.
    EXPECT_EQ(check.ForeignWord("Power of Żarówka", TLanguage::English, {"Żarówka"}), std::nullopt);
    EXPECT_GT(check.PolishWordCount(), 5u);
}

// Every table of the program: an English text with a word only Polish has (or the reverse) is an
// entry left untranslated or pasted into the wrong column.
TEST(LanguageCheckTest, EveryTableSpeaksOneLanguagePerColumn) {
    const std::vector<TTextPair> pairs = CoreTextPairs();
    const TLanguageCheck check(pairs);
    for (const TTextPair& p : pairs) {
        EXPECT_EQ(check.ForeignWord(p.En, TLanguage::English), std::nullopt) << p.En;
        // Texts alike in both columns are the runtime's English ones, which Polish keeps.
        if (p.Pl != p.En) {
            EXPECT_EQ(check.ForeignWord(p.Pl, TLanguage::Polish), std::nullopt) << p.Pl;
        }
    }
}
