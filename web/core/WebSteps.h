#pragma once
// "Krok po kroku" for the page: the worked solution as JSON (every step, as the command line's
// `solve --steps` gives it) and the step-through with the board's highlights.
#include <memory>
#include <string>

#include "analysis/WorkedSolution.h"
#include "commands/StepsCommand.h"
#include "editor/EditorState.h"

// {"method": ..., "steps": [{"kind", "title", "notes", "items", "branches", "loops"}, ...]}; an
// item has what it has of "label", "symbolic", "numeric", "text", "value" ([re, im]), "exact",
// "residual", "branch", "loop", "point" (numbered from 1) and "matrix".
std::string WorkedSolutionJson(const TWorkedSolution& w);

class TWebSteps {
public:
    explicit TWebSteps(TEditor& ed) : ed_(ed) {}
    // Solves as "Oblicz" does and shows step 1 of the loop method: "" or the error's text
    // ("" with nothing open when the loop assistant's question ended it).
    std::string Start();
    // 0: the loop method, 1: the node-voltage method; "" or why the circuit stays on the loops.
    std::string Method(int method);
    void Next();
    void Back();
    void Focus(int item);
    // Ends the step-through: the board's selections come back.
    void Close();
    bool Open() const { return steps_ != nullptr; }
    // The step shown: {"open", "index", "count", "canBack", "canNext", "method", "title",
    // "notes", "items"}.
    std::string Current() const;
    // The whole worked solution of the circuit as it stands (0: loops, 1: nodes) as JSON, or
    // {"error": text}.
    std::string Whole(int method);

private:
    TEditor& ed_;
    std::unique_ptr<TStepThrough> steps_;
    std::unique_ptr<TWorkedSolution> loops_;
    int method_ = 0;
};
