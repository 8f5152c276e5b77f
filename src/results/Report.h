#pragma once
// The report of a solved circuit, recorded into the editor's page set: page 3, the results
// page (reduced wiring with current arrows, the currents, voltages or impedances and element
// values), and in AC the branch waveform pages 4 and later; then the preview's page list.
#include "editor/EditorState.h"

// Records page 3 anew from ed.Uklad, drops every page after it and, in AC (ed.AcMode) with
// branches selected in ed.Lista, appends their waveform pages. The impedance view is
// ed.ImpOn in AC. Then the pages that show the work (DetailPages.h). Last, ed.PageL becomes
// "#1" (the composite view of pages 1 to 3) and one entry per later page, the first selected. Pages
// 0 to 2 are not touched. Does nothing while ed.DrawSuspended is set.
void BuildReport(TEditor& ed);
