#include "platform/Texts.h"

#include <gtest/gtest.h>

namespace {

enum class TSample { First, Second, Count };
constexpr auto Sample = MakeTextTable<TSample>({
    {TSample::First, {"Oczko %1", "Loop %1"}},
    {TSample::Second, {"%2 z %1", "%2 of %1"}},
});
static_assert(Sample.Complete());

}  // namespace

template <>
std::span<const TTextEntry<TSample>> TextEntries<TSample>() {
    return Sample.Entries();
}

namespace {

enum class TShort { A, B, Count };
static_assert(!MakeTextTable<TShort>({{TShort::A, {"a", "a"}}}).Complete());
static_assert(
    !MakeTextTable<TShort>({{TShort::B, {"b", "b"}}, {TShort::A, {"a", "a"}}}).Complete());
static_assert(!MakeTextTable<TShort>({{TShort::A, {"a", ""}}, {TShort::B, {"b", "b"}}}).Complete());

class LanguageGuard {
public:
    LanguageGuard() : saved_(CurrentLanguage()) {}
    ~LanguageGuard() { SetLanguage(saved_); }

private:
    TLanguage saved_;
};

TEST(TextsTest, TableFollowsTheCurrentLanguage) {
    LanguageGuard guard;
    SetLanguage(TLanguage::Polish);
    EXPECT_EQ(Sample(TSample::First, {"III"}), "Oczko III");
    EXPECT_EQ(Sample(TSample::Second, {"5", "3"}), "3 z 5");
    SetLanguage(TLanguage::English);
    EXPECT_EQ(Sample(TSample::First, {"III"}), "Loop III");
    EXPECT_EQ(Sample(TSample::Second, {"5", "3"}), "3 of 5");
    EXPECT_EQ(Sample.All().size(), 2u);
    // The same through the lookup every layer's enum has.
    EXPECT_EQ(Text(TSample::Second, {"5", "3"}), "3 of 5");
    SetLanguage(TLanguage::Polish);
    EXPECT_EQ(Text(TSample::First), "Oczko %1");
    ASSERT_EQ(AllTexts<TSample>().size(), 2u);
    EXPECT_EQ(AllTexts<TSample>()[1].En, "%2 of %1");
}

TEST(TextsTest, FillText) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 i %2", {"a", "b"}, "a i b"},
        {"%2%1", {"a", "b"}, "ba"},
        {"100%% z %1", {"x"}, "100% z x"},
        {"%3 brak", {"a"}, " brak"},  // an argument not given is left empty
        {"na końcu %", {}, "na końcu %"},
        {"%1%1", {"%2"}, "%2%2"},  // arguments are not expanded again
    };
    for (const auto& c : cases) EXPECT_EQ(FillText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(TextsTest, LanguageNames) {
    EXPECT_EQ(ParseLanguage("EN"), TLanguage::English);
    EXPECT_EQ(ParseLanguage("pl"), TLanguage::Polish);
    EXPECT_EQ(ParseLanguage("de"), std::nullopt);
    EXPECT_EQ(ParseLanguage(""), std::nullopt);
    EXPECT_EQ(LanguageCode(TLanguage::English), "en");
    const std::pair<const char*, TLanguage> locales[] = {
        {"en_GB.UTF-8", TLanguage::English},
        {"en-US", TLanguage::English},
        {"en", TLanguage::English},
        {"pl_PL.UTF-8", TLanguage::Polish},
        {"C", TLanguage::Polish},
        {"POSIX", TLanguage::Polish},
        {"de_DE@euro", TLanguage::Polish},
        {"", TLanguage::Polish},
        {"eng", TLanguage::Polish},
    };
    for (const auto& [name, lang] : locales) EXPECT_EQ(LanguageFromLocaleName(name), lang) << name;
}

}  // namespace
