#pragma once
// Windows-1250 (the program's single-byte text) <-> UTF-8 (Qt, JSON, terminals).
// The five bytes the code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1
// control characters of the same value, as Windows does, so every byte string survives a round
// trip.
#include <optional>
#include <string>
#include <string_view>

// The Unicode code point of a Windows-1250 byte.
char32_t Cp1250ToUnicode(unsigned char byte);
// The Windows-1250 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1250(char32_t cp);

std::string Cp1250ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1250; nullopt when the text is not valid UTF-8 or holds a character the code
// page lacks.
std::optional<std::string> Utf8ToCp1250(std::string_view utf8);
// The same, with `replacement` for every character that cannot be encoded.
std::string Utf8ToCp1250Lossy(std::string_view utf8, char replacement = '?');
bool CanEncodeCp1250(std::string_view utf8);
