#pragma once
#include <cstdint>
#include <string>

// Loop current names: one naming everywhere a loop current is shown (board, diagrams, tables).
// "I", "II", "III", "IV", ... for 1, 2, 3, 4, ...; empty for n < 1.
std::string RomanNumeral(int32_t n);

// The markup name of the current of loop l (0-based): "I/#D/" followed by the Roman numeral
// of l + 1, so that I_I, I_II, ... stand apart from the branch currents I_1, I_2, ....
std::string LoopCurrentName(int32_t l);

// The same name in plain text, "I_I", "I_II", ..., for lists and JSON.
std::string LoopCurrentLabel(int32_t l);
