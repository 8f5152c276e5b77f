#include "analysis/LoopNames.h"

#include <utility>

std::string RomanNumeral(int32_t n) {
    static const std::pair<int32_t, const char*> kDigits[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string s;
    for (const auto& [value, digits] : kDigits)
        while (n >= value) {
            s += digits;
            n -= value;
        }
    return s;
}

std::string LoopCurrentName(int32_t l) {
    return "I/#D/" + RomanNumeral(l + 1);
}

std::string LoopCurrentLabel(int32_t l) {
    return "I_" + RomanNumeral(l + 1);
}
