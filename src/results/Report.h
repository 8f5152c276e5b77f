#pragma once
// The report of a solved circuit (ed.Analysis), recorded into the editor's page set: page 3, the
// results page (reduced wiring with current arrows, the currents, voltages or impedances and
// element values), and in AC the branch waveform pages 4 and later; then the preview's page list.
#include "editor/EditorState.h"

// Records page 3 anew from ed.Uklad and ed.Analysis, drops every page after it and, in AC
// (ed.AcMode) with branches selected in ed.Lista, appends their waveform pages. The impedance view
// is ed.ImpOn in AC. Then the pages that show the work (DetailPages.h). Last, ed.PageL becomes
// "#1" (the composite view of pages 1 to 3) and one entry per later page, the first selected. Pages
// 0 to 2 are not touched. Does nothing while ed.DrawSuspended is set.
void BuildReport(TEditor& ed);

// BuildReport in two steps, so that the preview can show the results sheet before the pages
// after it are recorded: the sheets (page 3 and its continuations) and a page list of them,
// the rest left pending in ed.ReportRest ...
void BuildReportSheets(TEditor& ed);
// ... and the rest (waveform pages, the pages that show the work, the frequency
// characteristics), with the page list completed and its selection kept. Does nothing and
// returns false when nothing is pending, or when the page set has changed since the sheets
// (the pending rest is dropped then).
bool CompleteReport(TEditor& ed);
