#pragma once
// Printing and bitmap export of the preview and of the board. Both are bracketed by PrintMode:
// set, redraw the board, produce the output, restore, redraw.
//
// PrintMode afterwards: the main window's commands end with it false (the board shows its
// highlights again). The preview's commands put back the value it had before, which is true
// while the preview is open, so that later renderings of the composite view in the open
// preview never show the editor's selection highlights.
#include <optional>
#include <string>

#include "editor/EditorState.h"

class TPrinter;

// The dialogs and files the output commands need from the windows. Tests give a fake.
class IOutputHost {
public:
    virtual ~IOutputHost() = default;
    // The printer set-up dialog: the printer to print on, or nullptr when the user cancels.
    virtual TPrinter* SetupPrinter() = 0;
    // The save dialog set for bitmaps ("Bitmapa", *.bmp, empty file name): the chosen path, or
    // nothing when the user cancels. The dialog is set back for circuit files afterwards.
    virtual std::optional<std::string> ChooseBitmapFile() = 0;
    // Writes the window's image (VRys for the preview, the board image for the main window)
    // to `path` as a 24-bit Windows BMP, exactly as it is now.
    virtual void WriteBitmap(const std::string& path) = 0;
};

// Preview "Drukuj": pages 1, 2, 3 on one A4 sheet when the first entry of the page list is
// selected, else the selected waveform page; the grid is never printed.
void PreviewPrintBClick(TEditor& ed, IOutputHost& host);
// Preview "Eksport w BMP": the preview image as shown (not rendered again).
void PreviewSaveBMPClick(TEditor& ed, IOutputHost& host);
// Main window "&Drukuj": pages 2 and 1 on one A4 sheet; no grid, no results.
void BoardPrintBClick(TEditor& ed, IOutputHost& host);
// Main window "Eksport w BMP": the 630 x 441 board image drawn in print mode.
void BoardSaveBMPClick(TEditor& ed, IOutputHost& host);
