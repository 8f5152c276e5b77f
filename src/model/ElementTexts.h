#pragma once
// The texts of the element list (sub-items "Opis" and "Wartości") and of the loop list, as
// element insertion and opening a file write them. Windows-1250 bytes, like the names.
#include <string>

#include "model/Uklad.h"
#include "platform/Numbers.h"

// Sub-item 1: the class letter, "[", the name, "]": "R[1]", "E[]".
std::string ElementDescription(const TElement& e);
// Sub-item 2: "R = 10.000", "C = 0.001", "L = 2.000", "U = 10.000", "I = 5.000-0.500j".
std::string ElementValueText(const TElement& e, const TNumberFormat& fmt);
// The loop list's sub-item: branch numbers (index + 1) in stored order joined by ",": "1,2,5".
std::string LoopText(const TWsk& loop);
