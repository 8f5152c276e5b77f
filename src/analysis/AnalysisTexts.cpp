#include "analysis/AnalysisTexts.h"

namespace {
using T = TAnalysisText;
constexpr auto Table = MakeTextTable<T>({
    {T::LoopName, {"Oczko %1", "Loop %1"}},
    {T::NodeLabel, {"(kolumna %1, wiersz %2)", "(column %1, row %2)"}},
    // Stands where an element's name would, in the genitive in Polish.
    {T::AnElement, {"elementu", "an element"}},
    {T::ResistanceWord, {"rezystancji", "resistance"}},
    {T::ImpedanceWord, {"impedancji", "impedance"}},

    {T::NoLoops,
     {"Nie zdefiniowano żadnego oczka. Zaznacz na liście „Gałęzie” gałęzie, które tworzą jedno "
      "oczko, i naciśnij „Dodaj”; powtórz to dla każdego oczka układu.",
      "No loop has been defined. In the “Branches” list select the branches that form one loop "
      "and press “Add”; repeat this for every loop of the circuit."}},
    {T::TooManyUnknowns,
     {"Układ ma za dużo niewiadomych (oczek i źródeł prądowych): %1; analiza obsługuje najwyżej "
      "%2.",
      "The circuit has too many unknowns (loops and current sources): %1; the analysis handles "
      "at most %2."}},
    {T::TooManyLoopEntries,
     {"Oczka wymieniają razem za dużo gałęzi: %1; analiza obsługuje najwyżej %2.",
      "The loops together list too many branches: %1; the analysis handles at most %2."}},
    {T::LoopEmpty, {"%1 nie zawiera żadnej gałęzi.", "%1 contains no branches."}},
    {T::LoopStaleBranch,
     {"%1 odwołuje się do nieistniejącej gałęzi %2.",
      "%1 refers to branch %2, which does not exist."}},
    {T::LoopBranchWithoutPoints,
     {"%1 zawiera gałąź %2 bez punktów.", "%1 contains branch %2, which has no points."}},
    {T::BranchStaleElement,
     {"Gałąź %1 odwołuje się do nieistniejącego elementu %2.",
      "Branch %1 refers to element %2, which does not exist."}},
    {T::ValueNotANumber, {"Wartość %1 nie jest liczbą.", "The value of %1 is not a number."}},
    {T::PulsacjaNotPositive,
     {"Pulsacja musi być większa od zera", "The angular frequency must be greater than zero"}},
    {T::PulsacjaTooSmall,
     {"Pulsacja jest za mała: najmniejsza, jaką analiza przyjmuje, to 3,4e-4932.",
      "The angular frequency is too small: the smallest the analysis accepts is 3.4e-4932."}},
    {T::PulsacjaTooLarge, {"Pulsacja jest za duża.", "The angular frequency is too large."}},

    {T::LoopShortedSource,
     {"%1 nie ma żadnej %2, a zawiera źródło napięcia: źródło jest zwarte. Dodaj do oczka "
      "rezystor albo usuń zwarcie.",
      "%1 has no %2 but contains a voltage source: the source is short-circuited. Add a "
      "resistor to the loop or remove the short circuit."}},
    {T::LoopCurrentUndetermined,
     {"%1 nie ma żadnej %2 ani źródła prądowego: jego prąd jest nieokreślony. Dodaj do oczka "
      "rezystor.",
      "%1 has neither %2 nor a current source: its current is undetermined. Add a resistor to "
      "the loop."}},
    {T::SourceInNoLoop,
     {"Przez źródło prądowe %1 nie przechodzi żadne oczko: dodaj oczko zawierające gałąź %2.",
      "No loop passes through current source %1: add a loop that contains branch %2."}},
    {T::SourcesConflict,
     {"Źródła prądowe %1 i %2 wymuszają ten sam prąd, każde inną wartość: usuń jedno z nich "
      "albo nadaj im zgodne wartości.",
      "Current sources %1 and %2 force the same current, each with a different value: remove "
      "one of them or give them matching values."}},
    {T::SourcesSameCurrent,
     {"Źródła prądowe %1 i %2 wymuszają ten sam prąd, więc ich napięć nie da się wyznaczyć: "
      "usuń jedno z nich.",
      "Current sources %1 and %2 force the same current, so their voltages cannot be "
      "determined: remove one of them."}},
    {T::LoopNotIndependent,
     {"%1 nie daje niezależnego równania: oczka nie są niezależne (oczko powtórzone lub złożone "
      "z innych) albo idealne źródło jest zwarte. Popraw listę oczek albo dodaj rezystor.",
      "%1 gives no independent equation: the loops are not independent (a loop is repeated or "
      "made up of others) or an ideal source is short-circuited. Correct the list of loops or "
      "add a resistor."}},
    {T::SourceVoltageUndetermined,
     {"Napięcie źródła prądowego %1 jest nieokreślone: źródła prądowe wymuszają prądy, które się "
      "wykluczają (np. wszystkie gałęzie jednego węzła mają źródła prądowe), albo oczka nie są "
      "niezależne. Usuń jedno ze źródeł albo dodaj gałąź z rezystorem.",
      "The voltage of current source %1 is undetermined: the current sources force currents "
      "that contradict each other (e.g. every branch at one node has a current source), or the "
      "loops are not independent. Remove one of the sources or add a branch with a resistor."}},
    {T::IllConditioned,
     {"Układ równań jest tak źle uwarunkowany, że wynik nie byłby wiarygodny (względna reszta "
      "%1). Sprawdź, czy wartości elementów nie różnią się o zbyt wiele rzędów wielkości.",
      "The system of equations is so ill-conditioned that the result would not be reliable "
      "(relative residual %1). Check whether the element values differ by too many orders of "
      "magnitude."}},

    {T::ResultsOutOfRange,
     {"Wyniki przekraczają zakres liczb", "The results exceed the range of numbers"}},
    {T::ValueTooLarge, {"Wartość %1 jest za duża", "The value of %1 is too large"}},
    {T::CapacitanceZero,
     {"Pojemność %1 wynosi 0: dzielenie przez zero",
      "The capacitance of %1 is 0: division by zero"}},
    {T::CapacitanceTooSmallDivision,
     {"Pojemność %1 jest za mała: dzielenie przez zero",
      "The capacitance of %1 is too small: division by zero"}},
    {T::CapacitanceTooSmall, {"Pojemność %1 jest za mała", "The capacitance of %1 is too small"}},

    {T::LoopUnfinishedBranch,
     {"%1 zawiera niedokończoną gałąź %2.", "%1 contains the unfinished branch %2."}},
    {T::LoopBranchStalePoint,
     {"%1 zawiera gałąź %2, która odwołuje się do nieistniejącego punktu.",
      "%1 contains branch %2, which refers to a point that does not exist."}},
    {T::LoopDuplicateBranch,
     {"%1 wymienia gałąź %2 więcej niż raz.", "%1 lists branch %2 more than once."}},
    {T::LoopNotClosed,
     {"%1 nie jest zamknięte: urywa się w węźle %2.",
      "%1 is not closed: it breaks off at node %2."}},
    // Polish counts 2-4 (but not 12-14) ends differently from the rest.
    {T::LoopNotOnePathFew,
     {"%1 nie jest jedną drogą: w węźle %2 spotykają się %3 końce jego gałęzi.",
      "%1 is not a single path: %3 ends of its branches meet at node %2."}},
    {T::LoopNotOnePathMany,
     {"%1 nie jest jedną drogą: w węźle %2 spotyka się %3 końców jego gałęzi.",
      "%1 is not a single path: %3 ends of its branches meet at node %2."}},
    {T::LoopDisjoint, {"%1 składa się z rozłącznych części.", "%1 consists of separate parts."}},
    {T::LoopDependent,
     {"%1 jest kombinacją wcześniejszych oczek.", "%1 is a combination of earlier loops."}},
    {T::SummaryLoops, {"Oczka: %1 z %2 potrzebnych.", "Loops: %1 of %2 needed."}},
    {T::SummaryFaulty, {" Błędne oczka: %1.", " Faulty loops: %1."}},
    {T::SummaryDependent,
     {" Oczka zależne od wcześniejszych: %1.", " Loops dependent on earlier ones: %1."}},
    {T::SummaryMissing, {" Brakuje oczek: %1.", " Loops missing: %1."}},
    {T::SummaryUncovered, {" Gałęzie poza oczkami: %1.", " Branches in no loop: %1."}},

    {T::SweepPointCount,
     {"Liczba punktów charakterystyki musi wynosić od 2 do %1.",
      "The number of points of a frequency response must be between 2 and %1."}},
    {T::SweepRangeInvalid,
     {"Zakres pulsacji charakterystyk jest niepoprawny: początek musi być większy od zera, a "
      "koniec większy od początku.",
      "The angular frequency range of the frequency responses is invalid: the start must be "
      "greater than zero and the end greater than the start."}},
    {T::SweepRangeBeyond,
     {"Zakres pulsacji charakterystyk wykracza poza liczby, które można zapisać (od 2,3e-308 do "
      "1,7e308 rad/s).",
      "The angular frequency range of the frequency responses goes beyond the numbers that can "
      "be stored (2.3e-308 to 1.7e308 rad/s)."}},
    {T::SweepRangeNarrow,
     {"Zakres pulsacji charakterystyk jest za wąski dla %1 punktów.",
      "The angular frequency range of the frequency responses is too narrow for %1 points."}},
    {T::SweepCancelled,
     {"Obliczanie charakterystyk przerwano.", "The frequency sweep was stopped."}},
    {T::NoSuchBranch, {"Układ nie ma gałęzi %1.", "The circuit has no branch %1."}},

    {T::SpiceNoBranches,
     {"Układ nie ma gałęzi: nie ma czego eksportować.",
      "The circuit has no branches: there is nothing to export."}},
    {T::SpiceBranchUnfinished, {"Gałąź %1 nie jest zakończona.", "Branch %1 is not finished."}},
    {T::SpiceBranchStalePoint,
     {"Gałąź %1 wskazuje nieistniejący punkt.",
      "Branch %1 refers to a point that does not exist."}},
    {T::SpiceBranchStaleElement,
     {"Gałąź %1 wskazuje nieistniejący element.",
      "Branch %1 refers to an element that does not exist."}},
    {T::SpicePulsacja,
     {"Pulsacja analizy AC musi być dodatnią liczbą.",
      "The angular frequency of the AC analysis must be a positive number."}},
});
static_assert(Table.Complete());
}  // namespace

template <>
std::span<const TTextEntry<TAnalysisText>> TextEntries<TAnalysisText>() {
    return Table.Entries();
}
