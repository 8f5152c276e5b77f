#pragma once
// Locale-aware conversion between text and Extended. The decimal separator is a plain setting
// of the core: the gui sets it from the user's locale at start, tests set "," or "." as needed.
#include <string>

using Extended = long double;

void SetDecimalSeparator(char sep);
char DecimalSeparator();

// Text to Extended: blanks around the number are ignored; an optional sign, digits with at most
// one decimal separator (the locale's), an optional exponent. Anything else throws EConvertError
// with the text as given.
Extended StrToFloat(const std::string& text);
bool TryStrToFloat(const std::string& text, Extended& value);

// The shortest general form with up to 15 significant digits (200 gives "200"): fixed notation
// for 1E-4 <= |value| < 1E15, otherwise mantissa, "E" and exponent ("1E20", "1,5E-7").
std::string FloatToStr(Extended value);

// Fixed notation with the given decimals, right-aligned in at least `width` characters.
// Rounding, here and in FloatToStr, works on the value's first 18 significant decimal digits
// and sends ties away from zero, as the classic formatting routines do ("2.675" -> "2.68").
std::string FormatFixed(Extended value, int width, int decimals);

// A format with one "%W.Df" conversion (W optional), such as "R = %3.3f" or "%5.3fj";
// "%%" writes a percent sign.
std::string FormatFloat(const std::string& format, Extended value);
