#pragma once
// The exercises' and the answer checker's texts in both languages: refusals of the options, the
// checker's hints, the task and the key.
#include <span>

#include "platform/Texts.h"

enum class TExerciseText {
    // Refusals of the options.
    LoopsRange,
    CurrentSourcesRange,
    OptionRange,
    OutFolder,
    OutNotFolder,
    NoExercisesInThisBuild,
    // The checker's hints, one per verdict.
    HintCorrect,
    HintSign,
    HintOtherBranch,
    HintLoopCurrent,
    HintMagnitudeOnly,
    HintWrong,
    // Refusals of an answers file.
    AnswersNotJson,
    AnswersNoBranches,
    AnswersBadNumber,
    AnswersBadKey,
    AnswersTolerance,
    AnswersNumberRange,
    AnswersTwice,
    // The task, the key.
    ExerciseTitle,
    TaskDc,
    TaskAc,
    TaskCurrentSources,
    TaskDirections,
    TaskOmega,
    KeyTitle,
    KeyBranchCurrents,
    KeyLoopCurrents,
    BranchWord,
    LoopWord,
    Count
};

template <>
std::span<const TTextEntry<TExerciseText>> TextEntries<TExerciseText>();
