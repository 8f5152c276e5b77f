#include "results/MethodPageTexts.h"

namespace {
using T = TMethodPageText;
constexpr auto Table = MakeTextTable<T>({
    {T::NodalHeading, {"METODA POTENCJAŁÓW WĘZŁOWYCH", "NODE-VOLTAGE METHOD"}},
    {T::NodalMethodDc,
     {"Metoda potencjałów węzłowych, prąd stały (cewka to zwarcie, gałąź z kondensatorem jest "
      "rozwarta).",
      "Node-voltage method, direct current (an inductor is a short, a branch with a capacitor is "
      "open)."}},
    {T::NodalMethodAc,
     {"Metoda potencjałów węzłowych, wartości skuteczne zespolone, pulsacja /$S/w/$-/ = %1/$-/ "
      "rad//s.",
      "Node-voltage method, complex RMS values, angular frequency /$S/w/$-/ = %1/$-/ rad//s."}},
    {T::NodalReference,
     {"Węzeł odniesienia (potencjał 0 V): %1; niewiadome to potencjały pozostałych węzłów.",
      "Reference node (at 0 V): %1; the unknowns are the potentials of the other nodes."}},
    {T::NodalPlaces,
     {"Węzły na płytce (kolumna, wiersz): %1.", "The nodes on the board (column, row): %1."}},
    {T::NodalRowsNote,
     {"Równanie węzła: suma prądów z niego wypływających równa zeru; prąd gałęzi k od jej "
      "początku do końca to %1/#D/k/#-/·(V/#D/pocz./#-/ - V/#D/kon./#-/ + E/#D/k/#-/), gdzie "
      "E/#D/k/#-/ to suma SEM gałęzi w jej kierunku.",
      "A node's equation: the currents leaving it add up to zero; branch k's current from its "
      "first point to its last is %1/#D/k/#-/·(V/#D/first/#-/ - V/#D/last/#-/ + E/#D/k/#-/), "
      "E/#D/k/#-/ being the branch's EMF along it."}},
    {T::AdmittancesTitle, {"Admitancje gałęzi:", "Branch admittances:"}},
    {T::EquationsTitle,
     {"Równania węzłowe (symbolicznie, poniżej liczbowo):",
      "Node equations (in symbols, below them in numbers):"}},
    {T::SolutionTitle, {"Rozwiązanie:", "Solution:"}},
    {T::LoopDifference,
     {"Największa różnica prądów gałęzi względem metody oczkowej (względna): %1",
      "Largest difference of the branch currents from the loop method (relative): %1"}},
    {T::NodeTag, {"węzeł %1", "node %1"}},
    {T::BranchTag, {"gałąź %1", "branch %1"}},
    {T::SuperpositionHeading, {"ZASADA SUPERPOZYCJI", "SUPERPOSITION"}},
    {T::SuperpositionNote,
     {"Każde źródło działa samo: pozostałe źródła napięcia zwarte, źródła prądowe rozwarte. Prądy "
      "gałęzi [A] w kierunku gałęzi; ich suma to rozwiązanie układu.",
      "Each source acts alone: the other voltage sources shorted, the current sources open. "
      "Branch currents [A] along the branches; their sum is the circuit's solution."}},
    {T::SumColumn, {"Suma", "Sum"}},
    {T::LoopColumn, {"Rozwiązanie", "Solution"}},
    {T::BranchColumn, {"Gałąź", "Branch"}},
    {T::SumDifference,
     {"Największa różnica sumy względem rozwiązania (względna): %1",
      "Largest difference of the sum from the solution (relative): %1"}},
    {T::TheveninHeading,
     {"SCHEMAT ZASTĘPCZY THEVENINA I NORTONA", "THÉVENIN AND NORTON EQUIVALENTS"}},
    {T::TerminalsBetween,
     {"Zaciski: A = węzeł %1, B = węzeł %2.", "Terminals: A = node %1, B = node %2."}},
    {T::TerminalsLoad,
     {"Obciążenie: gałąź %1 wyjęta z układu; zaciski A = węzeł %2 (jej początek), B = węzeł %3 "
      "(jej koniec).",
      "Load: branch %1 taken out of the circuit; terminals A = node %2 (its first point), B = "
      "node %3 (its last)."}},
    {T::TheveninNote,
     {"E/#D/th/#-/ = V/#D/A/#-/ - V/#D/B/#-/ bez obciążenia; Z/#D/th/#-/ między A i B po "
      "wyłączeniu źródeł (źródła napięcia zwarte, prądowe rozwarte); I/#D/N/#-/ prąd od A do B "
      "przez zwarcie zacisków.",
      "E/#D/th/#-/ = V/#D/A/#-/ - V/#D/B/#-/ with nothing connected; Z/#D/th/#-/ between A and B "
      "with the sources switched off (voltage sources shorted, current sources open); "
      "I/#D/N/#-/ the current from A to B through a short between them."}},
    {T::TheveninTitle, {"schemat Thevenina", "Thévenin equivalent"}},
    {T::NortonTitle, {"schemat Nortona", "Norton equivalent"}},
    {T::MaxPowerLine,
     {"Dopasowanie: Z/#D/obc/#-/ = Z/#D/th/#-/* = %1, P/#D/max/#-/ = |E/#D/th/#-/|/#U/2/#-//(4·Re "
      "Z/#D/th/#-/) = %2",
      "Matched load: Z/#D/load/#-/ = Z/#D/th/#-/* = %1, P/#D/max/#-/ = "
      "|E/#D/th/#-/|/#U/2/#-//(4·Re "
      "Z/#D/th/#-/) = %2"}},
    {T::LoadCheckLine,
     {"Sprawdzenie: prąd obciążenia ze schematu zastępczego (E/#D/th/#-/ + E/#D/obc/#-/)//"
      "(Z/#D/th/#-/ + Z/#D/obc/#-/) = %1, z całego układu %2, różnica względna %3.",
      "Check: the load's current by the equivalent (E/#D/th/#-/ + E/#D/load/#-/)//(Z/#D/th/#-/ + "
      "Z/#D/load/#-/) = %1, by the whole circuit %2, relative difference %3."}},
    {T::Refused, {"Nie można wyznaczyć: %1", "Cannot be found: %1"}},
});
static_assert(Table.Complete());
}  // namespace

template <>
std::span<const TTextEntry<TMethodPageText>> TextEntries<TMethodPageText>() {
    return Table.Entries();
}
