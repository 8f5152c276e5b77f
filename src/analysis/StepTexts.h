#pragma once
// The worked solution's texts and the exact solve's notes, in both languages.
#include <span>

#include "platform/Texts.h"

enum class TStepText {
    // The exact solve.
    ExactNotSolved,
    ExactTooLarge,
    ExactSingular,
    // Step titles.
    TitleCount,
    TitleImpedances,
    TitleEquations,
    TitleMatrix,
    TitleSolution,
    TitleBranchCurrents,
    TitleChecks,
    // 1. The drawing.
    CountLine,
    CountFormula,
    CountLoopsChosen,
    CountLoopsDiffer,
    // 2. Impedances and current sources.
    BranchWord,
    SelfImpedance,
    MutualImpedance,
    MutualSame,
    MutualOpposite,
    MutualNone,
    ResistanceInDc,
    SourceFixesLoop,
    SourceAddsUnknown,
    CapacitorOpen,
    // 3. The equations.
    SignRule,
    SignRuleSources,
    EquationOfSource,
    EquationOfCapacitor,
    // 4. The matrix.
    MatrixForm,
    // 5. The solution.
    CramerIntro,
    GaussIntro,
    GaussSwap,
    GaussEliminate,
    GaussBack,
    DirectIntro,
    ExactNote,
    // 6. Branch currents.
    BranchCurrentsIntro,
    BranchNoLoop,
    // 7. Checks.
    KclIntro,
    KclNode,
    KvlIntro,
    ResidualWord,
    BalanceLine,
    // The report pages.
    PagesHeading,
    // The node-voltage path.
    NodalTitleCount,
    NodalTitleAdmittances,
    NodalTitleEquations,
    NodalTitleMatrix,
    NodalCountLine,
    NodalCountFormula,
    NodalWireUnknown,
    NodalReference,
    NodalPlaces,
    NodalAdmittanceNote,
    NodalBranchAdmittance,
    NodalSelfAdmittance,
    NodalMutualAdmittance,
    NodalSignRule,
    NodalSourceInto,
    NodalSourceOut,
    NodalWireRow,
    NodalMatrixForm,
    NodalCurrentsIntro,
    NodalCurrentFixed,
    NodalCurrentWire,
    NodalCurrentOpen,
    NodalSystemResidual,
    NodalLoopDifference,
    Count
};

template <>
std::span<const TTextEntry<TStepText>> TextEntries<TStepText>();
