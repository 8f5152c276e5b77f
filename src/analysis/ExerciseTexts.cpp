#include "analysis/ExerciseTexts.h"

namespace {
using T = TExerciseText;
constexpr auto Table = MakeTextTable<T>({
    {T::LoopsRange,
     {"Liczba oczek musi wynosić od %1 do %2.", "The number of loops must be from %1 to %2."}},
    {T::CurrentSourcesRange,
     {"Liczba źródeł prądowych musi wynosić od 0 do %1 (o jedno mniej niż oczek).",
      "The number of current sources must be from 0 to %1 (one fewer than the loops)."}},
    {T::OptionRange,
     {"%1 „%2”: oczekiwano liczby całkowitej od %3 do %4.",
      "%1 “%2”: a whole number from %3 to %4 was expected."}},
    {T::OutFolder, {"Nie można utworzyć folderu %1: %2", "The folder %1 cannot be made: %2"}},
    {T::OutNotFolder, {"%1 nie jest folderem.", "%1 is not a folder."}},
    {T::NoExercisesInThisBuild,
     {"Ta wersja ampernik-cli została zbudowana bez Qt i nie tworzy plików PDF: polecenie "
      "exercise jest niedostępne.",
      "This ampernik-cli was built without Qt and writes no PDFs: the exercise command is not "
      "available."}},

    {T::HintCorrect, {"Dobrze.", "Correct."}},
    {T::HintSign,
     {"Znak przeciwny: sprawdź zwrot prądu względem strzałki gałęzi.",
      "Opposite sign: check the current's direction against the branch arrow."}},
    {T::HintOtherBranch,
     {"To prąd gałęzi %1: sprawdź numerację gałęzi.",
      "That is the current of branch %1: check the branch numbers."}},
    {T::HintLoopCurrent,
     {"To prąd oczkowy oczka %1: prąd gałęzi to suma prądów oczek, które przez nią przechodzą.",
      "That is the loop current of loop %1: a branch current is the sum of the currents of the "
      "loops through the branch."}},
    {T::HintMagnitudeOnly,
     {"Moduł dobry, kąt fazowy zły: sprawdź znaki reaktancji i części urojone.",
      "Right magnitude, wrong phase angle: check the signs of the reactances and the imaginary "
      "parts."}},
    {T::HintWrong,
     {"Wynik błędny: sprawdź równania oczkowe i wartości elementów.",
      "Wrong result: check the loop equations and the element values."}},

    {T::AnswersNotJson,
     {"Plik odpowiedzi %1 nie jest poprawnym plikiem JSON: %2",
      "The answers file %1 is not valid JSON: %2"}},
    {T::AnswersNoBranches,
     {"Plik odpowiedzi musi zawierać obiekt „branches” z prądami gałęzi.",
      "The answers file must hold an object “branches” with the branch currents."}},
    {T::AnswersBadNumber,
     {"Odpowiedź „%1” nie jest liczbą ani parą [re, im].",
      "The answer “%1” is neither a number nor a pair [re, im]."}},
    {T::AnswersBadKey,
     {"„%1” nie jest numerem %2 (od 1 do %3).", "“%1” is not the number of a %2 (1 to %3)."}},
    {T::AnswersTolerance,
     {"Tolerancja musi być liczbą od 0 do 1: %1.",
      "The tolerance must be a number from 0 to 1: %1."}},
    {T::AnswersNumberRange,
     {"Plik odpowiedzi %1 zawiera liczbę spoza zakresu: %2.",
      "The answers file %1 holds a number out of range: %2."}},
    {T::AnswersTwice,
     {"Prąd %2 %1 podany dwa razy: „%3” i „%4”.",
      "The current of %2 %1 is given twice: “%3” and “%4”."}},

    {T::ExerciseTitle, {"Ćwiczenie %1", "Exercise %1"}},
    {T::TaskDc,
     {"Oblicz metodą prądów oczkowych prądy wszystkich gałęzi układu prądu stałego.",
      "Find the currents of all branches of the DC circuit by the loop-current method."}},
    {T::TaskAc,
     {"Oblicz metodą prądów oczkowych zespolone prądy wszystkich gałęzi układu prądu "
      "sinusoidalnego.",
      "Find the complex currents of all branches of the AC circuit by the loop-current method."}},
    {T::TaskCurrentSources,
     {"Układ zawiera źródła prądowe: prąd oczka ze źródłem prądowym jest znany.",
      "The circuit contains current sources: the current of a loop with a current source is "
      "known."}},
    {T::TaskDirections,
     {"Zwroty prądów gałęzi wskazują strzałki z numerami gałęzi; podaj prądy w tych "
      "kierunkach.",
      "The arrows with the branch numbers give the branch currents' directions; give the "
      "currents in those directions."}},
    // Page markup: "/$S/w/$-/" is ω, "//" a slash.
    {T::TaskOmega, {"Pulsacja /$S/w/$-/ = %1 rad//s.", "Angular frequency /$S/w/$-/ = %1 rad//s."}},
    {T::KeyTitle, {"Odpowiedzi: ćwiczenie %1", "Answers: exercise %1"}},
    {T::KeyBranchCurrents, {"Prądy gałęzi", "Branch currents"}},
    {T::KeyLoopCurrents, {"Prądy oczkowe", "Loop currents"}},
    {T::BranchWord, {"gałęzi", "branch"}},
    {T::LoopWord, {"oczka", "loop"}},
});
static_assert(Table.Complete());
}  // namespace

template <>
std::span<const TTextEntry<TExerciseText>> TextEntries<TExerciseText>() {
    return Table.Entries();
}
