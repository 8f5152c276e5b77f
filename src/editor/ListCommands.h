#pragma once
// The branch and loop lists: the "Dodaj" and "Usuń" buttons and the shortening of item texts
// to their column.
#include <cstdint>
#include <functional>
#include <string>

struct TEditor;

// "Dodaj": a loop of the selected branches (ascending), shown in the loop list as "1,3,4".
// Nothing happens without a selected branch.
void AddLoopClick(TEditor& ed);
// "Usuń": deletes the selected loop; the later loops' numbers close up.
void DeleteLoopClick(TEditor& ed);

// The text as an owner-drawn item shows it in a column `columnWidth` pixels wide: a text at
// least columnWidth - 8 wide loses characters from its end until it fits with "..." appended;
// when nothing fits the text is empty. `width` measures a text in pixels.
std::string ShortenToColumn(const std::string& text, int32_t columnWidth,
                            const std::function<int32_t(const std::string&)>& width);
