#pragma once
// The board and sheet geometry, defined once. Board units are pixels of the board image; the
// drawing's world is millimetres of the sheet, three pixels to the millimetre on the board.
#include <cstdint>

#include "platform/Canvas.h"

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
inline constexpr int32_t kBoardHeight = 420;

// Sheets in millimetres: the board's (the world of the board image), the printed A4 sheet and
// the sheet the preview shows.
inline constexpr int32_t kSheetWidth = 210;
inline constexpr int32_t kBoardSheetHeight = 140;
inline constexpr int32_t kA4SheetHeight = 297;
inline constexpr int32_t kPreviewSheetHeight = 250;
inline constexpr TRect kBoardSheet{0, 0, kSheetWidth, kBoardSheetHeight};
inline constexpr TRect kA4Sheet{0, 0, kSheetWidth, kA4SheetHeight};
inline constexpr TRect kPreviewSheet{0, 0, kSheetWidth, kPreviewSheetHeight};

static_assert(kBoardWidth == kSheetWidth * 3 && kBoardHeight == kBoardSheetHeight * 3);
static_assert(kGridStep == kMmPerGridStep * 3);
