#pragma once
// The model layer's messages in both languages: why a circuit file is refused on reading or
// saving.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

enum class TModelText {
    InvalidFile,
    NotSavedUnloadable,
    NegativeCount,
    CountBeyondFile,
    CountBeyondLimit,
    CountedPoints,
    CountedElements,
    CountedBranches,
    CountedLoops,
    BranchPoints,
    BranchElements,
    LoopBranches,
    InvalidPulsacja,
    BranchNegativePoint,
    BranchNegativeElement,
    BranchPointOutOfRange,
    BranchElementOutOfRange,
    ElementUnknownType,
    ElementInvalidValue,
    ElementInvalidAngle,
    NameTooLong,
    BranchWithoutPoints,
    BranchPointsBeyondLimit,
    ElementTwiceInBranch,
    ElementInTwoBranches,
    ElementInNoBranch,
    LoopWithoutBranches,
    LoopEntriesBeyondLimit,
    LoopNegativeBranch,
    DataAfterLastLoop,
    Count
};

std::string_view Text(TModelText id);
std::string Text(TModelText id, std::initializer_list<std::string_view> args);
std::vector<TTextPair> ModelTexts();
