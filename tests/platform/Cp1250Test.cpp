#include "platform/Cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, PolishLettersRoundTrip) {
    const std::string utf8 = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    const std::string cp =
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    EXPECT_EQ(Utf8ToCp1250(utf8), cp);
    EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
    EXPECT_TRUE(CanEncodeCp1250("Układ elektryczny"));
}

TEST(Cp1250, EveryByteSurvivesUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1250ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1250(utf8), all);
    // Spot checks away from the Polish letters.
    EXPECT_EQ(Cp1250ToUnicode(0x80), U'€');
    EXPECT_EQ(Cp1250ToUnicode(0x96), U'–');
    EXPECT_EQ(Cp1250ToUnicode(0xA0), U'\u00A0');
    EXPECT_EQ(Cp1250ToUnicode(0xFF), U'˙');
    EXPECT_EQ(Cp1250ToUnicode(0x81), U'\u0081');  // undefined in the code page
}

TEST(Cp1250, RefusesWhatItCannotEncode) {
    EXPECT_FALSE(CanEncodeCp1250("Ωmega"));                  // Greek
    EXPECT_FALSE(CanEncodeCp1250("\xD1\x84"));               // Cyrillic ф
    EXPECT_FALSE(Utf8ToCp1250("a\xC3").has_value());         // cut sequence
    EXPECT_FALSE(Utf8ToCp1250("\xC0\xAF").has_value());      // overlong
    EXPECT_FALSE(Utf8ToCp1250("\xED\xA0\x80").has_value());  // surrogate
    EXPECT_EQ(Utf8ToCp1250Lossy("aΩb\xC3"), "a?b?");
}
