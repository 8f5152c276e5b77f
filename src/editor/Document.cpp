#include "editor/Document.h"

#include <algorithm>

#include "editor/EditorTexts.h"
#include "editor/UndoStack.h"

void TDocument::MarkClean(const TEditor& ed) {
    cleanKey_ = EditorStateKey(ed);
}

bool TDocument::IsModified(const TEditor& ed) const {
    return EditorStateKey(ed) != cleanKey_;
}

std::string WindowCaption(const std::string& fileName, bool modified) {
    std::string c = Text(TEditorText::ProgramCaption, {AMPERNIK_VERSION});
    if (!fileName.empty()) c += " \u2014 " + fileName;
    if (modified) c += "*";
    return c;
}

void PushRecentFile(std::vector<std::string>& recent, const std::string& path, std::size_t limit) {
    if (path.empty()) return;
    // Erasing the old entry first keeps the path unique: pushing c onto a, b, c gives c, a, b.
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.insert(recent.begin(), path);
    // Drops the oldest entries.
    if (recent.size() > limit) recent.resize(limit);
}
