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

// The table itself is in the .cpp; Text(id), Text(id, args) and AllTexts<TModelText>() read it.
template <>
std::span<const TTextEntry<TModelText>> TextEntries<TModelText>();
