// ampernik-cli check FILE.uel --answers ANSWERS.json [--tolerance T]: the student's branch
// currents (and loop currents, if given) against the circuit solved with its stored loops, one
// verdict per answer with a hint, as JSON. The answers: {"branches": {"1": 0.25, "2": [0.1,
// -0.2]}, "loops": {"1": 0.3}}, numbers from 1; a number, or [re, im] in AC.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/AnswerCheck.h"
#include "analysis/ExerciseTexts.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "platform/SafeFile.h"

namespace {

using json = nlohmann::ordered_json;

struct CheckOptions {
    std::string file;
    std::string answers;
    std::string tolerance;
};

// An answers file is small; anything near this is no answers file.
constexpr size_t kMaxAnswersFile = size_t{1} << 20;

TComplex AnswerValue(const json& v, const std::string& key) {
    if (v.is_number()) return Cmplx(v.get<double>(), 0);
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return Cmplx(v[0].get<double>(), v[1].get<double>());
    throw CliError(Text(TExerciseText::AnswersBadNumber, {key}));
}

std::map<int32_t, TComplex> AnswerList(const json& list, int32_t count, TExerciseText what) {
    std::map<int32_t, TComplex> out;
    std::map<int32_t, std::string> keys;
    for (const auto& [key, value] : list.items()) {
        const std::optional<int32_t> n = ReadCount(key);
        if (!n || *n < 1 || *n > count)
            throw CliError(
                Text(TExerciseText::AnswersBadKey, {key, Text(what), std::to_string(count)}));
        // "1" and "01" name one branch: keeping either answer would drop the other unsaid.
        if (const auto seen = keys.find(*n); seen != keys.end())
            throw CliError(Text(TExerciseText::AnswersTwice,
                                {std::to_string(*n), Text(what), seen->second, key}));
        keys[*n] = key;
        out[*n] = AnswerValue(value, key);
    }
    return out;
}

// The number's text as the parser quotes it ("number overflow parsing '1e400'").
std::string QuotedToken(const std::string& what) {
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    if (open == std::string::npos || close <= open) return what;
    return what.substr(open + 1, close - open - 1);
}

int RunCheck(const CheckOptions& o) {
    Extended tolerance = kDefaultAnswerTolerance;
    if (!o.tolerance.empty()) {
        const std::optional<Extended> t = ReadNumber(o.tolerance);
        if (!t || *t < 0 || *t >= 1)
            throw CliError(Text(TExerciseText::AnswersTolerance, {o.tolerance}));
        tolerance = *t;
    }
    const std::vector<uint8_t> bytes = ReadRegularFile(o.answers, kMaxAnswersFile);
    json j;
    try {
        j = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& e) {
        throw CliError(Text(TExerciseText::AnswersNotJson, {o.answers, e.what()}));
    } catch (const json::out_of_range& e) {
        // Valid JSON, but a number beyond the double range (1e400).
        throw CliError(Text(TExerciseText::AnswersNumberRange, {o.answers, QuotedToken(e.what())}));
    }
    if (!j.is_object() || !j.contains("branches") || !j["branches"].is_object() ||
        (j.contains("loops") && !j["loops"].is_object()))
        throw CliError(std::string(Text(TExerciseText::AnswersNoBranches)));

    const TUklad u = LoadCircuitWithLoops(o.file);
    const TAnalysis a =
        Analyse(u, u.Pulsacja > 0 ? TAnalysisMode::AC : TAnalysisMode::DC, u.Pulsacja);
    TAnswers answers;
    answers.Branches = AnswerList(j["branches"], static_cast<int32_t>(u.Galezie.size()),
                                  TExerciseText::BranchWord);
    if (j.contains("loops"))
        answers.Loops =
            AnswerList(j["loops"], static_cast<int32_t>(u.Oczka.size()), TExerciseText::LoopWord);
    json verdicts = json::array();
    for (const TAnswerVerdict& v : CheckAnswers(a, answers, tolerance))
        verdicts.push_back({{v.Loop ? "loop" : "branch", v.Number},
                            {"verdict", VerdictName(v.Verdict)},
                            {"hint", v.Hint}});
    std::cout << json{{"verdicts", std::move(verdicts)}}.dump(2) << "\n";
    return 0;
}

void SetupCheck(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<CheckOptions>();
    CLI::App* cmd = app.add_subcommand(
        "check",
        "Check a student's branch (and loop) currents against the circuit solved with its "
        "loops and print a verdict with a hint for each as JSON");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    cmd->add_option("--answers", opts->answers,
                    "the answers: {\"branches\": {\"1\": 0.25, \"2\": [0.1, -0.2]}, \"loops\": "
                    "{...}}, numbers from 1, a number or [re, im] in AC; loops optional")
        ->required();
    cmd->add_option("--tolerance", opts->tolerance,
                    "relative tolerance of a right answer (default 0.005, that is 0.5 %)");
    cmd->callback([opts, &exitCode] { exitCode = RunGuarded([&] { return RunCheck(*opts); }); });
}

const CliRegistrar registrar(SetupCheck);

}  // namespace
