#pragma once
// The texts the report records on its pages, in both languages: the title band, the results
// sheet, the waveform blocks, the pages that show the work and the frequency characteristics.
// Symbols, units and the names the user typed are not texts of the table: they never change.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

enum class TReportText {
    // The band above every page after the results sheet.
    Title,
    Continued,
    // The results sheet.
    CurrentFlow,
    Currents,
    Voltages,
    BranchVoltages,
    Impedances,
    Parameters,
    ReferenceNote,
    ReferenceNoteDc,
    DcRule,
    DcImaginaryPartsDropped,
    SourceVoltageNote,
    // A waveform block.
    BranchCharacter,
    Inductive,
    Resistive,
    Capacitive,
    VoltageResonance,
    NoImpedance,
    // The loop equations.
    EquationsHeading,
    MethodAc,
    MethodDc,
    LoopDirectionNote,
    EquationsTitle,
    EquationsTitleDc,
    CapacitorUnknownNote,
    EquationOfLoop,
    MatrixTitle,
    MatrixLeftOut,
    SolutionTitle,
    // The power balance.
    BalanceHeading,
    BalanceSourceNoteDc,
    BalanceSourceNoteAc,
    BalancePassiveNoteDc,
    BalancePassiveNoteAc,
    ComplexRms,
    BranchColumn,
    BalanceSources,
    BalancePassive,
    DeliveredPower,
    ReceivedPowerAc,
    ReceivedPowerDc,
    ImbalanceDc,
    ImbalanceAc,
    // The phasor diagram.
    PhasorHeading,
    CurrentScale,
    VoltageScale,
    PhasorNote,
    PhasorAnglesNote,
    // The frequency characteristics.
    SweepHeading,
    SweepRange,
    ResonancesHeading,
    NoResonance,
    MoreResonances,
    ResonanceLine,
    SeriesResonance,
    InputResonance,
    CurrentMaximum,
    Count
};

// UTF-8, in the current language.
// The table itself is in the .cpp; Text(id), Text(id, args) and AllTexts<TReportText>() read it.
template <>
std::span<const TTextEntry<TReportText>> TextEntries<TReportText>();

// The text as the page records it: Windows-1250 bytes. The arguments are page bytes already
// (numbers, markup, the names the user typed) and go in as they are.
std::string PageText(TReportText id);
std::string PageText(TReportText id, std::initializer_list<std::string_view> args);
