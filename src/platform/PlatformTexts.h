#pragma once
// The platform layer's own messages (file reading and saving) in both languages. The runtime's
// English texts that these messages quote in brackets ("File not found", ...) stay as they are.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

enum class TPlatformText {
    Quoted,
    CircuitFileIncomplete,
    WriteError,
    DiskFull,
    ReadOnlyFileSystem,
    NoWritePermission,
    FolderMissing,
    NotSaved,
    TooManyLinks,
    FileMissing,
    NoReadPermission,
    CannotOpen,
    CannotRead,
    IsFolder,
    NotRegularFile,
    KindFifo,
    KindSocket,
    KindDevice,
    FileTooLarge,
    NoFileName,
    FolderInPlace,
    CannotReplace,
    NoFolderWritePermission,
    Count
};

// The table itself is in the .cpp; Text(id), Text(id, args) and AllTexts<TPlatformText>() read it.
template <>
std::span<const TTextEntry<TPlatformText>> TextEntries<TPlatformText>();
