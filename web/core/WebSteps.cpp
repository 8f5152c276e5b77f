#include "WebSteps.h"

#include <exception>
#include <utility>

#include "WebJson.h"
#include "analysis/NodalSteps.h"
#include "commands/ComputeCommand.h"
#include "commands/LoopListCommands.h"
#include "platform/Errors.h"

namespace {

std::string Pair(const TComplex& z) {
    return "[" + CNumber(z.re) + "," + CNumber(z.im) + "]";
}

std::string TextList(const std::vector<std::string>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + JsonText(v[i]);
    return out + "]";
}

std::string NumberList(const std::vector<int32_t>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i] + 1);
    return out + "]";
}

std::string ItemJson(const TStepItem& it) {
    std::string j;
    auto field = [&j](const char* name, const std::string& value) {
        j += (j.empty() ? "{\"" : ",\"") + std::string(name) + "\":" + value;
    };
    if (!it.Label.empty()) field("label", JsonText(it.Label));
    if (!it.Symbolic.empty()) field("symbolic", JsonText(it.Symbolic));
    if (!it.Numeric.empty()) field("numeric", JsonText(it.Numeric));
    if (!it.Text.empty()) field("text", JsonText(it.Text));
    if (it.Value) field("value", Pair(*it.Value));
    if (!it.Exact.empty()) field("exact", JsonText(it.Exact));
    if (it.Residual >= 0) field("residual", CNumber(it.Residual));
    if (it.Branch >= 0) field("branch", std::to_string(it.Branch + 1));
    if (it.Loop >= 0) field("loop", std::to_string(it.Loop + 1));
    if (it.Point >= 0) field("point", std::to_string(it.Point + 1));
    if (!it.Matrix.empty()) {
        std::string m = "[";
        for (std::size_t r = 0; r < it.Matrix.size(); ++r) {
            m += r ? ",[" : "[";
            for (std::size_t c = 0; c < it.Matrix[r].size(); ++c)
                m += (c ? "," : "") + Pair(it.Matrix[r][c]);
            m += "]";
        }
        field("matrix", m + "]");
    }
    return j.empty() ? "{}" : j + "}";
}

std::string StepJson(const TWorkedStep& st) {
    std::string items = "[";
    for (std::size_t i = 0; i < st.Items.size(); ++i)
        items += (i ? "," : "") + ItemJson(st.Items[i]);
    return "{\"kind\":" + JsonText(std::string(StepKindName(st.Kind))) +
           ",\"title\":" + JsonText(st.Title) + ",\"notes\":" + TextList(st.Notes) +
           ",\"items\":" + items + "],\"branches\":" + NumberList(st.Branches) +
           ",\"loops\":" + NumberList(st.Loops) + "}";
}

}  // namespace

std::string WorkedSolutionJson(const TWorkedSolution& w) {
    std::string steps = "[";
    for (std::size_t i = 0; i < w.Steps.size(); ++i) steps += (i ? "," : "") + StepJson(w.Steps[i]);
    return "{\"method\":" + JsonText(w.Method) + ",\"steps\":" + steps + "]}";
}

std::string TWebSteps::Start() {
    Close();
    try {
        ClearFpuErrors();
        std::optional<TWorkedSolution> w = SolveForSteps(ed_);
        if (!w) return {};
        loops_ = std::make_unique<TWorkedSolution>(*w);
        steps_ = std::make_unique<TStepThrough>(ed_, std::move(*w));
        method_ = 0;
        return {};
    } catch (const std::exception& e) {
        ClearFpuErrors();
        return e.what();
    }
}

std::string TWebSteps::Method(int method) {
    if (!steps_) return {};
    if (method == 0) {
        steps_->Restart(*loops_);
        method_ = 0;
        return {};
    }
    try {
        ClearFpuErrors();
        steps_->Restart(NodalStepsFor(ed_));
        method_ = 1;
        return {};
    } catch (const std::exception& e) {
        // A circuit the nodal solve refuses stays on the loop path, saying why.
        ClearFpuErrors();
        steps_->Restart(*loops_);
        method_ = 0;
        return e.what();
    }
}

void TWebSteps::Next() {
    if (steps_) steps_->Next();
}

void TWebSteps::Back() {
    if (steps_) steps_->Back();
}

void TWebSteps::Focus(int item) {
    if (steps_) steps_->Focus(item);
}

void TWebSteps::Close() {
    steps_.reset();
    loops_.reset();
}

std::string TWebSteps::Current() const {
    if (!steps_) return "{\"open\":false}";
    const TWorkedStep& st = steps_->Step();
    std::string items = "[";
    for (std::size_t i = 0; i < st.Items.size(); ++i)
        items += (i ? "," : "") + ItemJson(st.Items[i]);
    return "{\"open\":true,\"index\":" + std::to_string(steps_->Current()) +
           ",\"count\":" + std::to_string(steps_->Count()) +
           ",\"canBack\":" + (steps_->CanBack() ? "true" : "false") +
           ",\"canNext\":" + (steps_->CanNext() ? "true" : "false") +
           ",\"method\":" + std::to_string(method_) + ",\"title\":" + JsonText(st.Title) +
           ",\"notes\":" + TextList(st.Notes) + ",\"items\":" + items + "]}";
}

std::string TWebSteps::Whole(int method) {
    try {
        ClearFpuErrors();
        if (!LoopsReadyForCompute(ed_)) return "{\"error\":\"\"}";
        ed_.Analysis = SolveForCompute(ed_);
        const TWorkedSolution w =
            method == 1 ? NodalStepsFor(ed_) : WorkSolution(ed_.Uklad, ed_.Analysis);
        return WorkedSolutionJson(w);
    } catch (const std::exception& e) {
        ClearFpuErrors();
        return "{\"error\":" + JsonText(e.what()) + "}";
    }
}
