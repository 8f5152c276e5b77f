#pragma once
// The texts of the report pages of the other methods (the node-voltage method, superposition,
// the Thévenin and Norton equivalents), in both languages; page markup in UTF-8.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

enum class TMethodPageText {
    NodalHeading,
    NodalMethodDc,
    NodalMethodAc,
    NodalReference,
    NodalPlaces,
    NodalRowsNote,
    AdmittancesTitle,
    EquationsTitle,
    SolutionTitle,
    LoopDifference,
    NodeTag,
    BranchTag,
    SuperpositionHeading,
    SuperpositionNote,
    SumColumn,
    LoopColumn,
    BranchColumn,
    SumDifference,
    TheveninHeading,
    TerminalsBetween,
    TerminalsLoad,
    TheveninNote,
    TheveninTitle,
    NortonTitle,
    MaxPowerLine,
    LoadCheckLine,
    Refused,
    Count
};

// The table itself is in the .cpp; Text(id), Text(id, args) and AllTexts<TMethodPageText>() read
// it.
template <>
std::span<const TTextEntry<TMethodPageText>> TextEntries<TMethodPageText>();
