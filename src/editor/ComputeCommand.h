#pragma once
// The "O&blicz" command: solve the circuit in DC or AC, record the report and show the
// results preview modally.
#include "editor/EditorState.h"

class TPreview;

// The modal showing of the preview window, from the window that owns it. Tests give a fake.
class IComputeHost {
public:
    virtual ~IComputeHost() = default;
    // Shows the preview window modally and returns when the user has closed it.
    virtual void ShowPreviewModal() = 0;
};

// Does nothing without loops. Otherwise DC (SolveDC), or AC with ed.PSValueText read into
// Uklad.Pulsacja (SolveAC); then PrintMode on, the board redrawn without highlights, the report
// recorded, the "&Układ" view pressed, the preview shown modally, and after it closes PrintMode
// off and the board redrawn. Errors of the analysis (and of the text conversion) propagate to
// the caller's general error handler before anything is redrawn.
void CalcBClick(TEditor& ed, TPreview& preview, IComputeHost& host);
