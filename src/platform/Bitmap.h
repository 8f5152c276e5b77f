#pragma once
// A plain RGB image, independent of any toolkit: the board picture, the board image as
// exported, the pictures drawn into pages. Pixels are row-major, top row first, each a
// colour 0x00BBGGRR (red in the lowest byte, as every colour of the program).
#include <cstdint>
#include <vector>

struct TBitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;  // Width * Height entries

    bool Empty() const { return Width <= 0 || Height <= 0 || Pixels.empty(); }
};
