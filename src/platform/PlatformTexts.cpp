/*
 * Holds the file-handling messages as one table built at compile time, each row pairing an
 * identifier with its Polish and then its English wording. The table is private to this unit;
 * other code reaches it through the TextEntries specialization at the end. A new message needs
 * both an enumerator in TPlatformText and a row here.
 */
#include "platform/PlatformTexts.h"

namespace {
using T = TPlatformText;
// The numbered placeholders mean the same in both wordings of a row, so a translation may move
// them but not renumber them. Their meaning differs between rows: in FolderMissing %1 is the
// folder and %2 the file, while in DiskFull %1 is the file. The Kind rows are fragments without a
// full stop, worded to complete NotRegularFile, as in "%1 is not a regular file but a pipe
// (FIFO)."
constexpr auto Table = MakeTextTable<T>({
    {T::Quoted, {"„%1”", "“%1”"}},
    {T::CircuitFileIncomplete, {"Plik układu jest niepełny", "The circuit file is incomplete"}},
    {T::WriteError, {"Nie zapisano pliku %1: błąd zapisu.", "File %1 was not saved: write error."}},
    {T::DiskFull,
     {"Brak miejsca na dysku: nie zapisano pliku %1 (%2).",
      "No space left on the disk: file %1 was not saved (%2)."}},
    {T::ReadOnlyFileSystem,
     {"System plików jest tylko do odczytu: nie zapisano pliku %1 (%2).",
      "The file system is read-only: file %1 was not saved (%2)."}},
    {T::NoWritePermission,
     {"Brak prawa zapisu do pliku %1 (%2).", "No permission to write to file %1 (%2)."}},
    {T::FolderMissing,
     {"Folder %1 nie istnieje: nie zapisano pliku %2 (%3).",
      "Folder %1 does not exist: file %2 was not saved (%3)."}},
    {T::NotSaved, {"Nie zapisano pliku %1 (%2).", "File %1 was not saved (%2)."}},
    {T::TooManyLinks,
     {"Nie zapisano pliku %1: za dużo dowiązań symbolicznych (%2).",
      "File %1 was not saved: too many symbolic links (%2)."}},
    {T::FileMissing, {"Plik %1 nie istnieje (%2).", "File %1 does not exist (%2)."}},
    {T::NoReadPermission,
     {"Brak prawa odczytu pliku %1 (%2).", "No permission to read file %1 (%2)."}},
    {T::CannotOpen, {"Nie można otworzyć pliku %1 (%2).", "Cannot open file %1 (%2)."}},
    {T::CannotRead, {"Nie można odczytać pliku %1 (%2).", "Cannot read file %1 (%2)."}},
    {T::IsFolder, {"%1 jest folderem, a nie plikiem.", "%1 is a folder, not a file."}},
    {T::NotRegularFile,
     {"%1 nie jest zwykłym plikiem, lecz to %2.", "%1 is not a regular file but %2."}},
    {T::KindFifo, {"potok (FIFO)", "a pipe (FIFO)"}},
    {T::KindSocket, {"gniazdo", "a socket"}},
    {T::KindDevice, {"urządzenie", "a device"}},
    {T::FileTooLarge,
     {"Plik %1 jest za duży: ma %2 bajtów, a wczytywane są pliki do %3 bajtów.",
      "File %1 is too large: it has %2 bytes, and only files of up to %3 bytes are read."}},
    {T::NoFileName, {"Nie podano nazwy pliku do zapisu.", "No file name was given to save to."}},
    {T::FolderInPlace,
     {"%1 jest folderem: nie można zapisać w jego miejscu pliku (%2).",
      "%1 is a folder: a file cannot be saved in its place (%2)."}},
    {T::CannotReplace,
     {"%1 nie jest zwykłym plikiem: nie można go zastąpić.",
      "%1 is not a regular file: it cannot be replaced."}},
    {T::NoFolderWritePermission,
     {"Brak prawa zapisu w folderze %1: nie zapisano pliku %2 (%3).",
      "No permission to write in folder %1: file %2 was not saved (%3)."}},
});
// Stops the build when the table fails its completeness check, instead of letting a gap show up at
// run time.
static_assert(Table.Complete());
}  // namespace

template <>
std::span<const TTextEntry<TPlatformText>> TextEntries<TPlatformText>() {
    // Table has static storage duration, so it outlives every caller.
    return Table.Entries();
}
