/*
 * Solves the editor's circuit for DC or AC; without loops it throws, so true is the only value
 * returned.
 */
#include "editor/ComputeCommand.h"

#include "analysis/ObwodyU.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

bool SolveForCompute(TEditor& ed) {
    // Counts the list rows, not Uklad.Oczka.
    if (ed.ListaO.Count() == 0) throw ECircuitError(kNoLoopsMessage);
    ClearFpuErrors();
    if (!ed.AcMode) {
        SolveDC(ed.Uklad);
    } else {
        // The conversion fails before the store.
        const Extended w = StrToFloat(ed.PSValueText, ed.NumberFormat);
        ed.Uklad.Pulsacja = w;
        SolveAC(ed.Uklad);
    }
    return true;
}
