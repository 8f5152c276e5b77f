#pragma once
// The document around the editor's circuit: the file it came from or went to, whether it has
// changed since, the window caption that shows both, and the list of recently used files.
#include <cstddef>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "editor/EditorTexts.h"  // the caption and the save question

inline constexpr std::size_t kRecentFilesLimit = 8;

class TDocument {
public:
    // The circuit file, empty for a circuit never saved (UTF-8 for display, local bytes to open).
    std::string Path;

    // The editor's present state becomes the saved one (after opening, saving, clearing).
    void MarkClean(const TEditor& ed);
    bool IsModified(const TEditor& ed) const;

private:
    std::string cleanKey_;
};

// The window caption: the program's title, " — " and the file's name when there is a file, and
// "*" when the circuit has unsaved changes. `fileName` is the bare name (UTF-8).
std::string WindowCaption(const std::string& fileName, bool modified);

// Puts `path` in front of the recent files, once, keeping at most `limit` entries.
void PushRecentFile(std::vector<std::string>& recent, const std::string& path,
                    std::size_t limit = kRecentFilesLimit);
