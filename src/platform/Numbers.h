#pragma once
// Locale-aware conversion between text and Extended. The separator comes in a number format
// that the caller holds: the editor's one follows the user's locale, files and the command line
// use the C form.
#include <string>

using Extended = long double;

struct TNumberFormat {
    char DecimalSeparator = '.';
};
// The C form: '.' whatever the user's locale.
inline constexpr TNumberFormat kCNumberFormat{};

// Text to Extended: blanks around the number are ignored; an optional sign, digits with at most
// one decimal separator (the format's), an optional exponent. Anything else throws EConvertError
// with the text as given.
Extended StrToFloat(const std::string& text, const TNumberFormat& fmt);
bool TryStrToFloat(const std::string& text, Extended& value, const TNumberFormat& fmt);

// The shortest general form with up to 15 significant digits (200 gives "200"): fixed notation
// for 1E-4 <= |value| < 1E15, otherwise mantissa, "E" and exponent ("1E20", "1,5E-7").
std::string FloatToStr(Extended value, const TNumberFormat& fmt);

// Fixed notation with the given decimals, right-aligned in at least `width` characters.
// Rounding, here and in FloatToStr, works on the value's first 18 significant decimal digits
// and sends ties away from zero, as the classic formatting routines do ("2.675" -> "2.68").
std::string FormatFixed(Extended value, int width, int decimals, const TNumberFormat& fmt);

// A format with one "%W.Df" conversion (W optional), such as "R = %3.3f" or "%5.3fj";
// "%%" writes a percent sign.
std::string FormatFloat(const std::string& format, Extended value, const TNumberFormat& fmt);

// The C form for files (netlists, CSV, messages quoted in them), whatever the locale: what
// printf's "%.*Lg" ("%.*Le" for Scientific) gives in the C locale, `digits` significant digits
// ("1e+20", "15.915494309189534", "inf").
enum class TCForm { General, Scientific };
std::string FormatC(Extended value, int digits, TCForm form = TCForm::General);

// How the micro prefix is written: as a markup escape to the symbol face ("/$S/m/$-/", for
// page texts) or as the Windows-1250 micro sign (for plain texts such as the element list).
enum class TPrefixForm { Markup, Plain };

// Three decimals and an SI prefix letter (f p n µ m, k M G T P E), chosen after rounding to the
// printed digits, so that 999.9996 prints as "1.000k", not "1000.000". A value that rounds to
// zero is "0.000" without a sign. More than six digits before the point (only possible above
// 1e24) are cut with an ellipsis.
std::string FormatWithPrefix(Extended v, const TNumberFormat& fmt, TPrefixForm form);

// The same with `significant` digits (1 to 18) instead of three decimals: with 6, 1000100 gives
// "1.00010M", 0.0466667 "46.6667m", 300 "300.000" and 999.9999996 "1.00000k". Zero is "0.00000"
// (as many decimals as a one-digit mantissa takes), never with a sign.
std::string FormatSignificantWithPrefix(Extended v, int significant, const TNumberFormat& fmt,
                                        TPrefixForm form);
