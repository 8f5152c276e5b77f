#include "editor/ListCommands.h"

#include "editor/EditorState.h"
#include "model/ElementTexts.h"

void AddLoopClick(TEditor& ed) {
    const std::vector<int32_t> sel = ed.Lista.SelectedIndices();  // ascending
    if (sel.empty()) return;
    TWsk loop(sel.begin(), sel.end());
    ed.Uklad.Oczka.push_back(loop);
    TListItem& item = ed.ListaO.Add(std::to_string(ed.ListaO.Count() + 1));
    item.SubItems = {LoopText(loop)};
}

void DeleteLoopClick(TEditor& ed) {
    const int32_t k = ed.ListaO.FirstSelected();
    if (k < 0) return;
    TWskArray& oczka = ed.Uklad.Oczka;
    if (k < static_cast<int32_t>(oczka.size())) oczka.erase(oczka.begin() + k);
    TListData& l = ed.ListaO;
    // Captions move down one row before the deletion, so the numbering stays unbroken. Deleting
    // row 1 of 1, 2, 3, 4 first gives 1, 2, 2, 3, and removing that row leaves 1, 2, 3.
    for (int32_t i = l.Count() - 1; i > k; --i) l.Items[i].Caption = l.Items[i - 1].Caption;
    l.Delete(k);
}

std::string ShortenToColumn(const std::string& text, int32_t columnWidth,
                            const std::function<int32_t(const std::string&)>& width) {
    // A column 30 wide leaves room for texts under 22. Characters are dropped bytewise, which
    // suits Windows-1250 text but would split UTF-8 letters.
    const int32_t room = columnWidth - 8;
    if (width(text) < room) return text;
    std::string t = text;
    while (!t.empty() && width(t + "...") >= room) t.pop_back();
    return t.empty() ? t : t + "...";
}
