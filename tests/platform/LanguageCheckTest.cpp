#include "support/LanguageCheck.h"

#include <gtest/gtest.h>

TEST(LanguageCheckTest, FindsWordsOfTheOtherLanguageOnly) {
    const TLanguageCheck check({{"Prąd gałęzi %1", "Branch current %1"},
                                {"Oczko %1 nie jest zamknięte", "Loop %1 is not closed"},
                                {"Moc P [W]", "Power P [W]"}});
    EXPECT_EQ(check.ForeignWord("Branch current 3: Prąd", TLanguage::English), "Prąd");
    EXPECT_EQ(check.ForeignWord("OCZKO II", TLanguage::English), "OCZKO");
    EXPECT_EQ(check.ForeignWord("Loop II is not closed", TLanguage::Polish), "Loop");
    EXPECT_EQ(check.ForeignWord("Loop 3, R1 = 5 Ω", TLanguage::English), std::nullopt);
    // A Polish letter in English text counts even in a word no table has.
    EXPECT_EQ(check.ForeignWord("Current in Źródło", TLanguage::English), "Źródło");
    // The names the user typed do not count.
    EXPECT_EQ(check.ForeignWord("Power of Żarówka", TLanguage::English, {"Żarówka"}), std::nullopt);
    EXPECT_GT(check.PolishWordCount(), 5u);
}
