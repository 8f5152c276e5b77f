#pragma once
// The messages of the Qt outputs (the printer and its CUPS queue). They are shared with
// ampernik-report, which has no Qt translations loaded, so they follow the core's language
// choice like the core's own tables.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

enum class TQtOutputText {
    NoDefaultPrinter,
    NoPrinter,            // %1 queue
    PrinterStopped,       // %1 queue
    PrinterNotAccepting,  // %1 queue
    JobRefused,           // %1 queue
    JobNotPrinted,        // %1 job, %2 queue
    PrinterHalted,        // %1 queue, %2 job
    CupsNotLoaded,        // %1 the loader's reason, with its ": "
    CupsIncomplete,
    Count
};

// The table itself is in the .cpp; Text(id), Text(id, args) and AllTexts<TQtOutputText>() read it.
template <>
std::span<const TTextEntry<TQtOutputText>> TextEntries<TQtOutputText>();
