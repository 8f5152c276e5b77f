#include "model/ModelTexts.h"

namespace {
using T = TModelText;
// The counted things (CountedPoints ... LoopBranches) stand in the Polish messages in the
// genitive plural, as "liczba" and "ujemna liczba" want them.
constexpr auto Table = MakeTextTable<T>({
    {T::InvalidFile, {"Nieprawidłowy plik układu: %1.", "Invalid circuit file: %1."}},
    {T::NotSavedUnloadable,
     {"Nie zapisano układu, bo nie dałoby się go wczytać. %1",
      "The circuit was not saved, because it could not be opened again. %1"}},
    {T::NegativeCount, {"ujemna liczba %1 (%2)", "negative number of %1 (%2)"}},
    {T::CountBeyondFile,
     {"liczba %1 (%2) przekracza to, co mieści reszta pliku (bajtów: %3)",
      "the number of %1 (%2) exceeds what the rest of the file can hold (bytes: %3)"}},
    {T::CountBeyondLimit,
     {"liczba %1 (%2) przekracza granicę %3", "the number of %1 (%2) exceeds the limit of %3"}},
    {T::CountedPoints, {"punktów", "points"}},
    {T::CountedElements, {"elementów", "elements"}},
    {T::CountedBranches, {"gałęzi", "branches"}},
    {T::CountedLoops, {"oczek", "loops"}},
    {T::BranchPoints, {"punktów gałęzi %1", "points of branch %1"}},
    {T::BranchElements, {"elementów gałęzi %1", "elements of branch %1"}},
    {T::LoopBranches, {"gałęzi oczka %1", "branches of loop %1"}},
    {T::InvalidPulsacja, {"nieprawidłowa pulsacja", "invalid angular frequency"}},
    {T::BranchNegativePoint,
     {"gałąź %1 zawiera ujemny indeks punktu (%2)", "branch %1 holds a negative point index (%2)"}},
    {T::BranchNegativeElement,
     {"gałąź %1 zawiera ujemny indeks elementu (%2)",
      "branch %1 holds a negative element index (%2)"}},
    {T::BranchPointOutOfRange,
     {"gałąź %1 wskazuje punkt o indeksie %2, a punktów jest %3",
      "branch %1 refers to the point with index %2, but there are %3 points"}},
    {T::BranchElementOutOfRange,
     {"gałąź %1 wskazuje element o indeksie %2, a elementów jest %3",
      "branch %1 refers to the element with index %2, but there are %3 elements"}},
    {T::ElementUnknownType,
     {"element %1 ma nieznany kod typu %2", "element %1 has an unknown type code %2"}},
    {T::ElementInvalidValue,
     {"element %1 ma nieprawidłową wartość", "element %1 has an invalid value"}},
    {T::ElementInvalidAngle,
     {"element %1 ma nieprawidłowy kąt", "element %1 has an invalid angle"}},
    {T::NameTooLong,
     {"nazwa elementu %1 jest dłuższa niż 255 bajtów",
      "the name of element %1 is longer than 255 bytes"}},
    {T::BranchWithoutPoints, {"gałąź %1 nie ma żadnego punktu", "branch %1 has no points"}},
    {T::BranchPointsBeyondLimit,
     {"gałęzie mają razem więcej punktów niż granica %1",
      "the branches together have more points than the limit of %1"}},
    {T::ElementTwiceInBranch,
     {"element %1 występuje w gałęzi %2 dwa razy", "element %1 appears twice in branch %2"}},
    {T::ElementInTwoBranches,
     {"element %1 należy do dwóch gałęzi: %2 i %3",
      "element %1 belongs to two branches: %2 and %3"}},
    {T::ElementInNoBranch,
     {"element %1 nie należy do żadnej gałęzi", "element %1 belongs to no branch"}},
    {T::LoopWithoutBranches,
     {"oczko %1 nie zawiera żadnej gałęzi", "loop %1 contains no branches"}},
    {T::LoopEntriesBeyondLimit,
     {"oczka wymieniają razem więcej gałęzi niż granica %1",
      "the loops together list more branches than the limit of %1"}},
    {T::LoopNegativeBranch,
     {"oczko %1 zawiera ujemny indeks gałęzi (%2)", "loop %1 holds a negative branch index (%2)"}},
    {T::DataAfterLastLoop,
     {"za ostatnim oczkiem są jeszcze dane (bajtów: %1)",
      "there is more data after the last loop (bytes: %1)"}},
});
static_assert(Table.Complete());
}  // namespace

template <>
std::span<const TTextEntry<TModelText>> TextEntries<TModelText>() {
    return Table.Entries();
}
