#pragma once
// The branch waveform pages of the AC report: one block per branch selected in the branch list,
// three blocks to a page, each page with the title band of the circuit drawing.
#include "editor/EditorState.h"
#include "platform/Complex.h"

// Appends the waveform pages after the current page of ed.Page (BuildReport leaves it at 3):
// for every selected item of ed.Lista, in order, the block of that branch from ed.Analysis. A
// selected branch without a current, voltage or impedance there gets no block. Uses ed.KalB for
// the plot.
void RecordWaveformPages(TEditor& ed);

// The phase shift of voltage u against current i in radians, as printed and judged on the
// pages: CArg(u) - CArg(i) taken into (-pi, pi], and 0 when within 1e-8 of 0.
Extended BranchPhase(TComplex u, TComplex i);
