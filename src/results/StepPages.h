#pragma once
// The report pages of the worked solution ("ROZWIĄZANIE KROK PO KROKU"): the seven steps of
// WorkSolution one after another, each with its title, its rules in words, its formulas in
// symbols (black) and in numbers (blue), and the results with their fractions beside them.
#include <string>

#include "analysis/WorkedSolution.h"
#include "platform/Numbers.h"
#include "results/ReportRecording.h"

// Appends the pages after the current page of rec.Page.
void RecordStepPages(const TReportRecording& rec, const TWorkedSolution& w);

// A text of the worked solution (UTF-8) in page markup: subscripts ("I_II", "R₁") lowered, ω, Δ,
// Ω, ≈ and the arrows in the symbol face, the rest in Windows-1250.
std::string StepMarkup(const std::string& utf8);

// A text of the worked solution, whose numbers are in the C form, with the decimal separator of
// `fmt`, as the rest of a page or window writes its numbers: a point between two digits
// becomes it.
std::string StepDecimals(const std::string& utf8, const TNumberFormat& fmt);
