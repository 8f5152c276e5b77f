/*
 * Holds the Polish and English wording of the printing messages, which callers reach by identifier
 * through the TextEntries specialisation.
 */
#include "qt/QtOutputTexts.h"

namespace {

using enum TQtOutputText;

// Placeholders are numbered per message: %1 is the job in JobNotPrinted but the queue in
// PrinterHalted, so callers must pass arguments in that order.
constexpr auto Table = MakeTextTable<TQtOutputText>({
    {NoDefaultPrinter, {"Brak domyślnej drukarki", "No default printer"}},
    {NoPrinter, {"Brak drukarki „%1”", "No printer “%1”"}},
    {PrinterStopped, {"Drukarka „%1” jest zatrzymana", "Printer “%1” is stopped"}},
    {PrinterNotAccepting,
     {"Drukarka „%1” nie przyjmuje zadań", "Printer “%1” is not accepting jobs"}},
    {JobRefused, {"Drukarka „%1” nie przyjęła zadania", "Printer “%1” refused the job"}},
    {JobNotPrinted,
     {"Zadanie %1 na drukarce „%2” nie zostało wydrukowane",
      "Job %1 on printer “%2” was not printed"}},
    {PrinterHalted,
     {"Drukarka „%1” zatrzymała się; zadanie %2 anulowano",
      "Printer “%1” stopped; job %2 was cancelled"}},
    {CupsNotLoaded,
     {"Nie można wczytać biblioteki CUPS (libcups.so.2)%1",
      "Cannot load the CUPS library (libcups.so.2)%1"}},
    {CupsIncomplete,
     {"Biblioteka CUPS (libcups.so.2) jest niepełna",
      "The CUPS library (libcups.so.2) is incomplete"}},
});
static_assert(Table.Complete());

}  // namespace

template <>
std::span<const TTextEntry<TQtOutputText>> TextEntries<TQtOutputText>() {
    // The table has static storage, so the span stays valid for the whole run.
    return Table.Entries();
}
