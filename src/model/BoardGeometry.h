#pragma once
// The board and sheet geometry, defined once. Board units are pixels of the board image; the
// drawing's world is millimetres of the sheet, three pixels to the millimetre on the board.
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Numbers.h"

// The grid: kGridColumns x kGridRows points, kGridStep apart, the first at pixel
// (kGridOrigin, kGridOrigin) of the board image. Stored coordinates count from that point.
inline constexpr int32_t kGridStep = 48;
inline constexpr int32_t kGridOrigin = 75;
inline constexpr int32_t kGridColumns = 11;
inline constexpr int32_t kGridRows = 8;
// One grid step on the sheet.
inline constexpr int32_t kMmPerGridStep = 16;

// The board image.
inline constexpr int32_t kBoardWidth = 630;
inline constexpr int32_t kBoardHeight = 441;

// Sheets in millimetres: the board's (the world of the board image), the printed A4 sheet and
// the sheet the preview shows.
inline constexpr int32_t kSheetWidth = 210;
inline constexpr int32_t kBoardSheetHeight = 147;
inline constexpr int32_t kA4SheetHeight = 297;
inline constexpr int32_t kPreviewSheetHeight = 250;
inline constexpr TRect kBoardSheet{0, 0, kSheetWidth, kBoardSheetHeight};
inline constexpr TRect kA4Sheet{0, 0, kSheetWidth, kA4SheetHeight};
inline constexpr TRect kPreviewSheet{0, 0, kSheetWidth, kPreviewSheetHeight};

// Page (0, 0), the first grid point, lies this far from the sheet's left and top edges on every
// sheet; the print area of an A4 sheet ends 35 mm from its right and 30 mm from its bottom edge.
inline constexpr int32_t kBoardMargin = 25;
inline constexpr TRect kBoardMarginRect{kBoardMargin, kBoardMargin, 175, 267};

// The board's frame (page millimetres) lies outside the outermost grid points by the largest
// reach of a symbol across its wire (a capacitor's plates, 4 mm), half the pen of a selected
// element (0.3 mm) and a gap, so that no symbol on a border row or column crosses it. Labels
// are kept inside it (DrawCircuit). Above it the title band, y -10 .. -5, stays clear.
inline constexpr Extended kSymbolReach = 4;
inline constexpr Extended kFrameInset = 4.75L;
inline constexpr Extended kFramePenWidth = 0.35L;
inline constexpr Extended kFrameLeft = -kFrameInset;
inline constexpr Extended kFrameTop = -kFrameInset;
inline constexpr Extended kFrameRight = (kGridColumns - 1) * kMmPerGridStep + kFrameInset;
inline constexpr Extended kFrameBottom = (kGridRows - 1) * kMmPerGridStep + kFrameInset;
inline constexpr Extended kTitleBandTop = -10;
inline constexpr Extended kTitleBandBottom = -5;

static_assert(kFrameInset > kSymbolReach + 0.3L + kFramePenWidth / 2);
static_assert(kFrameTop - kFramePenWidth / 2 > kTitleBandBottom);
static_assert(kBoardMargin + kFrameBottom + kFramePenWidth / 2 < kBoardSheetHeight);
static_assert(kBoardMargin + kFrameLeft - kFramePenWidth / 2 > 0);
static_assert(kBoardMargin + kFrameRight + kFramePenWidth / 2 < kSheetWidth);
static_assert(kBoardWidth == kSheetWidth * 3 && kBoardHeight == kBoardSheetHeight * 3);
static_assert(kGridStep == kMmPerGridStep * 3);
