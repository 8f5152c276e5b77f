#include "analysis/StepTexts.h"

namespace {
using T = TStepText;
constexpr auto Table = MakeTextTable<T>({
    {T::ExactNotSolved,
     {"Rozwiązania dokładnego nie liczono: brak analizy.",
      "The exact solution was not computed: there is no analysis."}},
    {T::ExactTooLarge,
     {"Rozwiązania dokładnego nie liczono: jego liczby urosłyby do %1 bitów, a rachunek trwałby "
      "dłużej niż sekundę.",
      "The exact solution was not computed: its numbers would grow to %1 bits, and the "
      "arithmetic would take more than a second."}},
    {T::ExactSingular,
     {"Rozwiązania dokładnego nie ma: wyznacznik układu wynosi dokładnie 0.",
      "There is no exact solution: the determinant of the system is exactly 0."}},

    {T::TitleCount, {"1. Liczba oczek", "1. The number of loops"}},
    {T::TitleImpedances, {"2. Impedancje własne i wzajemne", "2. Self and mutual impedances"}},
    {T::TitleEquations, {"3. Równania oczkowe", "3. The loop equations"}},
    {T::TitleMatrix, {"4. Układ w postaci macierzowej", "4. The system in matrix form"}},
    {T::TitleSolution, {"5. Rozwiązanie układu", "5. Solving the system"}},
    {T::TitleBranchCurrents, {"6. Prądy gałęziowe", "6. The branch currents"}},
    {T::TitleChecks, {"7. Sprawdzenie", "7. The checks"}},

    {T::CountLine,
     {"Gałęzie: b = %1, węzły: n = %2, rozłączne części: p = %3.",
      "Branches: b = %1, nodes: n = %2, separate parts: p = %3."}},
    {T::CountFormula,
     {"Liczba oczek niezależnych: b − n + p = %1 − %2 + %3 = %4.",
      "Independent loops: b − n + p = %1 − %2 + %3 = %4."}},
    {T::CountLoopsChosen, {"Oczko %1: gałęzie %2.", "Loop %1: branches %2."}},
    {T::CountLoopsDiffer,
     {"Wybrano %1 oczek, a niezależnych jest %2.",
      "%1 loops were chosen where %2 are independent."}},

    {T::BranchWord, {"gałąź %1", "branch %1"}},
    {T::SelfImpedance,
     {"Impedancja własna oczka %1 to suma impedancji jego gałęzi: %2.",
      "The self-impedance of loop %1 is the sum of its branches' impedances: %2."}},
    {T::MutualImpedance,
     {"Impedancja wzajemna oczek %1 i %2 to impedancja ich wspólnych gałęzi: %3; %4.",
      "The mutual impedance of loops %1 and %2 is that of their shared branches: %3; %4."}},
    {T::MutualSame,
     {"kierunki oczek w nich zgodne, więc ze znakiem +",
      "the loops' directions agree in them, so with +"}},
    {T::MutualOpposite,
     {"kierunki oczek w nich przeciwne, więc ze znakiem −",
      "the loops' directions oppose in them, so with −"}},
    {T::MutualNone,
     {"Oczka %1 i %2 nie mają wspólnych gałęzi: impedancja wzajemna wynosi 0.",
      "Loops %1 and %2 share no branch: their mutual impedance is 0."}},
    {T::ResistanceInDc,
     {"W obwodzie prądu stałego cewka jest zwarciem, a kondensator przerwą: liczą się "
      "rezystancje.",
      "In DC an inductor is a short and a capacitor an open branch: the resistances count."}},
    {T::SourceFixesLoop,
     {"Źródło prądowe %1 (%2) leży tylko w oczku %3: wyznacza prąd oczkowy, %4; jego napięcie %5 "
      "jest dodatkową niewiadomą.",
      "Current source %1 (%2) lies in loop %3 alone: it fixes the loop current, %4; its voltage "
      "%5 is an additional unknown."}},
    {T::SourceAddsUnknown,
     {"Źródło prądowe %1 (%2) leży w oczkach %3: dodaje niewiadomą %4 (napięcie na źródle) i "
      "równanie %5.",
      "Current source %1 (%2) lies in loops %3: it adds the unknown %4 (its voltage) and the "
      "equation %5."}},
    {T::CapacitorOpen,
     {"Kondensator %1 (%2) przerywa w DC gałąź: jego napięcie %3 jest niewiadomą, a równanie %4 "
      "mówi, że gałąź nie przewodzi prądu.",
      "Capacitor %1 (%2) opens its branch in DC: its voltage %3 is an unknown, and the equation "
      "%4 says that the branch carries no current."}},

    {T::SignRule,
     {"Lewa strona: spadki napięć na impedancjach przy obiegu oczka w jego kierunku. Prawa "
      "strona: SEM źródeł oczka, ze znakiem +, gdy strzałka źródła zgadza się z kierunkiem "
      "obiegu, a ze znakiem −, gdy jest mu przeciwna.",
      "Left side: the voltage drops on the impedances going round the loop in its direction. "
      "Right side: the loop's EMFs, with + where the source's arrow agrees with the direction "
      "of travel and with − where it opposes it."}},
    {T::SignRuleSources,
     {"Napięcie źródła prądowego liczy się jak SEM o kierunku jego strzałki i jako niewiadoma "
      "stoi po lewej stronie; wiersz źródła wiąże prądy oczek z jego prądem.",
      "A current source's voltage counts like an EMF along its arrow and, being unknown, stands "
      "on the left side; the source's row ties the loop currents to its current."}},
    {T::EquationOfSource, {"Źródło %1", "Source %1"}},
    {T::EquationOfCapacitor, {"Kondensator %1", "Capacitor %1"}},

    {T::MatrixForm, {"Z · X = E, niewiadome X = [%1]", "Z · X = E, with the unknowns X = [%1]"}},

    {T::CramerIntro,
     {"Wzory Cramera: x_k = Δ_k / Δ, gdzie Δ to wyznacznik macierzy, a Δ_k wyznacznik macierzy "
      "z kolumną k zastąpioną prawą stroną.",
      "Cramer's rule: x_k = Δ_k / Δ, where Δ is the determinant of the matrix and Δ_k that of "
      "the matrix with column k replaced by the right side."}},
    {T::GaussIntro,
     {"Eliminacja Gaussa: kolejno zeruje się wyrazy pod przekątną (zaczynając od wiersza o "
      "największym module), potem wyznacza niewiadome od ostatniej.",
      "Gaussian elimination: the entries below the diagonal are cleared column by column (the "
      "row of the largest modulus first), then the unknowns are found from the last one."}},
    {T::GaussSwap, {"zamiana wierszy w%1 ↔ w%2", "rows swapped: r%1 ↔ r%2"}},
    {T::GaussEliminate, {"w%1 ← w%1 − (%3)·w%2", "r%1 ← r%1 − (%3)·r%2"}},
    {T::GaussBack, {"Podstawianie wstecz:", "Back substitution:"}},
    {T::DirectIntro,
     {"Układ ma %1 niewiadomych: podano sam wynik (rozkład LU z wyborem elementu głównego).",
      "The system has %1 unknowns: the result alone is given (LU factorisation with partial "
      "pivoting)."}},
    {T::ExactNote,
     {"Ułamki: rozwiązanie dokładne, z wartościami wziętymi tak, jak je wpisano.",
      "Fractions: the exact solution, with the values taken as they were entered."}},

    {T::BranchCurrentsIntro,
     {"Prąd gałęzi to suma prądów oczek, które przez nią przechodzą: ze znakiem +, gdy kierunek "
      "oczka zgadza się z kierunkiem gałęzi, a ze znakiem −, gdy jest przeciwny.",
      "A branch current is the sum of the currents of the loops through it: with + where the "
      "loop's direction agrees with the branch's and with − where it opposes it."}},
    {T::BranchNoLoop, {"gałąź nie leży w żadnym oczku", "the branch is in no loop"}},

    {T::KclIntro,
     {"Prądowe prawo Kirchhoffa: w każdym węźle suma prądów wypływających wynosi 0.",
      "Kirchhoff's current law: at every node the currents leaving sum to 0."}},
    {T::KclNode, {"Węzeł %1", "Node %1"}},
    {T::KvlIntro,
     {"Napięciowe prawo Kirchhoffa: wzdłuż każdego oczka suma spadków napięć na gałęziach równa "
      "się sumie SEM (i napięć źródeł prądowych).",
      "Kirchhoff's voltage law: round every loop the branches' voltage drops sum to the EMFs "
      "(and the current sources' voltages)."}},
    {T::ResidualWord, {"reszta %1", "residual %1"}},
    {T::BalanceLine,
     {"Bilans mocy: źródła oddają %1, odbiorniki pobierają %2; reszta %3.",
      "Power balance: the sources deliver %1, the loads take %2; residual %3."}},
    {T::PagesHeading, {"ROZWIĄZANIE KROK PO KROKU", "STEP-BY-STEP SOLUTION"}},

    {T::NodalTitleCount, {"1. Liczba niewiadomych", "1. The number of unknowns"}},
    {T::NodalTitleAdmittances,
     {"2. Admitancje własne i wzajemne", "2. Self and mutual admittances"}},
    {T::NodalTitleEquations, {"3. Równania węzłowe", "3. The node equations"}},
    {T::NodalTitleMatrix, {"4. Układ w postaci macierzowej", "4. The system in matrix form"}},
    {T::NodalCountLine,
     {"Węzły: n = %1, rozłączne części: p = %2; w każdej części jeden węzeł (o najniższym "
      "numerze) jest węzłem odniesienia o potencjale 0 V.",
      "Nodes: n = %1, separate parts: p = %2; in each part one node (the lowest-numbered) is "
      "the reference at 0 V."}},
    {T::NodalCountFormula,
     {"Niewiadome potencjały: n − p = %1 − %2 = %3; prądy gałęzi bez impedancji: %4; razem %5.",
      "Unknown potentials: n − p = %1 − %2 = %3; currents of branches without impedance: %4; "
      "%5 in all."}},
    {T::NodalWireUnknown,
     {"Gałąź %1 nie ma impedancji (nie ma admitancji): jej prądu %2 nie da się wyrazić przez "
      "potencjały, więc jest dodatkową niewiadomą, a jej równanie mówi, jakie jest napięcie "
      "między jej końcami.",
      "Branch %1 has no impedance (and so no admittance): its current %2 cannot be written from "
      "the potentials, so it is an additional unknown, and its equation says what the voltage "
      "between its ends is."}},
    {T::NodalReference, {"Węzeł odniesienia: %1.", "Reference node: %1."}},
    {T::NodalPlaces,
     {"Węzły na płytce (kolumna, wiersz): %1.", "The nodes on the board (column, row): %1."}},
    {T::NodalAdmittanceNote,
     {"Admitancja gałęzi to odwrotność jej impedancji; gałąź ze źródłem prądowym, przerwana lub "
      "bez impedancji nie ma admitancji.",
      "A branch's admittance is the inverse of its impedance; a branch with a current source, "
      "an open one or one without impedance has none."}},
    {T::NodalBranchAdmittance,
     {"Admitancja gałęzi %1 (od węzła %2 do węzła %3).",
      "The admittance of branch %1 (from node %2 to node %3)."}},
    {T::NodalSelfAdmittance,
     {"Admitancja własna węzła %1 to suma admitancji gałęzi, które się w nim schodzą.",
      "The self-admittance of node %1 is the sum of the admittances of the branches meeting "
      "there."}},
    {T::NodalMutualAdmittance,
     {"Admitancja wzajemna węzłów %1 i %2 to admitancja gałęzi, które je łączą, ze znakiem −.",
      "The mutual admittance of nodes %1 and %2 is that of the branches joining them, with −."}},
    {T::NodalSignRule,
     {"Lewa strona: prądy wypływające z węzła przez admitancje, wyrażone potencjałami, oraz "
      "prądy gałęzi bez impedancji (+ gdy gałąź wychodzi z węzła, − gdy do niego wchodzi). "
      "Prawa strona: prądy źródeł prądowych wpływające do węzła ze znakiem +, wypływające ze "
      "znakiem −; SEM E w gałęzi o admitancji Y daje prąd E·Y, ze znakiem +, gdy strzałka "
      "źródła wskazuje węzeł, a ze znakiem −, gdy od niego odchodzi.",
      "Left side: the currents leaving the node through the admittances, written with the "
      "potentials, and the currents of branches without impedance (+ where the branch leaves "
      "the node, − where it enters). Right side: the current sources' currents flowing into "
      "the node with +, out of it with −; an EMF E in a branch of admittance Y gives the "
      "current E·Y, with + where the source's arrow points at the node and − where it points "
      "away."}},
    {T::NodalSourceInto,
     {"%1 wpędza prąd do węzła, więc ze znakiem +", "%1 drives current into the node, so with +"}},
    {T::NodalSourceOut,
     {"%1 wyprowadza prąd z węzła, więc ze znakiem −",
      "%1 drives current out of the node, so with −"}},
    {T::NodalWireRow, {"Gałąź %1 (bez impedancji)", "Branch %1 (no impedance)"}},
    {T::NodalMatrixForm,
     {"Y · X = J, niewiadome X = [%1]", "Y · X = J, with the unknowns X = [%1]"}},
    {T::NodalCurrentsIntro,
     {"Prąd gałęzi o admitancji: I = (V_a − V_b + E)·Y, gdzie a to początek gałęzi, b jej "
      "koniec, a E to SEM wzdłuż jej kierunku.",
      "The current of a branch with an admittance: I = (V_a − V_b + E)·Y, a being the start of "
      "the branch, b its end and E the EMF along it."}},
    {T::NodalCurrentFixed, {"prąd wyznacza źródło prądowe", "the current source sets the current"}},
    {T::NodalCurrentWire,
     {"niewiadoma układu (gałąź bez impedancji)", "an unknown of the system (no impedance)"}},
    {T::NodalCurrentOpen, {"gałąź nie przewodzi prądu", "the branch carries no current"}},
    {T::NodalSystemResidual,
     {"Reszta układu równań |Y·X − J| względem |J| i |Y|·|X|: %1.",
      "The residual of the system, |Y·X − J| against |J| and |Y|·|X|: %1."}},
    {T::NodalLoopDifference,
     {"Największa różnica prądów gałęzi względem metody oczkowej: %1.",
      "The largest difference of the branch currents from the loop method's: %1."}},
});
static_assert(Table.Complete());
}  // namespace

template <>
std::span<const TTextEntry<TStepText>> TextEntries<TStepText>() {
    return Table.Entries();
}
